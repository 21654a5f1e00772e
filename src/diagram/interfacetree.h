#pragma once

#include <QTreeWidget>

class Project;

// The read-only outline of the shown task's interface: the functions it
// uses ("signal"), the functions it provides ("slot"), its events, one item
// per event, and "timer". Empty while no task is shown. It keeps nothing
// between rebuilds; the window rebuilds it on every refresh.
class InterfaceTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit InterfaceTree(QWidget* parent = nullptr);
    ~InterfaceTree() override;

    void rebuild(const Project* project);
};
