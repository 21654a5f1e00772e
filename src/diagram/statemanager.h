#pragma once

#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/statepropertiesdlgimpl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CanvasWindow;
class GState;
class Machine;
class Project;

// The window's editing companion for the nodes of the diagram: the states of
// the task shown, and the task boxes of the connection view. Box i stands for
// task i of the project, so whoever adds a box also adds its task.
//
// Every edit that changes the model records one undo step just before the
// change, marks the project changed and emits signalChanged() once; an edit
// that changes nothing leaves no trace.
class StateManager : public QObject
{
    Q_OBJECT

public:
    explicit StateManager(CanvasWindow* window);
    ~StateManager() override;

    // A state of the task shown, centred on the canvas point (model units),
    // named in the state dialog. False when nothing was added.
    bool addState(double x, double y);
    // A task box of the connection machine, without a dialog; the caller
    // appends its task.
    bool addTask(double x, double y);
    // A state in the state view, a task box in the connection view.
    void editState(GState* state);
    // The caller refreshes and repaints after these two.
    void setInitial(Machine* task, GState* state);
    void toggleFinal(Machine* task, const QList<GState*>& states);

    QString defaultStateName() const;
    int firstFreeCode() const;

    // Made once and reused: fields an operation does not set keep what the
    // previous use left.
    StatePropertiesDlgImpl* stateDialog() const { return m_stateDialog; }
    ComponentPropertiesDlgImpl* taskDialog() const { return m_taskDialog; }

private:
    void editTaskState(Project* project, GState* state);
    void editTaskBox(Project* project, GState* box);
    void changed(Project* project);

    CanvasWindow* m_window;
    // The window is their parent; should it go first, the pointers clear.
    QPointer<StatePropertiesDlgImpl> m_stateDialog;
    QPointer<ComponentPropertiesDlgImpl> m_taskDialog;
};
