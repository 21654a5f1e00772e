/*
 * Keeps a drawn state and its transition lists in step with the machine. Adding a transition
 * appends it to this state's outgoing list, hands it to the machine, records it for undo when
 * asked, and appends it to the end state's incoming list. Moving a state drags the ends and
 * control points of its transitions and the initial arrow; reattaching snaps them onto the
 * circle's border. Copy and restore helpers keep transition geometry in scratch copies and write
 * it back by list position. Queries walk the outgoing list and skip deleted transitions.
 */
#include "model/gstate.h"

#include "model/gitransition.h"
#include "model/gtransition.h"
#include "model/ioinfo.h"
#include "model/machine.h"
#include "model/modellog.h"
#include "model/project.h"
#include "model/transitioninfo.h"
#include "model/undolog.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

QPen defaultPen()
{
    QPen pen(QColor(0, 0, 0, 255));
    pen.setWidth(1);
    return pen;
}

QBrush defaultBrush()
{
    return QBrush(QColor(255, 255, 255, 255), Qt::SolidPattern);
}

} // namespace

GState::GState() : GState(nullptr) {}

GState::GState(Machine* machine)
    : QObject(nullptr), State(machine), GObject(0.0, 0.0), pen(defaultPen()), brush(defaultBrush()),
      radius(40), marked(false)
{
}

GState::GState(Machine* machine, const QString& name, const QString& description, int code,
               IOInfo* mooreOutputs, double x, double y, int radius, const QPen& pen,
               bool finalstate, const QString& entry, const QString& exit)
    : QObject(nullptr),
      State(machine, name, description, code, mooreOutputs, finalstate, entry, exit), GObject(x, y),
      pen(defaultPen()), brush(defaultBrush()), radius(radius), marked(false)
{
    // Only the given pen's colour and width are taken; the rest keeps the default pen.
    this->pen.setColor(pen.color());
    this->pen.setWidthF(pen.widthF());
}

// The State part and position start blank and both lists empty.
GState::GState(const GState& other)
    : QObject(nullptr), State(), GObject(0.0, 0.0), pen(other.pen), brush(other.brush),
      radius(other.radius), marked(other.marked)
{
}

GState::~GState() = default;

GState& GState::operator=(const GState& other)
{
    if (this == &other)
        return *this;
    machine = other.machine;
    xpos = other.xpos;
    ypos = other.ypos;
    name = other.name;
    description = other.description;
    code = other.code;
    // The state owns its Moore-output value, so the value is cloned rather
    // than shared.
    IOInfo* copy = other.mooreOutputs ? other.mooreOutputs->clone() : nullptr;
    delete mooreOutputs;
    mooreOutputs = copy;
    pen = other.pen;
    brush = other.brush;
    radius = other.radius;
    entry_actions = other.entry_actions;
    exit_actions = other.exit_actions;
    return *this;
}

// Links an existing transition whose end is read from the transition itself; null is ignored. Undo
// is recorded only when record is set and the project has an undo log.
void GState::attachTransition(Project* project, GTransition* transition, bool record)
{
    if (!transition)
        return;
    outgoing.append(transition);
    if (machine)
        machine->adoptTransition(transition);
    if (record && project && project->undoLog)
        project->undoLog->recordTransitionAdd(transition);
    // A self-loop lands in both this state's outgoing and incoming lists; a transition without an
    // end lands in no incoming list.
    if (GState* endState = transition->endState())
        endState->incoming.append(transition);
}

void GState::addTransition(Project* project, GState* end, TransitionInfo* info, double sx,
                           double sy, double ex, double ey, double c1x, double c1y, double c2x,
                           double c2y, const QString& description, bool straight, bool record)
{
    // All four control coordinates at zero means none were given, so they go to the chord's
    // thirds: from (0, 0) to (90, 30) gives (30, 10) and (60, 20).
    if (c1x == 0.0 && c1y == 0.0 && c2x == 0.0 && c2y == 0.0) {
        c1x = sx + (ex - sx) / 3.0;
        c1y = sy + (ey - sy) / 3.0;
        c2x = sx + 2.0 * (ex - sx) / 3.0;
        c2y = sy + 2.0 * (ey - sy) / 3.0;
    }
    // A self-loop is never straight, whatever the caller asks.
    auto* transition = new GTransition(this, end, info, sx, sy, c1x, c1y, c2x, c2y, ex, ey,
                                       description, straight && end != this);
    outgoing.append(transition);
    if (machine)
        machine->adoptTransition(transition);
    if (record && project && project->undoLog)
        project->undoLog->recordTransitionAdd(transition);
    // A null end leaves the transition unconnected at its end.
    if (end)
        end->incoming.append(transition);
}

void GState::removeIncoming(GTransition* transition)
{
    incoming.removeAll(transition);
}

// Replaces both lists with new copies of source's transitions, made by GTransition assignment.
// deleteOld frees the current entries first, so it may be set only when these lists hold copies
// this state owns. A null source leaves both lists empty.
void GState::copyTransitionsFrom(GState* source, bool deleteOld)
{
    if (deleteOld) {
        // Each copy sits in one list, but a pointer listed twice must still be
        // freed only once.
        QSet<GTransition*> seen;
        for (GTransition* t : std::as_const(outgoing)) {
            if (!seen.contains(t)) {
                seen.insert(t);
                delete t;
            }
        }
        for (GTransition* t : std::as_const(incoming)) {
            if (!seen.contains(t)) {
                seen.insert(t);
                delete t;
            }
        }
    }
    outgoing.clear();
    incoming.clear();
    if (!source)
        return;
    for (GTransition* t : std::as_const(source->outgoing)) {
        auto* copy = new GTransition();
        *copy = *t;
        outgoing.append(copy);
    }
    for (GTransition* t : std::as_const(source->incoming)) {
        // Self-loops were already copied from the outgoing list. The resulting order, outgoing
        // then non-loop incoming, is the order restoreTransitions pairs by.
        if (t->end == static_cast<State*>(this))
            continue;
        auto* copy = new GTransition();
        *copy = *t;
        incoming.append(copy);
    }
}

// Writes each saved copy over the live transition at the same index of saved's outgoing list
// followed by its incoming list; live must be in that order. Entries beyond the shorter list, and
// null pairs, are skipped.
void GState::restoreTransitions(GState* saved, const QList<GTransition*>& live)
{
    if (!saved)
        return;
    const QList<GTransition*> copies = saved->outgoing + saved->incoming;
    const int n = std::min(copies.size(), live.size());
    for (int i = 0; i < n; ++i) {
        if (live.at(i) && copies.at(i))
            *live.at(i) = *copies.at(i);
    }
}

// Snaps each attached end onto the circle of the given radius around the centre, in the direction
// the end currently lies.
void GState::reattachTransitions(Machine* machine, int radius)
{
    for (GTransition* t : std::as_const(outgoing)) {
        const QPointF p = circleBorderPoint(xpos, ypos, radius, t->xpos, t->ypos, 0.0);
        // A self-loop is shifted whole so its shape is kept. Its end is not snapped, because the
        // incoming pass skips loops.
        if (t->end == static_cast<State*>(this))
            t->move(p.x() - t->xpos, p.y() - t->ypos);
        else
            t->setPosition(p.x(), p.y());
    }
    for (GTransition* t : std::as_const(incoming)) {
        if (t->start == static_cast<State*>(this))
            continue;
        const QPointF p = circleBorderPoint(xpos, ypos, radius, t->endx, t->endy, 0.0);
        t->setEnd(p.x(), p.y());
    }
    // The initial arrow's end is snapped too, only when this is the machine's initial state.
    if (machine && machine->initialState == this && machine->initialTransition) {
        GITransition* arrow = machine->initialTransition;
        const QPointF p = circleBorderPoint(xpos, ypos, radius, arrow->endx, arrow->endy, 0.0);
        arrow->endx = p.x();
        arrow->endy = p.y();
    }
}

// Shifts the state and drags its transitions along; which points follow depends on the kind of
// transition.
void GState::moveBy(double dx, double dy, Machine* machine)
{
    GState* placeholder = machine ? machine->phantomState : nullptr;
    for (GTransition* t : std::as_const(outgoing)) {
        // No end state: a selected transition moves whole; otherwise only its start moves and, if
        // straight, its thirds are laid again.
        if (!t->end) {
            if (t->selected)
                t->move(dx, dy);
            else
                t->moveStart(dx, dy, true, false, false);
        } else if (t->end == static_cast<State*>(this)) {
            // Self-loop: start and both controls move; its end follows in the incoming pass.
            t->moveStart(dx, dy, false, true, true);
        } else if (t->straight) {
            // Straight: the start moves and the thirds are laid again from the new chord.
            t->moveStart(dx, dy, true, false, false);
        } else {
            // Curved: the start and first control move and the second stays, so the curve bends.
            t->moveStart(dx, dy, false, true, false);
        }
    }
    for (GTransition* t : std::as_const(incoming)) {
        // From the machine's placeholder state: selected moves whole, otherwise only the end
        // moves.
        if (placeholder && t->start == static_cast<State*>(placeholder)) {
            if (t->selected)
                t->move(dx, dy);
            else
                t->moveEnd(dx, dy, true, false, false);
        } else if (t->start == static_cast<State*>(this)) {
            // Self-loop end: only the end point, since its controls moved in the outgoing pass.
            t->moveEnd(dx, dy, false, false, false);
        } else if (t->straight) {
            t->moveEnd(dx, dy, true, false, false);
        } else {
            t->moveEnd(dx, dy, false, true, false);
        }
    }
    if (machine && machine->initialState == this && machine->initialTransition)
        machine->initialTransition->move(dx, dy);
    GObject::move(dx, dy);
}

GTransition* GState::outgoingAt(int index) const
{
    return (index >= 0 && index < outgoing.size()) ? outgoing.at(index) : nullptr;
}

GTransition* GState::incomingAt(int index) const
{
    return (index >= 0 && index < incoming.size()) ? incoming.at(index) : nullptr;
}

// Deleted transitions stay listed, so these counts can be below outgoingCount and incomingCount.
int GState::countLiveOutgoing() const
{
    return int(std::count_if(outgoing.cbegin(), outgoing.cend(),
                             [](const GTransition* t) { return !t->deleted; }));
}

int GState::countLiveIncoming() const
{
    return int(std::count_if(incoming.cbegin(), incoming.cend(),
                             [](const GTransition* t) { return !t->deleted; }));
}

int GState::outgoingCount() const
{
    return int(outgoing.size());
}

int GState::incomingCount() const
{
    return int(incoming.size());
}

int GState::indexOfOutgoing(GTransition* transition) const
{
    return int(outgoing.indexOf(transition));
}

int GState::indexOfIncoming(GTransition* transition) const
{
    return int(incoming.indexOf(transition));
}

bool GState::hasAnyCondition() const
{
    for (const GTransition* t : outgoing) {
        // Only live transitions with a condition and an input value count.
        if (!t->deleted && t->info && t->info->input && t->info->input->isAny())
            return true;
    }
    return false;
}

bool GState::hasDefaultCondition() const
{
    for (const GTransition* t : outgoing) {
        if (!t->deleted && t->info && t->info->input && t->info->input->isDefault())
            return true;
    }
    return false;
}

// Tries outgoing transitions in list order, so when several accept the input the earliest wins.
// output is left untouched when none accepts.
GState* GState::nextState(IOInfo* input, IOInfo** output) const
{
    for (const GTransition* t : outgoing) {
        if (t->deleted || !t->info)
            continue;
        if (t->info->inputCovers(input)) {
            if (output)
                *output = t->info->output;
            return t->endState();
        }
    }
    return nullptr;
}

void GState::dumpTransitions() const
{
    // Writes one debug line per list entry; a transition without a condition shows empty input and
    // output.
    auto dump = [](const char* list, const GTransition* t) {
        qCDebug(lcModel) << list << static_cast<const void*>(t)
                         << "start:" << static_cast<const void*>(t->start)
                         << "end:" << static_cast<const void*>(t->end)
                         << "input:" << (t->info ? t->info->inputText() : QString())
                         << "output:" << (t->info ? t->info->outputText() : QString());
    };
    for (const GTransition* t : outgoing)
        dump("outgoing", t);
    for (const GTransition* t : incoming)
        dump("incoming", t);
}

// The largest square inside the circle: radius 40 gives half a side of about 28.28. A final state
// loses 2 more units per side.
DRect GState::textRect() const
{
    double a = radius / 1.4142135623730951;
    if (finalstate)
        a -= 2.0;
    return DRect(xpos - a, ypos - a, xpos + a, ypos + a);
}

QString GState::toolTipText(Machine*, const DisplaySettings*)
{
    const QString n = tr("Name:");
    const QString d = tr("Description:");
    const QString m = tr("Moore Outputs:");
    const QString i = tr("ID:");
    const bool connectionTask = machine && machine->type == 2;
    // Labels are padded to one column past the longest label so values line up. A machine of type
    // 2 shows no ID and pads only past the name label.
    const int w =
        connectionTask ? int(n.length()) : int(std::max({n.length(), m.length(), i.length()}));
    const int c = w + 1;
    auto blanks = [](qsizetype count) { return QString(std::max<qsizetype>(count, 0), ' '); };

    QString text = n + blanks(c - n.length()) + name + QLatin1Char('\n');
    if (!connectionTask)
        text += i + blanks(c - i.length()) + codeText() + QLatin1Char('\n');
    if (!description.isEmpty()) {
        QString copy = description;
        // Continuation lines of the description start at the value column.
        copy.replace(QLatin1Char('\n'), QLatin1Char('\n') + blanks(c));
        // The description label is not in the width, so when it is longer than the column it gets
        // a full column of blanks after it.
        text += d + (d.length() > c ? blanks(c) : blanks(c - d.length())) + copy;
    }
    return text;
}

QRect GState::toolTipRect(const QPoint&)
{
    // The box bounding the circle.
    return QRect(int(xpos) - radius, int(ypos) - radius, 2 * radius, 2 * radius);
}
