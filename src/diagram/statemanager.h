#pragma once

#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/statepropertiesdlgimpl.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class CanvasWindow;
class GState;
class InterfaceDialogs;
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

    // The state's entry or exit function in its code dialog; one undo step
    // when OK changed the stored body.
    void editEntryAction(GState* state);
    void editExitAction(GState* state);
    // Not owned; without dialogs the two above do nothing.
    void setInterfaceDialogs(InterfaceDialogs* dialogs) { m_interfaceDialogs = dialogs; }
    // The function the action dialog shows for a stored body.
    static QString entryActionText(const QString& body);
    static QString exitActionText(const QString& body);

    QString defaultStateName() const;
    int firstFreeCode() const;

    // Made at the first use and reused: fields an operation does not set
    // keep what the previous use left.
    StatePropertiesDlgImpl* stateDialog();
    ComponentPropertiesDlgImpl* taskDialog();

private:
    void editTaskState(Project* project, GState* state);
    void editTaskBox(Project* project, GState* box);
    void changed(Project* project);
    void editAction(GState* state, bool entry);

    CanvasWindow* m_window;
    // The window is their parent; should it go first, the pointers clear.
    QPointer<StatePropertiesDlgImpl> m_stateDialog;
    QPointer<ComponentPropertiesDlgImpl> m_taskDialog;
    InterfaceDialogs* m_interfaceDialogs = nullptr;
};
