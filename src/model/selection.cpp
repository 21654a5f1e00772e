/*
 * Keeps the selected states and transitions of a canvas in two lists beside each object's own
 * selected flag, plus a flag for the initial arrow, which has no list. Point methods take canvas
 * pixels and hit-test through the machine; rectangle and select-all methods scan the machine's
 * live states and their outgoing transitions, the phantom state's included. Bounds and move work
 * from the lists. A right-click context object is kept apart from the selection.
 */
#include "model/selection.h"

#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/projectwindow.h"

#include <QSet>

Selection::Selection(QObject* parent, const char* name)
    : QObject(parent), m_initialArrow(false), m_contextObject(nullptr),
      m_contextKind(ObjectKind::None)
{
    if (name)
        setObjectName(QString::fromUtf8(name));
}

Selection::~Selection() = default;

// Appends without a presence check, so selecting twice lists the state twice; deselecting removes
// every copy. Null does nothing.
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

// Returns whether the state was listed; its flag is cleared either way.
bool Selection::deselectState(GState* state)
{
    if (!state)
        return false;
    state->selected = false;
    return m_states.removeAll(state) > 0;
}

bool Selection::deselectTransition(GTransition* transition)
{
    if (!transition)
        return false;
    transition->selected = false;
    return m_transitions.removeAll(transition) > 0;
}

// Walks the whole machine, deleted objects included, so flags clear even on objects the lists
// never held; the phantom state's outgoing transitions are cleared but not its own flag.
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

// The lists are rebuilt, so nothing is listed twice, and deleted objects are skipped. bounds is
// written only when something was selected.
bool Selection::selectAll(Machine* machine, DRect& bounds)
{
    if (!machine)
        return false;
    m_states.clear();
    m_transitions.clear();
    auto takeTransitions = [this](const GState* from) {
        for (GTransition* t : from->outgoing) {
            if (t->deleted)
                continue;
            t->selected = true;
            m_transitions.append(t);
        }
    };
    for (GState* s : std::as_const(machine->states)) {
        if (s->deleted)
            continue;
        s->selected = true;
        m_states.append(s);
        takeTransitions(s);
    }
    if (machine->phantomState)
        takeTransitions(machine->phantomState);
    if (machine->initialTransition) {
        machine->initialTransition->selected = true;
        m_initialArrow = true;
    }
    const bool any = !m_states.isEmpty() || !m_transitions.isEmpty() || m_initialArrow;
    if (any)
        bounds = boundingRect(machine->phantomState);
    emit updateAll();
    return any;
}

GObject* Selection::selectAt(Machine* machine, int x, int y, double zoom, ObjectKind& kind)
{
    kind = ObjectKind::None;
    if (!machine)
        return nullptr;
    GObject* hit = machine->objectAt(x, y, zoom, kind);

    // Cleared after the hit test; the hit's flag is set afresh below even if this just reset it.
    bool cleared = clearLists();
    if (machine->initialTransition) {
        cleared = cleared || m_initialArrow || machine->initialTransition->selected;
        machine->initialTransition->selected = false;
        m_initialArrow = false;
    }

    if (hit) {
        hit->selected = true;
        if (kind == ObjectKind::State)
            m_states.append(static_cast<GState*>(hit));
        else if (kind == ObjectKind::Transition)
            m_transitions.append(static_cast<GTransition*>(hit));
        else if (kind == ObjectKind::InitialArrow)
            m_initialArrow = true;
        emit repaintCanvas();
    } else if (cleared || machine->initialTransition) {
        emit repaintCanvas();
    }
    return hit;
}

// Flips only the hit object and leaves the rest of the selection; returns its new flag, or false
// on a miss. The remaining kind is the initial arrow, tracked by flag alone.
bool Selection::toggleAt(Machine* machine, int x, int y, double zoom)
{
    if (!machine)
        return false;
    ObjectKind kind = ObjectKind::None;
    GObject* hit = machine->objectAt(x, y, zoom, kind);
    if (!hit)
        return false;
    const bool on = !hit->selected;
    if (kind == ObjectKind::State) {
        if (on)
            selectState(static_cast<GState*>(hit), true);
        else
            deselectState(static_cast<GState*>(hit));
    } else if (kind == ObjectKind::Transition) {
        if (on)
            selectTransition(static_cast<GTransition*>(hit), true);
        else
            deselectTransition(static_cast<GTransition*>(hit));
    } else {
        hit->selected = on;
        m_initialArrow = on;
    }
    emit repaintCanvas();
    emit updateAll();
    return on;
}

// Returns whether either list held anything; the initial-arrow flag is left to the caller.
bool Selection::clearLists()
{
    const bool any = !m_states.isEmpty() || !m_transitions.isEmpty();
    for (GState* s : std::as_const(m_states))
        s->selected = false;
    for (GTransition* t : std::as_const(m_transitions))
        t->selected = false;
    m_states.clear();
    m_transitions.clear();
    return any;
}

// Always reports a change. On deselect the entry is dropped only when adding; when replacing,
// selectInRect has already emptied the lists.
bool Selection::invertState(GState* state, bool add)
{
    state->selected = !state->selected;
    if (state->selected)
        m_states.append(state);
    else if (add)
        m_states.removeAll(state);
    return true;
}

// Inside when either end point lies in the rectangle; deleted transitions are never flipped.
// Returns whether it flipped.
bool Selection::invertTransition(GTransition* t, const DRect& rect, bool add)
{
    if (t->deleted || !(rect.contains(t->xpos, t->ypos) || rect.contains(t->endx, t->endy)))
        return false;
    t->selected = !t->selected;
    if (t->selected)
        m_transitions.append(t);
    else if (add)
        m_transitions.removeAll(t);
    return true;
}

// Without add the lists are emptied first; with add each object inside flips, so sweeping the same
// area twice deselects it. States count by their centre. On any change rect is overwritten with
// the selection's bounds.
bool Selection::selectInRect(Machine* machine, DRect& rect, bool add)
{
    if (!machine)
        return false;
    if (!add)
        clearLists();
    bool changed = false;
    // changed sits last in each ||, so every transition is still visited after the first change.
    auto invertOutgoing = [&](const GState* from) {
        for (GTransition* t : from->outgoing)
            changed = invertTransition(t, rect, add) || changed;
    };
    for (GState* s : std::as_const(machine->states)) {
        if (s->deleted)
            continue;
        if (rect.contains(s->xpos, s->ypos))
            changed = invertState(s, add) || changed;
        invertOutgoing(s);
    }
    if (machine->phantomState)
        invertOutgoing(machine->phantomState);
    // The arrow counts by its end point and has only the flag, no list entry.
    GITransition* arrow = machine->initialTransition;
    if (arrow && rect.contains(arrow->endx, arrow->endy)) {
        arrow->selected = !arrow->selected;
        if (arrow->selected)
            m_initialArrow = true;
        else if (add)
            m_initialArrow = false;
        changed = true;
    }
    if (changed)
        rect = boundingRect(machine->phantomState);
    emit updateAll();
    return changed;
}

// Model units are pixels over zoom: at zoom 2, pixel (200, 100) is (100, 50). The first live state
// whose square of half side radius holds the point decides, even where a later one overlaps. False
// for zoom 0 or below.
bool Selection::onSelectedState(Machine* machine, int x, int y, double zoom) const
{
    if (!machine || zoom <= 0)
        return false;
    const double mx = x / zoom;
    const double my = y / zoom;
    for (GState* s : std::as_const(machine->states)) {
        if (s->deleted)
            continue;
        const double r = s->radius;
        if (s->xpos - r < mx && mx < s->xpos + r && s->ypos - r < my && my < s->ypos + r)
            return m_states.contains(s);
    }
    return false;
}

// Listed transitions are asked in list order and the first non-zero handle wins, its transition
// returned through the out parameter; then the initial arrow, with transition left null. 0 means
// no handle.
int Selection::handleAt(Machine* machine, int x, int y, double zoom, GTransition*& transition) const
{
    transition = nullptr;
    if (zoom <= 0)
        return 0;
    const double mx = x / zoom;
    const double my = y / zoom;
    for (GTransition* t : m_transitions) {
        if (t->deleted)
            continue;
        if (const int handle = t->handleAt(mx, my, zoom)) {
            transition = t;
            return handle;
        }
    }
    if (machine && machine->initialTransition)
        return machine->initialTransition->handleAt(mx, my, zoom);
    return 0;
}

void Selection::bounds(double& minX, double& minY, double& maxX, double& maxY,
                       const GState* placeholder) const
{
    // With nothing to count the box stays inverted, min at 1e9 above max at -1e9.
    minX = minY = 1e9;
    maxX = maxY = -1e9;
    auto widen = [&](double x, double y) {
        minX = std::min(minX, x);
        minY = std::min(minY, y);
        maxX = std::max(maxX, x);
        maxY = std::max(maxY, y);
    };
    for (const GState* s : m_states) {
        widen(s->xpos - s->radius, s->ypos - s->radius);
        widen(s->xpos + s->radius, s->ypos + s->radius);
    }
    // A transition counts when it has no end state and starts at a selected state or the
    // placeholder, or when it runs from the placeholder into a selected state; then both ends and
    // both control points widen the frame.
    for (const GTransition* t : m_transitions) {
        const GState* start = t->startState();
        const GState* end = t->endState();
        const bool fromPlaceholder = start && start == placeholder;
        const bool loose = !end && start && (start->selected || fromPlaceholder);
        const bool intoSelected = end && fromPlaceholder && end->selected;
        // Transitions between two real states follow their states; their
        // curves do not widen the frame.
        if (!loose && !intoSelected)
            continue;
        widen(t->xpos, t->ypos);
        widen(t->endx, t->endy);
        widen(t->c1x, t->c1y);
        widen(t->c2x, t->c2y);
    }
}

DRect Selection::boundingRect(const GState* placeholder) const
{
    double minX, minY, maxX, maxY;
    bounds(minX, minY, maxX, maxY, placeholder);
    return DRect(minX, minY, maxX, maxY);
}

// The window is put into group-move repainting before anything moves. Each distinct listed state
// moves through its own moveBy; selected phantom-state transitions with no end move by themselves,
// as no state carries them.
void Selection::move(double dx, double dy, ProjectWindow* window, Machine* machine)
{
    if (window)
        window->setGroupMove(true);
    // A state the list names twice (a second click, a pasted duplicate)
    // must not travel twice as far as the rest.
    QSet<GState*> moved;
    for (GState* s : std::as_const(m_states)) {
        if (moved.contains(s))
            continue;
        moved.insert(s);
        s->moveBy(dx, dy, machine);
    }
    if (machine && machine->phantomState) {
        for (GTransition* t : std::as_const(machine->phantomState->outgoing)) {
            if (t->selected && !t->end)
                t->move(dx, dy);
        }
    }
}

// A reference to the live list; the next selection call changes what it holds.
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

ObjectKind Selection::contextKind() const
{
    return m_contextKind;
}

// Kept apart from the lists, so naming a context object changes no selection flags.
void Selection::setContext(GObject* object, ObjectKind kind)
{
    m_contextObject = object;
    m_contextKind = kind;
}
