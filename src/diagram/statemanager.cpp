/*
 * Edits the diagram's nodes for a canvas window: states of the current machine, task boxes of the
 * connection machine, the initial state, final flags, and entry and exit action code. The state
 * and task property dialogs are created on first use and then reused, so each path sets the fields
 * it relies on before running one. A property edit first takes a NodeCircle snapshot of the node
 * and then runs the dialog. If the result equals the snapshot it stops with no trace; otherwise it
 * records an undo step when there is a log, writes through applyCircle and commits. Most edits
 * commit through changed(), which passes the window to commitEdit, while setInitial and
 * toggleFinal commit without it.
 */
#include "diagram/statemanager.h"

#include "codegen/functionbody.h"
#include "diagram/canvaswindow.h"
#include "diagram/editcommit.h"
#include "diagram/interfacedialogs.h"
#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/functiontext.h"
#include "dialogs/nodecircle.h"
#include "dialogs/statepropertiesdlgimpl.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/undolog.h"

#include <QColor>
#include <QPen>

namespace {

// Packs the fields both property dialogs show into one value, so a confirmed dialog can be
// compared with the node as it was.
NodeCircle circleOf(const GState* state)
{
    return {state->name, state->description, state->radius, state->pen.width(), state->pen.color()};
}

// Works for either dialog class, since it needs only setWindowTitle and setCircle.
template <class Dialog> void fill(Dialog* dialog, const QString& title, const NodeCircle& circle)
{
    dialog->setWindowTitle(title);
    dialog->setCircle(circle);
}

QPen nodePen(const QColor& colour, int width)
{
    // Every node pen keeps this solid style with square caps and bevel joins; only the colour and
    // width from the dialog replace the starting black 1-pixel values.
    QPen pen(QBrush(Qt::black), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setColor(colour);
    pen.setWidth(width);
    return pen;
}

// The lower-case names of the task's live states, but the one edited.
QStringList takenNames(const Machine* task, const GState* edited)
{
    QStringList names;
    for (const GState* state : task->states) {
        // With edited null, as addState passes for a state not yet created, no live name is left
        // out.
        if (!state->deleted && state != edited)
            names.append(state->name.toLower());
    }
    return names;
}

// Records the edit, then writes the dialog's values into the node and moves
// the ends of its edges onto the new circle.
void applyCircle(Project* project, Machine* machine, GState* node, const NodeCircle& circle)
{
    // Recorded before any field is written, so the step holds the old values; without an undo log
    // the edit still applies but leaves no undo step.
    if (project->undoLog)
        project->undoLog->recordStateChange(node, node, machine->initialTransition);
    node->name = circle.name;
    node->description = circle.description;
    node->setCode(0);
    node->radius = circle.radius;
    // Runs after the radius is written, so the edges are fitted to the new size.
    node->reattachTransitions(machine, circle.radius);
    node->pen.setWidth(circle.lineWidth);
    node->pen.setColor(circle.colour);
}

} // namespace

// Parented to the window's dialog parent, so Qt frees the manager along with it.
StateManager::StateManager(CanvasWindow* window) : QObject(window->dialogParent()), m_window(window)
{
}

StatePropertiesDlgImpl* StateManager::stateDialog()
{
    // If the parent has already destroyed the dialog, the QPointer reads null and a fresh dialog
    // is built here.
    if (!m_stateDialog)
        m_stateDialog = new StatePropertiesDlgImpl(m_window->dialogParent(), nullptr, true);
    return m_stateDialog;
}

ComponentPropertiesDlgImpl* StateManager::taskDialog()
{
    if (!m_taskDialog)
        m_taskDialog = new ComponentPropertiesDlgImpl(m_window->dialogParent(), nullptr, true);
    return m_taskDialog;
}

StateManager::~StateManager()
{
    // Without a parent window the dialogs are this manager's to free.
    if (m_stateDialog && !m_stateDialog->parent())
        delete m_stateDialog;
    // A QPointer already cleared by its parent reads null and is skipped.
    if (m_taskDialog && !m_taskDialog->parent())
        delete m_taskDialog;
}

// Returns false with no current machine, at the live-state limit, or when the dialog is cancelled;
// nothing is created in any of these cases.
bool StateManager::addState(double x, double y)
{
    Project* project = m_window->canvasProject();
    Machine* task = project ? project->currentMachine : nullptr;
    if (!task)
        return false;
    // Only live states count, so deleted states do not use up places under maxStates().
    if (task->liveStateCount() >= maxStates()) {
        m_window->canvasLogError(tr("add state fail, suport at most 256 states."));
        return false;
    }

    // The dialog is reused, so colour, name, description, title and the taken names are reset
    // here; radius and line width keep what the last use left.
    StatePropertiesDlgImpl* dialog = stateDialog();
    dialog->setColour(QColor(Qt::black));
    dialog->proposeName(defaultStateName());
    dialog->setDescription(QString());
    dialog->setWindowTitle(tr("state property"));
    // Null edited means every live name counts as taken.
    dialog->setOtherNames(takenNames(task, nullptr));
    if (DialogRunner::exec(dialog) != QDialog::Accepted)
        return false;

    const NodeCircle circle = dialog->circle();
    task->newState(circle.name, circle.description, 0, nullptr, x, y, circle.radius,
                   m_window->canvasZoom(), nodePen(circle.colour, circle.lineWidth), false, true,
                   QString(), QString());
    changed(project);
    return true;
}

QString StateManager::defaultStateName() const
{
    Project* project = m_window->canvasProject();
    const Machine* task = project ? project->currentMachine : nullptr;
    // Counts live states only. With state0, state1 and state2 where state1 is deleted, the count
    // is 2 and "state2" is proposed again; the taken-name list gives the dialog what it needs to
    // see the clash.
    return tr("state") + QString::number(task ? task->liveStateCount() : 0);
}

bool StateManager::addTask(double x, double y)
{
    Project* project = m_window->canvasProject();
    Machine* zarn = project ? project->zarnMachine : nullptr;
    if (!zarn)
        return false;
    // Deleted boxes keep their places, so the number never repeats a name
    // a box had before.
    const QString name = QStringLiteral("task%1").arg(zarn->stateCount());
    // Fixed radius 40 with a black 1-pixel pen, since no dialog is shown.
    zarn->newState(name, QString(), 0, nullptr, x, y, 40, m_window->canvasZoom(),
                   nodePen(Qt::black, 1), false, true, QString(), QString());
    changed(project);
    return true;
}

void StateManager::editState(GState* state)
{
    Project* project = m_window->canvasProject();
    if (!project || !state)
        return;
    // Every kind other than States, None included, goes to the task box dialog.
    if (m_window->canvasViewKind() == ViewKind::States)
        editTaskState(project, state);
    else
        editTaskBox(project, state);
}

void StateManager::editTaskState(Project* project, GState* state)
{
    Machine* task = project->currentMachine;
    if (!task)
        return;
    StatePropertiesDlgImpl* dialog = stateDialog();
    const NodeCircle before = circleOf(state);
    fill(dialog, tr("state property"), before);
    dialog->setOtherNames(takenNames(task, state));
    if (DialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    const NodeCircle after = dialog->circle();
    // A confirm that changes nothing returns here, with no undo step and no commit.
    if (after == before)
        return;
    applyCircle(project, task, state, after);
    changed(project);
}

void StateManager::editTaskBox(Project* project, GState* box)
{
    Machine* zarn = project->zarnMachine;
    if (!zarn)
        return;
    ComponentPropertiesDlgImpl* dialog = taskDialog();
    const NodeCircle before = circleOf(box);
    fill(dialog, tr("task property"), before);
    // Box i maps to task i; when no machine sits at that index the platform shows empty and no
    // board is written.
    Machine* task = project->machineAt(zarn->indexOfState(box));
    dialog->setProject(project);
    dialog->setPlatform(task ? task->board : QString());
    // What the series box shows, which is "All" for a series the project
    // does not offer.
    const QString shownPlatform = dialog->getPlatform();
    if (DialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    const NodeCircle after = dialog->circle();
    const QString platform = dialog->getPlatform();
    // The platform is compared with what the dialog showed, not with the stored board, so a board
    // the dialog displays as "All" does not count as a change by itself.
    if (after == before && platform == shownPlatform)
        return;

    applyCircle(project, zarn, box, after);
    if (task)
        task->board = platform;
    // In the connection view the final flag marks a task bound to a series.
    box->finalstate = platform != QLatin1String("All");
    m_window->checkMachineFramework();
    changed(project);
}

void StateManager::setInitial(Machine* task, GState* state)
{
    Project* project = m_window->canvasProject();
    // Choosing the state that is already initial is a no-op with no undo step.
    if (!task || !state || task->initialState == state)
        return;
    if (project && project->undoLog)
        project->undoLog->recordInitialStateChange(task->initialTransition);

    GState* old = task->initialState;
    GITransition* arrow = task->initialTransition;
    if (old && arrow) {
        // The arrow keeps its length and direction; its end keeps its place
        // on the circle, scaled to the new radius.
        const double scale = old->radius > 0 ? double(state->radius) / old->radius : 1.0;
        const double endX = state->xpos + (arrow->endx - old->xpos) * scale;
        const double endY = state->ypos + (arrow->endy - old->ypos) * scale;
        // Moves the whole arrow by the end's offset, which is what keeps its length and direction.
        arrow->move(endX - arrow->endx, endY - arrow->endy);
        arrow->end = state;
    } else {
        // Without both an old initial state and an arrow, a fresh arrow is drawn from the phantom
        // state; deleting a null pointer does nothing.
        delete task->initialTransition;
        task->initialTransition = new GITransition(task->phantomState, state);
    }
    task->initialState = state;
    // Commits without the window, so the caller does the refresh.
    commitEdit(project);
}

void StateManager::toggleFinal(Machine* task, const QList<GState*>& states)
{
    Project* project = m_window->canvasProject();
    if (!task || states.isEmpty())
        return;
    // One undo step covers the whole list, recorded before any flag flips.
    if (project && project->undoLog)
        project->undoLog->recordFinalToggle(states);
    // Each flag is flipped on its own, so a mixed selection swaps final and non-final rather than
    // making all of them final.
    for (GState* state : states) {
        if (state)
            state->finalstate = !state->finalstate;
    }
    commitEdit(project);
}

int StateManager::firstFreeCode() const
{
    Project* project = m_window->canvasProject();
    const Machine* task = project ? project->currentMachine : nullptr;
    // 0 when no machine is shown.
    return task ? task->firstFreeCode() : 0;
}

QString StateManager::entryActionText(const QString& body)
{
    // Wraps the stored body in a banner and signature so the dialog shows a whole function;
    // editAction strips it back with functionBody and storedBody.
    return FunctionText::withBanner(QStringLiteral("task entry action code"),
                                    QStringLiteral("void taskEntryAction()"), body);
}

QString StateManager::exitActionText(const QString& body)
{
    return FunctionText::withBanner(QStringLiteral("task exit action code"),
                                    QStringLiteral("void taskExitAction()"), body);
}

void StateManager::editEntryAction(GState* state)
{
    editAction(state, true);
}

void StateManager::editExitAction(GState* state)
{
    editAction(state, false);
}

void StateManager::editAction(GState* state, bool entry)
{
    Project* project = m_window->canvasProject();
    Machine* task = project ? project->currentMachine : nullptr;
    if (!task || !state || !m_interfaceDialogs)
        return;
    const QString stored = entry ? state->entry_actions : state->exit_actions;
    QString code = entry ? entryActionText(stored) : exitActionText(stored);
    // The dialog edits code in place; false means cancel.
    if (!m_interfaceDialogs->editAction(m_window->dialogParent(),
                                        entry ? tr("Entry Action") : tr("Exit Action"), code,
                                        task->actionFunctionNames()))
        return;
    const std::optional<QString> body = functionBody(code);
    // Text whose body cannot be extracted is dropped without a message.
    if (!body)
        return;
    const QString result = FunctionText::storedBody(*body);
    // Compared in stored form, so confirming the same body leaves no undo step.
    if (result == stored)
        return;
    if (project->undoLog)
        project->undoLog->recordStateChange(state, state, task->initialTransition);
    (entry ? state->entry_actions : state->exit_actions) = result;
    changed(project);
}

void StateManager::changed(Project* project)
{
    // Unlike the commits in setInitial and toggleFinal, this one passes the window.
    commitEdit(project, m_window);
}
