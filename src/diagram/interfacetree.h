#pragma once

#include <QList>
#include <QStringList>
#include <QTreeWidget>

class Project;

// The read-only outline of the shown task's interface: the functions it
// uses ("signal"), the functions it provides ("slot"), its events, one item
// per event, and "timer". Empty while no task is shown. The window asks for
// a rebuild on every refresh; the items are made anew only when the names
// they show changed.
class InterfaceTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit InterfaceTree(QWidget* parent = nullptr);
    ~InterfaceTree() override;

    void rebuild(const Project* project);

private:
    // The names of the branches as last built.
    QList<QStringList> m_shown;
};
