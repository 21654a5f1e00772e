#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class Machine;
class QWidget;

// The dialogs of a task's interface items: its events, timer code, block
// code, signals and slots, and a state's entry and exit code. The editing
// companions fill, run and read them through this seam; CodeDialogs is the
// real one.
class InterfaceDialogs
{
public:
    virtual ~InterfaceDialogs();

    // The event list, one name per event. True on OK, with names replaced
    // by the dialog's list in its order and renames mapping every name the
    // list was opened with to its final name ("" when it was removed).
    virtual bool editEvents(QWidget* parent, QStringList& names,
                            QMap<QString, QString>& renames) = 0;
    // A code dialog (the timer function, or the block) with its editor's
    // completion words. True on OK, with code replaced.
    virtual bool editTimer(QWidget* parent, QString& code, const QStringList& words) = 0;
    virtual bool editBlock(QWidget* parent, QString& code, const QStringList& words) = 0;
    // The signal (or slot) functions of the machine. True when the dialog
    // changed the machine's list.
    virtual bool editSignals(QWidget* parent, Machine* machine) = 0;
    virtual bool editSlots(QWidget* parent, Machine* machine) = 0;
    // A state's entry or exit function under the given title. True on OK,
    // with code replaced.
    virtual bool editAction(QWidget* parent, const QString& title, QString& code,
                            const QStringList& words) = 0;
};
