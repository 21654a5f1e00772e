/*
 * Adds and edits the diagram's edges. In the task view, a transition takes one event from a
 * TransitionProperties dialog built for each call. In the connection view, a connection takes a
 * slot and a signal from a reused ZarnPropertiesDlgImpl, filled from the two tasks' interfaces.
 * Before anything is written, eventTaken or pairTaken rejects a duplicate and the window shows a
 * status message. Conditions are TransitionInfoBin objects built from an input and an output bin,
 * and an edit replaces one whole. Adds commit through commitEdit(project), while edits also pass
 * the window.
 */
#include "diagram/transitionmanager.h"

#include "diagram/canvaswindow.h"
#include "diagram/editcommit.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/transitionproperties.h"
#include "dialogs/zarnpropertiesdlgimpl.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"

namespace {

QString inputOf(const GTransition* edge)
{
    // An edge without a condition reads as an empty event. Callers never search for an empty name,
    // so such edges never count as duplicates.
    return edge->info ? edge->info->inputText() : QString();
}

QString outputOf(const GTransition* edge)
{
    return edge->info ? edge->info->outputText() : QString();
}

// A transition's condition is its event alone; a connection's is the slot
// of the end task with the signal of the start task as its output.
TransitionInfoBin* newCondition(const QString& input, const QString& output)
{
    const IOInfoBin in(1, input, 0);
    const IOInfoBin out(2, output, 0);
    return new TransitionInfoBin(&in, &out);
}

void replaceCondition(GTransition* edge, const QString& input, const QString& output)
{
    // The old condition is freed before the new one is set, so each edge owns exactly one
    // condition.
    delete edge->info;
    edge->info = newCondition(input, output);
}

// The live transition of `owner` other than `except` that already carries
// the event.
bool eventTaken(const GState* owner, const QString& event, const GTransition* except)
{
    for (const GTransition* edge : owner->outgoing) {
        // Skipping the edited edge lets a re-save pass, and skipping deleted edges stops a removed
        // duplicate from blocking.
        if (edge && edge != except && !edge->deleted && inputOf(edge) == event)
            return true;
    }
    return false;
}

bool pairTaken(const GState* start, const GState* end, const QString& slot, const QString& signal,
               const GTransition* except)
{
    for (const GTransition* edge : start->outgoing) {
        // A duplicate needs the same end box, slot and signal; the same pair into a different box
        // is allowed.
        if (edge && edge != except && !edge->deleted && edge->endState() == end &&
            inputOf(edge) == slot && outputOf(edge) == signal)
            return true;
    }
    return false;
}

// The state whose outgoing (or incoming) list holds the edge.
GState* holderOf(const Machine* machine, const GTransition* edge, bool outgoing)
{
    // Connections are located by list membership, which editConnection uses to find both boxes;
    // the first state holding the edge wins.
    for (GState* state : machine->states) {
        const QList<GTransition*>& list = outgoing ? state->outgoing : state->incoming;
        if (list.contains(const_cast<GTransition*>(edge)))
            return state;
    }
    return nullptr;
}

const Interface* functionNamed(const QList<Interface*>& functions, const QString& name)
{
    for (const Interface* function : functions) {
        // Returns the first match by function name, skipping null entries.
        if (function && function->funName == name)
            return function;
    }
    return nullptr;
}

} // namespace

// No QObject parent is given, so the owner decides the lifetime and the destructor frees the
// dialog.
TransitionManager::TransitionManager(CanvasWindow* window) : m_window(window) {}

ZarnPropertiesDlgImpl* TransitionManager::connectionDialog()
{
    if (!m_connectionDialog)
        m_connectionDialog = new ZarnPropertiesDlgImpl(m_window->dialogParent(), nullptr, true);
    return m_connectionDialog;
}

TransitionManager::~TransitionManager()
{
    // Deleting a QPointer already cleared by the dialog's parent does nothing.
    delete m_connectionDialog;
}

QString TransitionManager::eventTakenText()
{
    return tr("The state already have this event transition.");
}

QString TransitionManager::connectionTakenText()
{
    return tr("The task already have this connectioin.");
}

bool TransitionManager::addTransition(GState* start, GState* end, double startX, double startY,
                                      double endX, double endY, double c1x, double c1y, double c2x,
                                      double c2y)
{
    Project* project = m_window->canvasProject();
    Machine* task = project ? project->currentMachine : nullptr;
    // Returns false with no current machine or start state, on cancel, with no event chosen, or on
    // a duplicate event.
    if (!task || !start)
        return false;
    TransitionProperties dialog(m_window->dialogParent());
    // One entry per event: the compressed text would offer "e[0..3]".
    dialog.setEvents(task->inputNames);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return false;
    const QString event = dialog.getEvent();
    // An empty event means nothing was chosen.
    if (event.isEmpty())
        return false;
    if (eventTaken(start, event, nullptr)) {
        m_window->sbMessage(eventTakenText(), 3000);
        return false;
    }
    start->addTransition(project, end, newCondition(event, QString()), startX, startY, endX, endY,
                         c1x, c1y, c2x, c2y, QString(), true, true);
    commitEdit(project);
    return true;
}

void TransitionManager::editTransition(GTransition* transition)
{
    Project* project = m_window->canvasProject();
    Machine* task = project ? project->currentMachine : nullptr;
    if (!task || !transition)
        return;
    TransitionProperties dialog(m_window->dialogParent());
    dialog.setEvents(task->inputNames);
    const QString current = inputOf(transition);
    // An event is preselected only when it is among the task's current inputs; otherwise the
    // dialog keeps its default selection.
    const qsizetype row = current.isEmpty() ? -1 : task->inputNames.indexOf(current);
    if (row >= 0)
        dialog.setCurrentEvent(int(row));
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    const QString event = dialog.getEvent();
    // An unchanged event leaves no undo step and no commit.
    if (event.isEmpty() || event == current)
        return;
    // An edge read without a start state hangs from the placeholder, whose
    // list is then the one to check.
    GState* start = transition->startState();
    const GState* owner = start ? start : task->phantomState;
    if (owner && eventTaken(owner, event, transition)) {
        m_window->sbMessage(eventTakenText(), 3000);
        return;
    }
    // Recorded just before the condition is swapped.
    if (project->undoLog)
        project->undoLog->recordTransitionChange(transition);
    replaceCondition(transition, event, QString());
    commitEdit(project, m_window);
}

void TransitionManager::offerFunctions(Machine* startTask, Machine* endTask)
{
    ZarnPropertiesDlgImpl* dialog = connectionDialog();
    // Providers fill the slot lists and users fill the signal lists, for both tasks; both tasks
    // and their interfaces must exist.
    dialog->sourceSlots = startTask->interface->providers;
    dialog->sourceSignals = startTask->interface->users;
    dialog->targetSlots = endTask->interface->providers;
    dialog->targetSignals = endTask->interface->users;
    dialog->showSignals();
}

bool TransitionManager::addConnection(GState* start, GState* end, double startX, double startY,
                                      double endX, double endY, double c1x, double c1y, double c2x,
                                      double c2y)
{
    ZarnPropertiesDlgImpl* dialog = connectionDialog();
    // Reset before the lookups, so even a call that bails out clears the previous choice.
    dialog->reset();
    Project* project = m_window->canvasProject();
    Machine* zarn = project ? project->zarnMachine : nullptr;
    if (!zarn || !start || !end)
        return false;
    // Box i stands for task i, found through the box's index in the connection machine.
    Machine* startTask = project->machineAt(zarn->indexOfState(start));
    Machine* endTask = project->machineAt(zarn->indexOfState(end));
    if (!startTask || !endTask)
        return false;
    offerFunctions(startTask, endTask);
    if (DialogRunner::exec(dialog) != QDialog::Accepted)
        return false;
    const QString slot = dialog->getSlotName();
    const QString signal = dialog->getSignalName();
    if (slot.isEmpty() || signal.isEmpty())
        return false;
    // Checked after confirmation, since the pair is known only then.
    if (pairTaken(start, end, slot, signal, nullptr)) {
        m_window->sbMessage(connectionTakenText(), 3000);
        return false;
    }
    start->addTransition(project, end, newCondition(slot, signal), startX, startY, endX, endY, c1x,
                         c1y, c2x, c2y, QString(), true, true);
    commitEdit(project);
    return true;
}

void TransitionManager::editConnection(GTransition* connection)
{
    Project* project = m_window->canvasProject();
    Machine* zarn = project ? project->zarnMachine : nullptr;
    if (!zarn || !connection)
        return;
    // A connection that no box's lists hold has no tasks to offer.
    GState* start = holderOf(zarn, connection, true);
    GState* end = holderOf(zarn, connection, false);
    if (!start || !end)
        return;
    Machine* startTask = project->machineAt(zarn->indexOfState(start));
    Machine* endTask = project->machineAt(zarn->indexOfState(end));
    if (!startTask || !endTask)
        return;

    ZarnPropertiesDlgImpl* dialog = connectionDialog();
    offerFunctions(startTask, endTask);
    // A connection stores the slot as its input and the signal as its output.
    const QString oldSlot = inputOf(connection);
    const QString oldSignal = outputOf(connection);
    const Interface* slotFunction = functionNamed(endTask->interface->providers, oldSlot);
    const Interface* signalFunction = functionNamed(startTask->interface->users, oldSignal);
    // Both names are preselected only when both are found; otherwise the reused dialog shows
    // whatever selection its last use left.
    if (slotFunction && signalFunction) {
        dialog->selectSignal(ZarnPropertiesDlgImpl::displayText(signalFunction));
        dialog->selectSlot(ZarnPropertiesDlgImpl::displayText(slotFunction));
    }
    if (DialogRunner::exec(dialog) != QDialog::Accepted)
        return;
    const QString slot = dialog->getSlotName();
    const QString signal = dialog->getSignalName();
    // Both names are required, and an unchanged pair returns with no trace.
    if (slot.isEmpty() || signal.isEmpty() || (slot == oldSlot && signal == oldSignal))
        return;
    // The connection itself is excluded, so keeping it unchanged never collides with itself.
    if (pairTaken(start, end, slot, signal, connection)) {
        m_window->sbMessage(connectionTakenText(), 3000);
        return;
    }
    if (project->undoLog)
        project->undoLog->recordTransitionChange(connection);
    replaceCondition(connection, slot, signal);
    commitEdit(project, m_window);
}

bool TransitionManager::straighten(const QList<GTransition*>& transitions)
{
    QList<GTransition*> live;
    for (GTransition* edge : transitions) {
        // Null and deleted edges are dropped first; if none are left, the call returns false with
        // no undo step.
        if (edge && !edge->deleted)
            live.append(edge);
    }
    Project* project = m_window->canvasProject();
    if (live.isEmpty() || !project)
        return false;
    if (project->undoLog)
        project->undoLog->recordStraighten(live);
    for (GTransition* edge : std::as_const(live))
        edge->straighten();
    // Commits without the window, so the caller does the refresh.
    commitEdit(project);
    return true;
}
