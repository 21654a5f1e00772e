#include "selection.h"

#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "machine.h"
#include "projectwindow.h"

Selection::Selection(QObject* parent, const char* name)
    : QObject(parent), m_initialArrow(false), m_contextObject(nullptr), m_contextKind(0)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

Selection::~Selection() = default;

void Selection::selectState(GState* state, bool on)
{
    if (!state)
        return;
    state->selected = on;
    if (on)
        m_states.append(state);
    else
        m_states.removeAll(state);
}

void Selection::selectTransition(GTransition* transition, bool on)
{
    if (!transition)
        return;
    transition->selected = on;
    if (on)
        m_transitions.append(transition);
    else
        m_transitions.removeAll(transition);
}

void Selection::deselectAll(Machine* machine)
{
    if (!machine)
        return;
    for (GState* s : std::as_const(machine->states)) {
        s->selected = false;
        for (GTransition* t : std::as_const(s->outgoing))
            t->selected = false;
    }
    if (machine->phantomState) {
        for (GTransition* t : std::as_const(machine->phantomState->outgoing))
            t->selected = false;
    }
    m_states.clear();
    m_transitions.clear();
    if (machine->initialTransition)
        machine->initialTransition->selected = false;
    m_initialArrow = false;
}

void Selection::move(double dx, double dy, ProjectWindow* window, Machine* machine)
{
    if (window)
        window->setGroupMove(true);
    for (GState* s : std::as_const(m_states))
        s->moveBy(dx, dy, machine);
    if (machine && machine->phantomState) {
        for (GTransition* t : std::as_const(machine->phantomState->outgoing)) {
            if (t->selected && !t->end)
                t->move(dx, dy);
        }
    }
}

const QList<GState*>& Selection::selectedStates() const
{
    return m_states;
}

const QList<GTransition*>& Selection::selectedTransitions() const
{
    return m_transitions;
}

bool Selection::initialArrowSelected() const
{
    return m_initialArrow;
}

GObject* Selection::contextObject() const
{
    return m_contextObject;
}

int Selection::contextKind() const
{
    return m_contextKind;
}

void Selection::setContext(GObject* object, int kind)
{
    m_contextObject = object;
    m_contextKind = kind;
}
