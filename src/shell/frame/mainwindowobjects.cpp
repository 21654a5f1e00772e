// The object commands of the main window: the slots that act on one object
// of the diagram or on the selection, and the context menus. Each finds its
// object and hands it to an editing companion.

#include "shell/frame/mainwindow.h"

#include "diagram/drawarea.h"
#include "diagram/editcommit.h"
#include "diagram/machinemanager.h"
#include "diagram/scrollview.h"
#include "diagram/statemanager.h"
#include "diagram/transitionmanager.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "services/taskconfigurator.h"
#include "services/tracedisplay.h"
#include "shell/frame/mainactions.h"

#include <QAction>
#include <QCursor>
#include <QMenu>

#include <memory>

namespace {

// The kinds of object a right click can leave as the context object.
constexpr int nodeKind = 1;
constexpr int edgeKind = 2;

// The right-clicked object when it is of the command's kind, else the first
// selected one of that kind.
template <class Object>
Object* commandObject(const Selection& selection, int kind, const QList<Object*>& selected)
{
    if (selection.contextKind() == kind) {
        if (auto* object = dynamic_cast<Object*>(selection.contextObject()))
            return object;
    }
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

void MainWindow::createCompanions()
{
    stateManager = new StateManager(this);
    transitionManager = new TransitionManager(this);
    machineManager = new MachineManager(this);
}

GState* MainWindow::commandNode() const
{
    const Selection* selection = canvasSelection();
    return selection ? commandObject(*selection, nodeKind, selection->selectedStates()) : nullptr;
}

GTransition* MainWindow::commandEdge() const
{
    const Selection* selection = canvasSelection();
    return selection ? commandObject(*selection, edgeKind, selection->selectedTransitions())
                     : nullptr;
}

void MainWindow::stateEdit()
{
    if (project)
        stateManager->editState(commandNode());
}

void MainWindow::transEdit()
{
    if (project)
        transitionManager->editTransition(commandEdge());
}

void MainWindow::zarnEdit()
{
    if (project)
        transitionManager->editConnection(commandEdge());
}

void MainWindow::stateSetInitial()
{
    GState* node = commandNode();
    if (!project || !node)
        return;
    stateManager->setInitial(project->currentMachine, node);
    updateAll();
    repaintViewport();
}

void MainWindow::stateSetFinal()
{
    if (!project || !project->currentMachine)
        return;
    stateManager->toggleFinal(project->currentMachine, canvasSelection()->selectedStates());
    updateAll();
    repaintViewport();
}

void MainWindow::transStraighten()
{
    if (!project)
        return;
    transitionManager->straighten(canvasSelection()->selectedTransitions());
    updateAll();
    repaintViewport();
}

void MainWindow::connectionStraighten()
{
    transStraighten();
}

void MainWindow::setBoxFlag(bool State::*flag, bool on)
{
    GState* box = commandNode();
    if (!project || !box || box->*flag == on)
        return;
    // Like the Part's flags, no undo step: only the changed flag records it.
    box->*flag = on;
    commitEdit(project);
    updateAll();
}

void MainWindow::taskHigh()
{
    setBoxFlag(&State::high, actions->taskHighAct->isChecked());
}

void MainWindow::taskVarTrace()
{
    setBoxFlag(&State::vartrace, actions->taskTraceAct->isChecked());
}

void MainWindow::configureTaskOf(GState* box)
{
    if (!project || !box || !project->zarnMachine || !taskConfigurator)
        return;
    const int index = project->zarnMachine->indexOfState(box);
    if (index < 0)
        return;
    Machine* task = project->machineAt(index);
    if (!task)
        return;
    std::unique_ptr<TaskConfigurator> configurator(taskConfigurator(this, this));
    if (configurator)
        configurator->configure(task);
}

void MainWindow::componentConfigure()
{
    configureTaskOf(commandNode());
}

void MainWindow::taskConf(GState* box)
{
    configureTaskOf(box);
}

void MainWindow::boardConf(GState* box)
{
    configureTaskOf(box);
}

void MainWindow::boardConf()
{
    Machine* board = getBoardMachine();
    if (board)
        configureTaskOf(project->zarnMachine->stateAt(project->indexOfMachine(board)));
}

Machine* MainWindow::getBoardMachine() const
{
    if (!project || !project->zarnMachine)
        return nullptr;
    const QList<GState*>& boxes = project->zarnMachine->states;
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxes.at(i)->deleted && boxes.at(i)->finalstate)
            return project->machineAt(i);
    }
    return nullptr;
}

void MainWindow::componentView()
{
    GState* box = commandNode();
    if (!box || !project)
        return;
    // Undo must not reach back into the connection view from a task's view.
    project->undoLog->clear();
    const int index = project->zarnMachine ? project->zarnMachine->indexOfState(box) : -1;
    if (Machine* task = project->machineAt(index)) {
        viewKind = 2;
        canvasSelection()->deselectAll(project->currentMachine);
        project->currentMachine = task;
        updateAll();
        repaintViewport();
    }
    if (canvasMode == 5)
        emit changeView();
}

void MainWindow::machineNew()
{
    if (project && machineManager->newTask(project) && canvasMode == 5)
        simulator->closeDlg();
}

void MainWindow::showContextComponent()
{
    actions->taskBoxMenu->popup(QCursor::pos());
    // The menu shows the box's own flags.
    GState* box = commandNode();
    if (project && box) {
        actions->taskHighAct->setChecked(box->high);
        actions->taskTraceAct->setChecked(box->vartrace);
    }
}

void MainWindow::connectObjectCommands()
{
    MainActions* a = actions;
    for (QAction* entry : {a->statePropertyEntry, a->boxPropertyEntry, a->editStateEntry})
        connectCommand(entry, [this] { stateEdit(); });
    for (QAction* entry : {a->transEventEntry, a->editTransitionEntry})
        connectCommand(entry, [this] { transEdit(); });
    for (QAction* entry : {a->connConnectEntry, a->editConnectionAct})
        connectCommand(entry, [this] { zarnEdit(); });
    for (QAction* entry : {a->stateInitialEntry, a->setInitialEntry})
        connectCommand(entry, [this] { stateSetInitial(); });
    connectCommand(a->straightenAct, [this] { transStraighten(); });
    connectCommand(a->connStraightenEntry, [this] { connectionStraighten(); });
    connectCommand(a->taskHighAct, [this] { taskHigh(); });
    connectCommand(a->taskTraceAct, [this] { taskVarTrace(); });
    connectCommand(a->boxConfigureEntry, [this] { componentConfigure(); });
    connectCommand(a->boxViewEntry, [this] { componentView(); });
}

bool MainWindow::canvasAddState(double x, double y)
{
    return stateManager->addState(x, y);
}

bool MainWindow::canvasAddTask(double x, double y)
{
    return stateManager->addTask(x, y);
}

bool MainWindow::canvasAddTransition(GState* start, GState* end, const GTransition& geometry)
{
    return transitionManager->addTransition(start, end, geometry.xpos, geometry.ypos, geometry.endx,
                                            geometry.endy, geometry.c1x, geometry.c1y, geometry.c2x,
                                            geometry.c2y);
}

bool MainWindow::canvasAddConnection(GState* start, GState* end, const GTransition& geometry)
{
    return transitionManager->addConnection(start, end, geometry.xpos, geometry.ypos, geometry.endx,
                                            geometry.endy, geometry.c1x, geometry.c1y, geometry.c2x,
                                            geometry.c2y);
}

void MainWindow::canvasEditState(GState* state)
{
    stateManager->editState(state);
}

void MainWindow::canvasEditTransition(GTransition* transition)
{
    transitionManager->editTransition(transition);
}

void MainWindow::canvasEditConnection(GTransition* connection)
{
    transitionManager->editConnection(connection);
}
