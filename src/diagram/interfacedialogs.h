#pragma once

#include <QString>
#include <QStringList>

class Machine;
class QWidget;

// The dialogs of a task's interface items: its events, timer code, block
// code, signals and slots. The settings companion fills, runs and reads them
// through this seam; the code-entry dialogs supply the real ones.
class InterfaceDialogs
{
public:
    virtual ~InterfaceDialogs();

    // The event list, one name per event. True on OK, with names replaced
    // by the dialog's list in its order.
    virtual bool editEvents(QWidget* parent, QStringList& names) = 0;
    // A code dialog (the timer function, or the block) with its editor's
    // completion words. True on OK, with code replaced.
    virtual bool editTimer(QWidget* parent, QString& code, const QStringList& words) = 0;
    virtual bool editBlock(QWidget* parent, QString& code, const QStringList& words) = 0;
    // The signal (or slot) functions of the machine. True when the dialog
    // changed the machine's list.
    virtual bool editSignals(QWidget* parent, Machine* machine) = 0;
    virtual bool editSlots(QWidget* parent, Machine* machine) = 0;
};
