#include "undolog.h"

#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "machine.h"
#include "project.h"
#include "projectwindow.h"
#include "selection.h"
#include "undorecord.h"

UndoLog::UndoLog(Project* project) : project(project) {}

UndoLog::~UndoLog()
{
    clear();
}

void UndoLog::clear()
{
    qDeleteAll(records);
    records.clear();
}

Machine* UndoLog::currentMachine() const
{
    return project ? project->currentMachine : nullptr;
}

UndoRecord* UndoLog::newRecord(int type, Machine* machine)
{
    auto* record = new UndoRecord(project);
    record->wasChanged = project ? project->changed : false;
    record->type = type;
    record->machine = machine ? machine : currentMachine();
    return record;
}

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
    record->transitionsA = live->outgoing + live->incoming;
    if (arrow && m && m->initialState == live)
        record->arrowA = copyArrow(arrow);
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
    Machine* machine = nullptr;
    if (!transitions.isEmpty() && transitions.first() && transitions.first()->startState())
        machine = transitions.first()->startState()->machine;
    UndoRecord* record = newRecord(Straightened, machine);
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
    for (GState* s : states) {
        record->links.append(s ? TransitionLinks(s->outgoing, s->incoming) : TransitionLinks());
        if (s && m && m->initialState == s && !record->stateC) {
            record->stateC = s;
            if (m->initialTransition)
                record->arrowA = copyArrow(m->initialTransition);
        }
    }
    record->transitionsB = transitions;
    records.append(record);
}

void UndoLog::recordStateDelete(GState* state)
{
    if (!state)
        return;
    UndoRecord* record = newRecord(StateDeleted, nullptr);
    Machine* m = record->machine;
    record->stateA = state;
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

void UndoLog::recordPaste(const QList<GState*>& states, const QList<GTransition*>& transitions,
                          GState* initialBefore, GState* initialAfter, GITransition* arrowBefore,
                          GITransition* arrowAfter, int mooreBefore, int inputsBefore,
                          int outputsBefore)
{
    UndoRecord* record = newRecord(Pasted, nullptr);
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
