/*
 * Keeps a project's undo records and reverts them newest first. Each record method snapshots the
 * changed flag and change count through newRecord, stores live pointers, copies of earlier values
 * or saved transition links, and appends the record. undo takes the last record off and finds the
 * machine, window and selection to work in. It then runs the revert helper for the record's type,
 * recomputes the project's changed flag and frees the record. While a task view is open the
 * earlier records are parked in a second list; showConnections drops the view's records and brings
 * them back. noteChange is to be given each change count.
 */
#include "model/undolog.h"

#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/projectwindow.h"
#include "model/selection.h"
#include "model/undorecord.h"

#include <algorithm>

UndoLog::UndoLog(Project* project) : project(project) {}

UndoLog::~UndoLog()
{
    clear();
}

// Frees both the current and the parked records.
void UndoLog::clear()
{
    qDeleteAll(records);
    records.clear();
    qDeleteAll(m_connectionRecords);
    m_connectionRecords.clear();
}

// The first call parks the current records and starts an empty list; a second call while the view
// is open drops the view's records and keeps the parked ones.
void UndoLog::openTaskView()
{
    if (m_inTaskView) {
        dropRecords();
        return;
    }
    // The parked list is empty here, since clear and showConnections both leave it so, and records
    // starts empty.
    m_connectionRecords.swap(records);
    m_inTaskView = true;
}

void UndoLog::showConnections()
{
    if (!m_inTaskView)
        return;
    // Dropped before the swap, so the view's records never come back into the list.
    dropRecords();
    records.swap(m_connectionRecords);
    m_inTaskView = false;
}

void UndoLog::dropRecords()
{
    // Their edits stand, and no record can take them back any more.
    if (!records.isEmpty() && project)
        m_lastUnrecorded = project->changeCount();
    qDeleteAll(records);
    records.clear();
}

// With a last record whose changesBefore is 5, count 6 is that record's own edit and leaves the
// mark alone; count 7 sets m_lastUnrecorded to 7.
void UndoLog::noteChange(quint64 count)
{
    // A record is followed by the change it records; every other change
    // is made outside the log.
    if (records.isEmpty() || records.last()->changesBefore + 1 != count)
        m_lastUnrecorded = count;
}

Machine* UndoLog::currentMachine() const
{
    return project ? project->currentMachine : nullptr;
}

// The snapshot is taken before the edit it records. The record is not appended here; callers
// append it once it is filled. A null machine means the current one.
UndoRecord* UndoLog::newRecord(UndoType type, Machine* machine)
{
    auto* record = new UndoRecord(project);
    record->wasChanged = project ? project->changed : false;
    record->changesBefore = project ? project->changeCount() : 0;
    record->type = type;
    record->machine = machine ? machine : currentMachine();
    return record;
}

// Builds a free copy for the given machine: fields by GState assignment, then the state's
// transitions through copyTransitionsFrom.
GState* UndoLog::copyState(Machine* machine, GState* state)
{
    auto* copy = new GState(machine);
    *copy = *state;
    copy->copyTransitionsFrom(state, false);
    return copy;
}

GTransition* UndoLog::copyTransition(GTransition* transition)
{
    auto* copy = new GTransition();
    *copy = *transition;
    return copy;
}

GITransition* UndoLog::copyArrow(GITransition* arrow)
{
    auto* copy = new GITransition();
    *copy = *arrow;
    return copy;
}

// Stores the live state itself; when it is the machine's initial state, the live arrow is noted
// too, so that undo removes both.
void UndoLog::recordStateAdd(Machine* machine, GState* state)
{
    UndoRecord* record = newRecord(StateAdded, machine);
    record->stateA = state;
    Machine* m = record->machine;
    if (m && state && m->initialState == state)
        record->arrowA = m->initialTransition;
    records.append(record);
}

void UndoLog::recordTransitionAdd(GTransition* transition)
{
    if (!transition)
        return;
    // The record's machine is that of the start state, or the current one when there is none.
    GState* start = transition->startState();
    UndoRecord* record = newRecord(TransitionAdded, start ? start->machine : nullptr);
    record->objectA = transition;
    records.append(record);
}

void UndoLog::recordStateChange(GState* copyFrom, GState* live, GITransition* arrow)
{
    if (!copyFrom || !live)
        return;
    UndoRecord* record = newRecord(StateChanged, live->machine);
    Machine* m = record->machine;
    record->stateA = copyState(m, copyFrom);
    record->stateB = live;
    // The live state's outgoing then incoming transitions as they stand before the edit; undo
    // hands this list to restoreTransitions.
    record->transitionsA = live->outgoing + live->incoming;
    if (arrow && m && m->initialState == live)
        record->arrowA = copyArrow(arrow);
    record->finalBefore = live->finalstate;
    // In the project's zarnMachine the state at index i is the box of task i, so that task's board
    // is saved as well.
    if (project && m && m == project->zarnMachine) {
        if (Machine* task = project->machineAt(m->indexOfState(live))) {
            record->boxEdit = true;
            record->frameworkBefore = task->board;
        }
    }
    records.append(record);
}

void UndoLog::recordTransitionChange(GTransition* transition)
{
    if (!transition)
        return;
    GState* start = transition->startState();
    UndoRecord* record = newRecord(TransitionChanged, start ? start->machine : nullptr);
    record->objectA = copyTransition(transition);
    record->objectB = transition;
    record->stateA = start;
    record->stateB = transition->endState();
    records.append(record);
}

void UndoLog::recordStraighten(const QList<GTransition*>& transitions)
{
    // The machine comes from the first transition's start state; a null first entry falls back to
    // the current machine.
    Machine* machine = nullptr;
    if (!transitions.isEmpty() && transitions.first() && transitions.first()->startState())
        machine = transitions.first()->startState()->machine;
    UndoRecord* record = newRecord(Straightened, machine);
    // Copies go to transitionsB and the live transitions to transitionsC at the same index, which
    // undoStraightened pairs them by; null entries are skipped in both.
    for (GTransition* t : transitions) {
        if (!t)
            continue;
        record->transitionsB.append(copyTransition(t));
        record->transitionsC.append(t);
    }
    records.append(record);
}

void UndoLog::recordMove(double dx, double dy)
{
    UndoRecord* record = newRecord(Moved, nullptr);
    record->dx = dx;
    record->dy = dy;
    // The selection is read at record time; with no window both lists stay empty and undo moves
    // nothing.
    Selection* selection =
        (project && project->window) ? project->window->canvasSelection() : nullptr;
    if (selection) {
        record->statesB = selection->selectedStates();
        record->transitionsC = selection->selectedTransitions();
    }
    records.append(record);
}

void UndoLog::recordDelete(const QList<GState*>& states, const QList<GTransition*>& transitions)
{
    UndoRecord* record = newRecord(SelectionDeleted, nullptr);
    Machine* m = record->machine;
    record->statesA = states;
    // Notes transitions already flagged deleted before this delete, once each, so undo leaves them
    // deleted.
    auto noteDeleted = [record](const QList<GTransition*>& list) {
        for (GTransition* t : list) {
            if (t && t->deleted && !record->deletedBefore.contains(t))
                record->deletedBefore.append(t);
        }
    };
    for (GState* s : states) {
        // One links entry per listed state, an empty one for a null entry, so links[i] always
        // belongs to statesA[i].
        record->links.append(s ? TransitionLinks(s->outgoing, s->incoming) : TransitionLinks());
        if (s) {
            noteDeleted(s->outgoing);
            noteDeleted(s->incoming);
        }
        // Only the first listed entry that is the initial state is noted, with a copy of its
        // arrow.
        if (s && m && m->initialState == s && !record->stateC) {
            record->stateC = s;
            if (m->initialTransition)
                record->arrowA = copyArrow(m->initialTransition);
        }
    }
    record->transitionsB = transitions;
    noteDeleted(transitions);
    records.append(record);
}

void UndoLog::recordStateDelete(GState* state)
{
    if (!state)
        return;
    UndoRecord* record = newRecord(StateDeleted, nullptr);
    Machine* m = record->machine;
    record->stateA = state;
    // Saved at index 0, where undoStateDeleted reads it.
    record->links.append(TransitionLinks(state->outgoing, state->incoming));
    if (m && m->initialState == state) {
        record->stateC = state;
        if (m->initialTransition)
            record->arrowA = copyArrow(m->initialTransition);
    }
    records.append(record);
}

void UndoLog::recordObjectDelete(GObject* object)
{
    UndoRecord* record = newRecord(ObjectDeleted, nullptr);
    record->objectA = object;
    records.append(record);
}

void UndoLog::recordInitialMove(GITransition* arrow)
{
    UndoRecord* record = newRecord(InitialArrowMoved, nullptr);
    record->arrowA = arrow ? copyArrow(arrow) : nullptr;
    records.append(record);
}

// With no arrow given, the record holds null and undo leaves the machine with no initial state.
void UndoLog::recordInitialStateChange(GITransition* arrow)
{
    UndoRecord* record = newRecord(InitialStateChanged, nullptr);
    record->arrowA = arrow ? copyArrow(arrow) : nullptr;
    records.append(record);
}

void UndoLog::recordFinalToggle(const QList<GState*>& states)
{
    UndoRecord* record = newRecord(FinalToggled, nullptr);
    record->statesA = states;
    records.append(record);
}

void UndoLog::recordMachineChange(Machine* machine)
{
    if (!machine)
        return;
    UndoRecord* record = newRecord(TaskChanged, machine);
    record->name = machine->name;
    record->description = machine->description;
    record->machineType = machine->type;
    record->nummooreout = machine->nummooreout;
    record->mooreOutputNames = machine->mooreOutputNames;
    record->numin = machine->numin;
    record->inputNames = machine->inputNames;
    record->numout = machine->numout;
    record->outputNames = machine->outputNames;
    record->stateFont = machine->stateFont;
    record->transFont = machine->transFont;
    record->arrowtype = machine->arrowtype;
    record->draw_it = machine->draw_it;
    records.append(record);
}

// Stores the given pointers themselves, arrows included, and the three counts as they were before
// the paste; the record's machine is the added task, or the current one when that is null.
void UndoLog::recordPaste(const QList<GState*>& states, const QList<GTransition*>& transitions,
                          GState* initialBefore, GState* initialAfter, GITransition* arrowBefore,
                          GITransition* arrowAfter, int mooreBefore, int inputsBefore,
                          int outputsBefore, Machine* addedTask)
{
    UndoRecord* record = newRecord(Pasted, addedTask);
    record->addedTask = addedTask;
    record->statesA = states;
    record->transitionsB = transitions;
    record->stateA = initialBefore;
    record->stateB = initialAfter;
    record->arrowA = arrowBefore;
    record->arrowB = arrowAfter;
    record->nummooreout = mooreBefore;
    record->numin = inputsBefore;
    record->numout = outputsBefore;
    records.append(record);
}

namespace {

// Where a record is reverted: its own machine, and the window's selection
// only while that machine is the one shown.
struct UndoContext
{
    Project* project = nullptr;
    ProjectWindow* window = nullptr;
    Machine* machine = nullptr;
    Selection* selection = nullptr;
    bool shown = false;
};

// Goes through the selection when there is one, so its lists lose the entry along with the flag;
// without one only the flag is cleared.
void deselectState(const UndoContext& c, GState* state)
{
    if (!state)
        return;
    if (c.selection)
        c.selection->selectState(state, false);
    else
        state->selected = false;
}

void deselectTransition(const UndoContext& c, GTransition* transition)
{
    if (!transition)
        return;
    if (c.selection)
        c.selection->selectTransition(transition, false);
    else
        transition->selected = false;
}

// Objects that undo takes out of the lists stay the machine's: it frees them
// when it goes, so that records made earlier may still point at them.
void keepTransition(Machine* machine, GTransition* transition)
{
    // A null machine falls back to the machine of the transition's start state; with neither,
    // nothing adopts it.
    if (machine)
        machine->adoptTransition(transition);
    else if (GState* start = transition->startState(); start && start->machine)
        start->machine->adoptTransition(transition);
}

void appendOnce(QList<GTransition*>& list, GTransition* transition)
{
    // A state listed twice in the deleted selection has its links saved
    // twice; the lists must still hold each transition once.
    if (!list.contains(transition))
        list.append(transition);
}

// Frees the arrow and leaves the machine with no initial state.
void dropInitialArrow(Machine* m)
{
    delete m->initialTransition;
    m->initialTransition = nullptr;
    m->initialState = nullptr;
}

// Hands the record's arrow copy over to the machine.
void installArrowCopy(Machine* m, UndoRecord* r)
{
    if (!r->arrowA || !m)
        return;
    // The check keeps the arrow being installed from being freed when the machine already holds
    // it.
    if (m->initialTransition && m->initialTransition != r->arrowA)
        delete m->initialTransition;
    m->initialTransition = r->arrowA;
    // stateC was the initial state when the delete was recorded.
    m->initialState = r->stateC;
    // The record gives up the arrow, which the machine now holds.
    r->arrowA = nullptr;
}

// A task box comes with its task, appended to the task list as the box was
// to the box list. When both are still last, the task leaves the list with
// the box, so that box i keeps standing for task i. The project still owns
// it and frees it; nothing else is touched.
void dropTaskOfNewBox(Project* project, Machine* zarn, GState* box)
{
    // With three boxes and three tasks, the box at index 2 takes task 2 off the list; a box at
    // index 1, or a task list of four, leaves both alone.
    const qsizetype index = zarn->indexOfState(box);
    if (index < 0 || index != zarn->states.size() - 1 || index != project->machines.size() - 1)
        return;
    Machine* task = project->machines.takeLast();
    // The current and code pointers must not stay on the task that left the list.
    if (project->currentMachine == task)
        project->currentMachine = zarn;
    if (project->codeMachine == task)
        project->codeMachine = nullptr;
}

void undoStateAdded(const UndoContext& c, UndoRecord* r)
{
    Machine* m = c.machine;
    // arrowA is the live arrow here, not a copy; it is freed and the record forgets it, so no
    // freed pointer is left behind.
    if (r->arrowA && m) {
        dropInitialArrow(m);
        r->arrowA = nullptr;
    }
    GState* state = r->stateA;
    if (!state)
        return;
    deselectState(c, state);
    // Runs before the state leaves the list, since the box's task is found by the box's index.
    if (m && c.project && m == c.project->zarnMachine)
        dropTaskOfNewBox(c.project, m, state);
    if (m && m->states.contains(state)) {
        // The machine keeps ownership before the state leaves its list.
        m->adoptState(state);
        m->states.removeAll(state);
        // Covers an initial state whose arrow was not recorded; with the arrow recorded, this was
        // done above.
        if (m->initialState == state)
            dropInitialArrow(m);
    }
}

void undoTransitionAdded(const UndoContext& c, UndoRecord* r)
{
    auto* t = dynamic_cast<GTransition*>(r->objectA);
    if (!t)
        return;
    deselectTransition(c, t);
    keepTransition(c.machine, t);
    // Taken out of both end states' lists after the machine has adopted it.
    if (GState* end = t->endState())
        end->incoming.removeAll(t);
    if (GState* start = t->startState())
        start->outgoing.removeAll(t);
}

void undoStateChanged(const UndoContext& c, UndoRecord* r)
{
    GState* live = r->stateB;
    GState* copy = r->stateA;
    if (!live || !copy)
        return;
    // Assignment would overwrite the selected flag, so it is kept across it and the selection's
    // list stays in step.
    const bool selected = live->selected;
    *live = *copy;
    live->selected = selected;
    // Transitions come back from the copy and the list saved at record time; the arrow is copied
    // into the machine's own arrow object, and reattachTransitions gets the live state's radius.
    live->restoreTransitions(copy, r->transitionsA);
    if (r->arrowA && c.machine && c.machine->initialTransition)
        *c.machine->initialTransition = *r->arrowA;
    live->reattachTransitions(c.machine, live->radius);
    // A task box's edit also set its task's series and, with it, the box's
    // final flag; a state's edit touches neither.
    if (r->boxEdit && c.project && c.machine) {
        live->finalstate = r->finalBefore;
        if (Machine* task = c.project->machineAt(c.machine->indexOfState(live)))
            task->board = r->frameworkBefore;
    }
    // The state copy and the arrow copy go with the record.
}

void undoTransitionChanged(UndoRecord* r)
{
    GTransition* t = r->objectB;
    auto* copy = dynamic_cast<GTransition*>(r->objectA);
    if (!t || !copy)
        return;
    // Read before assignment, which replaces the ends with the copy's.
    GState* oldStart = t->startState();
    GState* oldEnd = t->endState();
    const bool selected = t->selected;
    *t = *copy;
    t->selected = selected;
    // An edit that kept both ends (a new event, signal or slot) leaves the
    // edge where it stands in its states' lists, the order the file lists it
    // in; one that moved an end puts it back last.
    if (oldStart == r->stateA && oldEnd == r->stateB)
        return;
    if (oldStart)
        oldStart->outgoing.removeAll(t);
    if (r->stateA)
        r->stateA->outgoing.append(t);
    if (oldEnd)
        oldEnd->incoming.removeAll(t);
    if (r->stateB)
        r->stateB->incoming.append(t);
}

void undoStraightened(UndoRecord* r)
{
    // Pairs copy and live by index; the shorter list sets the count.
    const qsizetype n = std::min(r->transitionsB.size(), r->transitionsC.size());
    for (qsizetype i = 0; i < n; ++i) {
        GTransition* live = r->transitionsC.at(i);
        GTransition* copy = r->transitionsB.at(i);
        if (!live || !copy)
            continue;
        const bool selected = live->selected;
        *live = *copy;
        live->selected = selected;
    }
}

void undoMoved(const UndoContext& c, UndoRecord* r)
{
    Machine* m = c.machine;
    if (!m)
        return;
    // A machine that is not shown is moved through a private selection, so
    // that what the user has selected in the shown view stays as it is.
    Selection scratch;
    Selection* selection = (c.shown && c.selection) ? c.selection : &scratch;
    // Cleared first so that only the recorded objects move, by the negated delta; cleared again
    // after, so in the shown view nothing stays selected once the move is undone.
    selection->deselectAll(m);
    for (GState* s : std::as_const(r->statesB))
        selection->selectState(s, true);
    for (GTransition* t : std::as_const(r->transitionsC))
        selection->selectTransition(t, true);
    // The window is passed only for the shown machine, so only then is its group-move flag set.
    selection->move(-r->dx, -r->dy, c.shown ? c.window : nullptr, m);
    selection->deselectAll(m);
}

void undoSelectionDeleted(const UndoContext& c, UndoRecord* r)
{
    // Transitions noted as already deleted at record time stay deleted.
    auto revive = [r](GTransition* t) {
        if (!r->deletedBefore.contains(t))
            t->deleted = false;
    };
    for (qsizetype i = 0; i < r->statesA.size(); ++i) {
        GState* s = r->statesA.at(i);
        if (!s)
            continue;
        // value(i) gives an empty pair when links is shorter than statesA.
        const TransitionLinks links = r->links.value(i);
        for (GTransition* t : links.first) {
            if (!t)
                continue;
            // Each saved link gets its end back and is listed once on the state.
            t->start = s;
            appendOnce(s->outgoing, t);
            revive(t);
        }
        for (GTransition* t : links.second) {
            if (!t)
                continue;
            t->end = s;
            appendOnce(s->incoming, t);
            revive(t);
        }
        s->deleted = false;
    }
    for (GTransition* t : std::as_const(r->transitionsB)) {
        if (t)
            revive(t);
    }
    // Puts back the initial arrow copy and state when the delete took them.
    installArrowCopy(c.machine, r);
}

void undoStateDeleted(const UndoContext& c, UndoRecord* r)
{
    GState* s = r->stateA;
    if (!s)
        return;
    const TransitionLinks links = r->links.value(0);
    GState* placeholder = c.machine ? c.machine->phantomState : nullptr;
    for (GTransition* t : links.first) {
        if (!t)
            continue;
        // Taken off the placeholder's outgoing list before its start becomes the state again.
        if (placeholder)
            placeholder->outgoing.removeAll(t);
        t->start = s;
        appendOnce(s->outgoing, t);
    }
    for (GTransition* t : links.second) {
        if (!t)
            continue;
        t->end = s;
        appendOnce(s->incoming, t);
    }
    // Unlike a selection delete, the transitions' own deleted flags are left as they are.
    s->deleted = false;
    installArrowCopy(c.machine, r);
}

void undoInitialArrowMoved(const UndoContext& c, UndoRecord* r)
{
    // Copied into the machine's arrow in place; with no arrow copy or no machine arrow, nothing
    // changes.
    if (r->arrowA && c.machine && c.machine->initialTransition)
        *c.machine->initialTransition = *r->arrowA;
}

void undoInitialStateChanged(const UndoContext& c, UndoRecord* r)
{
    Machine* m = c.machine;
    if (!m)
        return;
    if (r->arrowA) {
        if (m->initialTransition)
            *m->initialTransition = *r->arrowA;
        // The copy's end becomes the initial state again; the end is taken to be a GState.
        m->initialState = static_cast<GState*>(r->arrowA->end);
    } else {
        // A null copy means there was no arrow before the change.
        dropInitialArrow(m);
    }
}

void undoTaskChanged(UndoRecord* r)
{
    Machine* m = r->machine;
    if (!m)
        return;
    m->name = r->name;
    m->description = r->description;
    m->type = r->machineType;
    m->setNumMooreOutputs(r->nummooreout);
    m->setNumInputs(r->numin);
    m->setNumOutputs(r->numout);
    // As stored: the name setters would pad or cut the lists to the counts.
    m->mooreOutputNames = r->mooreOutputNames;
    m->inputNames = r->inputNames;
    m->outputNames = r->outputNames;
    m->stateFont = r->stateFont;
    m->transFont = r->transFont;
    m->arrowtype = r->arrowtype;
    m->draw_it = r->draw_it;
}

void undoPasted(const UndoContext& c, UndoRecord* r)
{
    Machine* m = c.machine;
    if (!m)
        return;
    bool changed = false;
    // stateA and stateB are the initial states before and after the paste; equal means the paste
    // left it alone.
    if (r->stateA != r->stateB) {
        m->initialState = r->stateA;
        changed = true;
    }
    if (r->arrowA != r->arrowB) {
        // The arrow the paste left is the machine's alone; it goes now.
        GITransition* pasted = m->initialTransition;
        m->initialTransition = r->arrowA;
        if (pasted && pasted != r->arrowA)
            delete pasted;
        // The record must not keep a pointer to the freed arrow.
        r->arrowB = nullptr;
        changed = true;
    }
    // Pasted transitions leave their states' lists before the pasted states leave the machine's.
    for (GTransition* t : std::as_const(r->transitionsB)) {
        if (!t)
            continue;
        deselectTransition(c, t);
        keepTransition(m, t);
        if (GState* start = t->startState())
            start->outgoing.removeAll(t);
        if (GState* end = t->endState())
            end->incoming.removeAll(t);
    }
    for (GState* s : std::as_const(r->statesA)) {
        if (!s)
            continue;
        deselectState(c, s);
        m->adoptState(s);
        m->states.removeAll(s);
    }
    if (!r->transitionsB.isEmpty() || !r->statesA.isEmpty())
        changed = true;
    if (m->nummooreout != r->nummooreout)
        m->setNumMooreOutputs(r->nummooreout);
    if (m->numin != r->numin)
        m->setNumInputs(r->numin);
    if (m->numout != r->numout)
        m->setNumOutputs(r->numout);
    // After the counts go back, the name lists are matched to them.
    m->fitNamesToCounts();
    if (r->addedTask && c.project && c.project->machines.removeAll(r->addedTask) > 0) {
        // Left behind, an empty task without a box would be saved and paired
        // with the next imported box.
        if (c.project->currentMachine == r->addedTask)
            c.project->currentMachine = c.project->zarnMachine;
        if (c.project->codeMachine == r->addedTask)
            c.project->codeMachine = nullptr;
        changed = true;
    }
    // The canvas is reset and repainted only when the paste left something to take back.
    if (changed && c.window) {
        c.window->resetCanvas();
        c.window->updateAll();
    }
}

} // namespace

void UndoLog::undo()
{
    if (records.isEmpty())
        return;
    // Taken off first, so that nothing reached from the signal below sees a
    // record that is half reverted.
    UndoRecord* record = records.takeLast();

    UndoContext c;
    c.project = project;
    c.window = project ? project->window : nullptr;
    // A record without a machine works on the current one.
    c.machine = record->machine ? record->machine : currentMachine();
    c.selection = c.window ? c.window->canvasSelection() : nullptr;
    // A move's undo uses this to choose between the window's selection and a private one.
    c.shown = c.machine && c.machine == currentMachine();

    switch (record->type) {
    case StateAdded:
        undoStateAdded(c, record);
        break;
    case TransitionAdded:
        undoTransitionAdded(c, record);
        break;
    case StateChanged:
        undoStateChanged(c, record);
        break;
    case TransitionChanged:
        undoTransitionChanged(record);
        break;
    case Straightened:
        undoStraightened(record);
        break;
    case Moved:
        undoMoved(c, record);
        break;
    case SelectionDeleted:
        undoSelectionDeleted(c, record);
        break;
    case StateDeleted:
        undoStateDeleted(c, record);
        break;
    case ObjectDeleted:
        // Reverting is clearing the object's deleted flag.
        if (record->objectA)
            record->objectA->deleted = false;
        break;
    case InitialArrowMoved:
        undoInitialArrowMoved(c, record);
        break;
    case InitialStateChanged:
        undoInitialStateChanged(c, record);
        break;
    case FinalToggled:
        // Each listed entry flips back once.
        for (GState* s : std::as_const(record->statesA)) {
            if (s)
                s->finalstate = !s->finalstate;
        }
        break;
    case TaskChanged:
        undoTaskChanged(record);
        break;
    case Pasted:
        undoPasted(c, record);
        break;
    default:
        break;
    }

    if (project) {
        // A change made outside the log since the record stands after the
        // undo, and the file does not hold it.
        project->changed = record->wasChanged || m_lastUnrecorded > record->changesBefore;
        emit project->signalChanged();
    }
    delete record;
}
