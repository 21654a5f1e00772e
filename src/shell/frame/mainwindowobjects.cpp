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
#include <QMenu>

#include <memory>

namespace {

// The right-clicked object when it is of the command's kind, else the first
// selected one of that kind.
template <class Object>
Object* commandObject(const Selection& selection, ObjectKind kind, const QList<Object*>& selected)
{
    // A right-click on an object of this kind wins over the selection; the dynamic_cast also
    // refuses a context object whose class does not match the kind.
    if (selection.contextKind() == kind) {
        if (auto* object = dynamic_cast<Object*>(selection.contextObject()))
            return object;
    }
    // Otherwise the first selected object of the kind, or null when none is selected, so every
    // caller must accept a null result.
    return selected.isEmpty() ? nullptr : selected.first();
}

} // namespace

// The three editing companions are made with the window as parent; the slots below call them
// without a null check, so they must exist before any command runs.
void MainWindow::createCompanions()
{
    m_stateManager = new StateManager(this);
    m_transitionManager = new TransitionManager(this);
    m_machineManager = new MachineManager(this);
}

// The state a state command acts on, or null when there is no canvas selection or no state is
// right-clicked or selected.
GState* MainWindow::commandNode() const
{
    const Selection* selection = canvasSelection();
    return selection ? commandObject(*selection, ObjectKind::State, selection->selectedStates())
                     : nullptr;
}

// The same choice for transitions: the right-clicked transition, else the first selected one, else
// null.
GTransition* MainWindow::commandEdge() const
{
    const Selection* selection = canvasSelection();
    return selection
               ? commandObject(*selection, ObjectKind::Transition, selection->selectedTransitions())
               : nullptr;
}

// The chosen state goes to the companion as it is, possibly null; only a missing project stops the
// call.
void MainWindow::stateEdit()
{
    if (m_project)
        m_stateManager->editState(commandNode());
}

void MainWindow::transEdit()
{
    if (m_project)
        m_transitionManager->editTransition(commandEdge());
}

// Connections share the transition type, so the same choice of edge feeds the connection editor.
void MainWindow::zarnEdit()
{
    if (m_project)
        m_transitionManager->editConnection(commandEdge());
}

// Needs both a project and a state; the companion makes the state initial in the current machine,
// and the repaint shows the change.
void MainWindow::stateSetInitial()
{
    GState* node = commandNode();
    if (!m_project || !node)
        return;
    m_stateManager->setInitial(m_project->currentMachine, node);
    repaintViewport();
}

// Acts on every selected state at once, not on a right-clicked one, through the companion's
// toggle.
void MainWindow::stateSetFinal()
{
    if (!m_project || !m_project->currentMachine)
        return;
    m_stateManager->toggleFinal(m_project->currentMachine, canvasSelection()->selectedStates());
    repaintViewport();
}

// Straightens every selected transition; a right-clicked one counts only if it is also selected.
void MainWindow::transStraighten()
{
    if (!m_project)
        return;
    m_transitionManager->straighten(canvasSelection()->selectedTransitions());
    repaintViewport();
}

// Connections are straightened by the same code, since they are selected as transitions.
void MainWindow::connectionStraighten()
{
    transStraighten();
}

// flag is a pointer to a bool member of State, so one routine serves both high and vartrace;
// setting a flag to the value it already has returns early, so nothing is committed.
void MainWindow::setBoxFlag(bool State::*flag, bool on)
{
    GState* box = commandNode();
    if (!m_project || !box || box->*flag == on)
        return;
    // Like the project's trace flag, no undo step: only the changed flag records it.
    box->*flag = on;
    commitEdit(m_project);
}

void MainWindow::taskHigh()
{
    // The action is checkable, and its state after the click is the value wanted: checking it sets
    // high to true, unchecking it sets it to false.
    setBoxFlag(&State::high, m_actions->taskHighAct->isChecked());
}

void MainWindow::taskVarTrace()
{
    setBoxFlag(&State::vartrace, m_actions->taskTraceAct->isChecked());
}

// Maps a box of the connection machine to its task: the box's index in zarnMachine is the index of
// the task's machine in the project. For example, the box at index 2 configures machineAt(2).
void MainWindow::configureTaskOf(GState* box)
{
    // m_taskConfigurator is called as a factory; without one, nothing is configured.
    if (!m_project || !box || !m_project->zarnMachine || !m_taskConfigurator)
        return;
    const int index = m_project->zarnMachine->indexOfState(box);
    // A box that is not in the connection machine gives -1 and is ignored.
    if (index < 0)
        return;
    Machine* task = m_project->machineAt(index);
    if (!task)
        return;
    if (task->dirty) {
        // Its raw text is the only copy of its code: a new block would replace it.
        sbMessage(tr("The task's code does not read back: fix it in the code view first."), 5000);
        return;
    }
    // A configurator is made for each call and owned here, so the unique_ptr deletes it when
    // configure returns; a null result from the factory is skipped.
    std::unique_ptr<TaskConfigurator> configurator(m_taskConfigurator(this, this));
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

// Works the other way from configureTaskOf: from the board's machine back to its box, whose index
// is the machine's index in the project, and then through the same checks.
void MainWindow::boardConf()
{
    Machine* board = getBoardMachine();
    if (board)
        configureTaskOf(m_project->zarnMachine->stateAt(m_project->indexOfMachine(board)));
}

// The board is the first box of the connection machine that is not deleted and has its final flag
// set, and the machine at that box's index is returned. Returns null without a project, without a
// connection machine or without such a box.
Machine* MainWindow::getBoardMachine() const
{
    if (!m_project || !m_project->zarnMachine)
        return nullptr;
    const QList<GState*>& boxes = m_project->zarnMachine->states;
    for (int i = 0; i < boxes.size(); ++i) {
        if (!boxes.at(i)->deleted && boxes.at(i)->finalstate)
            return m_project->machineAt(i);
    }
    return nullptr;
}

void MainWindow::componentView()
{
    GState* box = commandNode();
    if (!box || !m_project)
        return;
    // With no connection machine the index is -1; the view switches only when machineAt yields a
    // task for the index.
    const int index = m_project->zarnMachine ? m_project->zarnMachine->indexOfState(box) : -1;
    if (Machine* task = m_project->machineAt(index)) {
        // Undo must not reach back into the connection view from a task's
        // view.
        m_project->undoLog->openTaskView();
        m_viewKind = ViewKind::States;
        // The selection is cleared in the machine being left, before currentMachine changes, so no
        // object of the connection view stays selected.
        canvasSelection()->deselectAll(m_project->currentMachine);
        m_project->currentMachine = task;
        // The canvas takes the task's drawing: left at the connection view's
        // size, part of a large task could not be scrolled to.
        m_scrollView->resizeCanvas();
        updateAll();
        repaintViewport();
    }
    // A running session is told of the view change even when no task was opened.
    if (sessionRunning())
        emit changeView();
}

void MainWindow::machineNew()
{
    // The simulator's dialog is closed only when a task was really added during a running session.
    if (m_project && m_machineManager->newTask(m_project) && sessionRunning())
        m_simulator->closeDlg();
}

void MainWindow::showContextComponent(const QPoint& globalPos)
{
    // popup does not block, so the checks set below are in place before the user can pick an
    // entry.
    m_actions->taskBoxMenu->popup(globalPos);
    // The menu shows the box's own flags.
    GState* box = commandNode();
    if (m_project && box) {
        m_actions->taskHighAct->setChecked(box->high);
        m_actions->taskTraceAct->setChecked(box->vartrace);
    }
}

// Several actions share one command; each list pairs entries of different menus with a single
// slot.
void MainWindow::connectObjectCommands()
{
    MainActions* a = m_actions;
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

// The canvas's add and edit requests go straight to the companions with no project check, unlike
// the menu slots.
bool MainWindow::canvasAddState(double x, double y)
{
    return m_stateManager->addState(x, y);
}

bool MainWindow::canvasAddTask(double x, double y)
{
    return m_stateManager->addTask(x, y);
}

bool MainWindow::canvasAddTransition(GState* start, GState* end, const GTransition& geometry)
{
    // Only the position fields of the geometry are read: start, end and two control points,
    // unpacked into the companion's call.
    return m_transitionManager->addTransition(start, end, geometry.xpos, geometry.ypos,
                                              geometry.endx, geometry.endy, geometry.c1x,
                                              geometry.c1y, geometry.c2x, geometry.c2y);
}

bool MainWindow::canvasAddConnection(GState* start, GState* end, const GTransition& geometry)
{
    return m_transitionManager->addConnection(start, end, geometry.xpos, geometry.ypos,
                                              geometry.endx, geometry.endy, geometry.c1x,
                                              geometry.c1y, geometry.c2x, geometry.c2y);
}

void MainWindow::canvasEditState(GState* state)
{
    m_stateManager->editState(state);
}

void MainWindow::canvasEditTransition(GTransition* transition)
{
    m_transitionManager->editTransition(transition);
}

void MainWindow::canvasEditConnection(GTransition* connection)
{
    m_transitionManager->editConnection(connection);
}
