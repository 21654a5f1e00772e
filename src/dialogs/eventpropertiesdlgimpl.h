#pragma once

#include "dialogs/eventpropertiesdlg.h"

#include <QDialog>
#include <QMap>
#include <QStringList>

// Edits the ordered list of a task's event names: add, remove, rename and
// reorder. A name typed without the prefix "evt" gets it; a name that is
// not a C identifier, a duplicate, or a 33rd event is refused without a
// message. Each entry remembers the name it had when the list was set, so
// OK can tell the opener what became of every event.
class EventPropertiesDlgImpl : public QDialog, public EventPropertiesDlg
{
    Q_OBJECT

public:
    explicit EventPropertiesDlgImpl(QWidget* parent = nullptr, const char* name = nullptr,
                                    bool modal = false, Qt::WindowFlags flags = {});

    void setEvents(const QStringList& names);
    QStringList getEvents() const;
    // Each name the list was set with, mapped to the name its entry has
    // now, or to "" when the entry was removed.
    QMap<QString, QString> renames() const;

    // The events a task can have: the run-time kernel's event bits.
    static constexpr int maxEvents = 32;

public slots:
    void addEvent();
    void removeEvent();
    void on_pbUp_clicked();
    void on_pbDown_clicked();
    void on_pbRename_clicked();
    void on_pb_ok_clicked();

signals:
    void updateEvent(const QMap<QString, QString>& renames);

private:
    // The typed name with the prefix, or "" when it cannot be an event.
    QString eventName(const QString& typed) const;
    bool listed(const QString& name) const;
    void moveCurrent(int by);

    QStringList m_opened;
};
