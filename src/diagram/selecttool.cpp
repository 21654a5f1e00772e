/*
 * Carries the select-mode left-button gesture from call to call in members: press(), then
 * startDrag() at the first move, drag() for each later move, and release() or escape() at the end.
 * press() settles what the pointer grabbed and whether the group selection goes on; startDrag()
 * takes a detached copy of a grabbed transition or of the initial-state arrow, so that the drag
 * changes only the copy while the model keeps its shape. drag() moves the rubber band, the frame
 * or the copy and returns the pixels that the old and new shapes cover. release() writes the undo
 * record, copies the copy over the real object and marks the project changed, or refuses a
 * reattachment with a status message. The tool owns the copies and deletes them in the destructor
 * and whenever a gesture replaces or drops them.
 */
#include "diagram/selecttool.h"

#include "diagram/grid.h"
#include "diagram/pixels.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfo.h"
#include "model/undolog.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// The box around the points, widened by `before` on the left and top and
// `after` on the right and bottom, in pixels at the zoom.
QRect region(std::initializer_list<QPointF> points, double before, double after, double zoom)
{
    // Huge starting bounds, so that the first point sets all four; every caller passes at least
    // two points.
    double x1 = 1e300, y1 = 1e300, x2 = -1e300, y2 = -1e300;
    for (const QPointF& p : points) {
        x1 = std::min(x1, p.x());
        y1 = std::min(y1, p.y());
        x2 = std::max(x2, p.x());
        y2 = std::max(y2, p.y());
    }
    // With points (10, 20) and (30, 40), before 1, after 2 and zoom 2, the box is (18, 38) to (64,
    // 84) in pixels.
    x1 -= before;
    y1 -= before;
    x2 += after;
    y2 += after;
    return QRect(QPoint(truncToInt(x1 * zoom), truncToInt(y1 * zoom)),
                 QPoint(truncToInt(x2 * zoom), truncToInt(y2 * zoom)));
}

// Sets all four points; the straight flag stays, so that the copy turns
// back into a line when the pointer leaves the state again.
void layOut(GTransition* t, const QPointF& start, const QPointF& end, const QPointF& c1,
            const QPointF& c2)
{
    // The fields are written directly, bypassing setStart and setEnd.
    t->xpos = start.x();
    t->ypos = start.y();
    t->endx = end.x();
    t->endy = end.y();
    t->c1x = c1.x();
    t->c1y = c1.y();
    t->c2x = c2.x();
    t->c2y = c2.y();
}

QString inputOf(const GTransition* t, const Machine* machine)
{
    // A transition without info has empty input and output texts, so two such transitions compare
    // equal in reattach.
    return t->info ? t->info->inputText(machine) : QString();
}

QString outputOf(const GTransition* t, const Machine* machine)
{
    return t->info ? t->info->outputText(machine) : QString();
}

QStringList functionNames(const QList<Interface*>& functions)
{
    QStringList names;
    for (const Interface* f : functions) {
        // Null entries are skipped, so they never match a wanted name.
        if (f)
            names << f->funName;
    }
    return names;
}

QString canvasText(const char* text)
{
    // The refusals belong to the canvas, whatever class raises them.
    return QCoreApplication::translate("DrawArea", text);
}

} // namespace

SelectTool::SelectTool(Selection* selection, const Grid* grid, QObject* parent)
    : QObject(parent), m_selection(selection), m_grid(grid)
{
}

SelectTool::~SelectTool()
{
    delete m_editCopy;
    delete m_arrowCopy;
}

QString SelectTool::eventTakenText()
{
    return canvasText("The state already have this event transition.");
}

QString SelectTool::connectionTakenText()
{
    return canvasText("The task already have this connectioin.");
}

QString SelectTool::noSignalText()
{
    return canvasText("The task don not have the signal.");
}

QString SelectTool::noSlotText()
{
    return canvasText("The task don not have the slot.");
}

void SelectTool::press(Machine* machine, const QPoint& pixel, double zoom, bool shift)
{
    // The model point is the pixel over the zoom: pixel (150, 90) at zoom 1.5 is (100, 60). All
    // four drag anchors start there.
    const QPointF m(pixel.x() / zoom, pixel.y() / zoom);
    m_press = m_anchor = m_previous = m_last = m;
    m_leftWindow = false;
    m_rubberBand = false;
    m_pressOnSelected = m_selection->onSelectedState(machine, pixel.x(), pixel.y(), zoom);
    m_handle = SelectHandle(m_selection->handleAt(machine, pixel.x(), pixel.y(), zoom, m_grabbed));
    GState* placeholder = machine ? machine->phantomState : nullptr;

    bool clickSelect = false;
    // Within a group, a press on a selected state keeps the group and frames it; a press on empty
    // space without a handle or Shift ends the group and falls through to a click-select. An edit
    // copy left from before is dropped either way.
    if (m_group) {
        delete m_editCopy;
        m_editCopy = nullptr;
        if (m_pressOnSelected)
            m_frame = m_selection->boundingRect(placeholder);
        else if (m_handle == SelectHandle::None && !shift)
            m_group = false;
        m_selfLoopPreview = false;
        if (m_group || shift)
            m_pressedState = nullptr;
        else
            clickSelect = true;
    } else if (shift) {
        // Shift without a group starts one; since the press is then not on a selected state,
        // dragKind gives a rubber band.
        m_group = true;
        m_pressOnSelected = false;
        m_pressedState = nullptr;
    } else {
        clickSelect = true;
    }

    if (clickSelect) {
        m_pressedState = nullptr;
        if (m_handle == SelectHandle::None) {
            ObjectKind kind = ObjectKind::None;
            GObject* hit = m_selection->selectAt(machine, pixel.x(), pixel.y(), zoom, kind);
            if (kind == ObjectKind::State) {
                m_pressedState = static_cast<GState*>(hit);
                m_frame = m_selection->boundingRect(placeholder);
                // What is grabbed is settled here: a fast first move may
                // already land outside the circle.
                m_pressOnSelected = true;
            } else if (kind == ObjectKind::Transition) {
                m_grabbed = static_cast<GTransition*>(hit);
            }
        }
        m_selfLoopPreview = true;
    }

    if (m_grabbed) {
        // The grabbed transition's shape at the press: its control points anchor the control-point
        // follow in editTransition, and the four points are the first area to repaint.
        m_pressC1 = QPointF(m_grabbed->c1x, m_grabbed->c1y);
        m_pressC2 = QPointF(m_grabbed->c2x, m_grabbed->c2y);
        m_shown[0] = QPointF(m_grabbed->xpos, m_grabbed->ypos);
        m_shown[1] = QPointF(m_grabbed->endx, m_grabbed->endy);
        m_shown[2] = m_pressC1;
        m_shown[3] = m_pressC2;
    }
}

void SelectTool::startDrag(Machine* machine)
{
    delete m_editCopy;
    m_editCopy = nullptr;
    delete m_arrowCopy;
    m_arrowCopy = nullptr;
    m_arrow = nullptr;

    // The arrow handles work on a copy of the machine's initial arrow; without one no copy exists
    // and dragKind gives None.
    if (m_handle == SelectHandle::ArrowStart || m_handle == SelectHandle::ArrowEnd) {
        if (machine && machine->initialTransition) {
            m_arrow = machine->initialTransition;
            m_arrowCopy = UndoLog::copyArrow(m_arrow);
        }
    } else if (m_grabbed && transitionHandle(m_handle)) {
        m_editCopy = UndoLog::copyTransition(m_grabbed);
    } else if (m_pressedState) {
        // A state dragged alone lands on the grid: the offset that the
        // release commits takes it from where it is to its grid point.
        if (m_selection->selectedStates().size() == 1) {
            // The correction shifts the release's offset. A state at (103, 47) that snaps to (100,
            // 50) adds (3, -3) to the press point, so a release where the press was moves the
            // state by (-3, 3), onto its grid point. The 0.1 margin leaves states already on the
            // grid alone.
            const GState* s = m_selection->selectedStates().first();
            double gx = s->xpos;
            double gy = s->ypos;
            if (m_grid)
                m_grid->snap(s->xpos, s->ypos, gx, gy);
            if (std::fabs(s->xpos - gx) > 0.1 || std::fabs(s->ypos - gy) > 0.1) {
                const QPointF correction(s->xpos - gx, s->ypos - gy);
                m_previous += correction;
                m_press += correction;
            }
        }
    }
    // Taken after the copies, so that the first repaint area matches the copy being dragged.
    takePreviousGeometry();
}

SelectTool::Drag SelectTool::dragKind() const
{
    // Without a handle a press on a selected state drags the frame and any other press draws a
    // rubber band; a handle whose copy could not be taken gives no drag.
    if (m_handle == SelectHandle::None)
        return m_pressOnSelected ? Drag::Frame : Drag::RubberBand;
    if (transitionHandle(m_handle))
        return m_editCopy ? Drag::Edit : Drag::None;
    return m_arrowCopy ? Drag::Arrow : Drag::None;
}

QRect SelectTool::drag(Machine* machine, const QPoint& pixel, double zoom)
{
    if (!machine)
        return QRect();
    const QPointF m(pixel.x() / zoom, pixel.y() / zoom);
    QRect dirty;
    switch (dragKind()) {
    case Drag::RubberBand:
        m_rubberBand = true;
        // The band spans from the press point to the pointer; normalizing orders its corners
        // however the pointer went.
        m_frame = DRect(m_anchor.x(), m_anchor.y(), m.x(), m.y());
        m_frame.normalize();
        // The previous pointer is included so that the part of a shrinking band is erased too.
        dirty = region({m_anchor, m_last, m}, 1, 2, zoom);
        break;
    case Drag::Frame: {
        const QPointF before1(m_frame.x1, m_frame.y1);
        const QPointF before2(m_frame.x2, m_frame.y2);
        // The frame moves by the step since the previous move. The first step also carries the
        // grid correction that startDrag added to m_previous, so the frame shows where the state
        // will land.
        m_frame.moveBy(m.x() - m_previous.x(), m.y() - m_previous.y());
        dirty = region(
            {before1, before2, QPointF(m_frame.x1, m_frame.y1), QPointF(m_frame.x2, m_frame.y2)}, 2,
            4, zoom);
        break;
    }
    case Drag::Edit:
        editTransition(machine, pixel, m, zoom);
        // The old and new points together, widened more than for the frame, so that both the old
        // and new shapes are repainted.
        dirty = region({m_shown[0], m_shown[1], m_shown[2], m_shown[3],
                        QPointF(m_editCopy->xpos, m_editCopy->ypos),
                        QPointF(m_editCopy->endx, m_editCopy->endy),
                        QPointF(m_editCopy->c1x, m_editCopy->c1y),
                        QPointF(m_editCopy->c2x, m_editCopy->c2y)},
                       10, 12, zoom);
        break;
    case Drag::Arrow:
        editArrow(machine, m);
        dirty = region({m_shown[0], m_shown[1], QPointF(m_arrowCopy->xpos, m_arrowCopy->ypos),
                        QPointF(m_arrowCopy->endx, m_arrowCopy->endy)},
                       10, 12, zoom);
        break;
    case Drag::None:
        break;
    }
    // m_previous serves the step deltas, m_last the rubber band's erase area.
    m_previous = m;
    m_last = m;
    takePreviousGeometry();
    return dirty;
}

void SelectTool::editTransition(Machine* machine, const QPoint& pixel, const QPointF& m,
                                double zoom)
{
    GTransition* e = m_editCopy;
    // The real transition is marked as dragged; the duplicate check in reattach skips transitions
    // so marked.
    m_grabbed->dragged = true;
    GState* target = machine->stateAtPoint(pixel.x(), pixel.y(), zoom);
    // Over a state, the dragged end sits on its circle facing the pointer; elsewhere it follows
    // the pointer.
    const QPointF border =
        target ? circleBorderPoint(target->xpos, target->ypos, target->radius, m.x(), m.y(), 0) : m;
    // A curved transition keeps its control point's offset to the dragged
    // end.
    const QPointF followed = m_handle == SelectHandle::Start ? m_pressC1 + (border - m_press)
                                                             : m_pressC2 + (border - m_press);
    QPointF c1;
    QPointF c2;
    switch (m_handle) {
    case SelectHandle::Start:
        if (!e->straight) {
            e->c1x = followed.x();
            e->c1y = followed.y();
        }
        // A straight transition whose start is brought onto its own end state is shown as a loop
        // on that state; anywhere else only the start moves.
        if (target && target == e->endState() && e->straight) {
            m_selfLoopPreview = true;
            const QPointF end =
                circleBorderPoint(target->xpos, target->ypos, target->radius, m.x(), m.y(), 40);
            selfLoopControlPoints(target->xpos, target->ypos, target->radius, m.x(), m.y(), c1, c2);
            layOut(e, border, end, c1, c2);
        } else {
            m_selfLoopPreview = false;
            e->setStart(border.x(), border.y());
        }
        break;
    case SelectHandle::Control1:
        // Control points move by the step since the previous move.
        e->moveControl1(m.x() - m_previous.x(), m.y() - m_previous.y());
        break;
    case SelectHandle::Control2:
        e->moveControl2(m.x() - m_previous.x(), m.y() - m_previous.y());
        break;
    case SelectHandle::End:
        if (!e->straight) {
            e->c2x = followed.x();
            e->c2y = followed.y();
        }
        if (target && target == e->startState() && e->straight) {
            m_selfLoopPreview = true;
            const QPointF start =
                circleBorderPoint(target->xpos, target->ypos, target->radius, m.x(), m.y(), -40);
            selfLoopControlPoints(target->xpos, target->ypos, target->radius, start.x(), start.y(),
                                  c1, c2);
            layOut(e, start, border, c1, c2);
        } else {
            m_selfLoopPreview = false;
            e->setEnd(border.x(), border.y());
        }
        break;
    default:
        break;
    }
}

void SelectTool::editArrow(Machine* machine, const QPointF& m)
{
    if (m_arrow)
        m_arrow->dragged = true;
    // The loose start follows the pointer; the end stays on the initial state's circle, facing the
    // pointer, and stays put when there is no initial state.
    if (m_handle == SelectHandle::ArrowStart) {
        m_arrowCopy->setPosition(m.x(), m.y());
    } else if (const GState* initial = machine->initialState) {
        const QPointF end =
            circleBorderPoint(initial->xpos, initial->ypos, initial->radius, m.x(), m.y(), 0);
        m_arrowCopy->endx = end.x();
        m_arrowCopy->endy = end.y();
    }
}

void SelectTool::takePreviousGeometry()
{
    if (m_editCopy) {
        m_shown[0] = QPointF(m_editCopy->xpos, m_editCopy->ypos);
        m_shown[1] = QPointF(m_editCopy->endx, m_editCopy->endy);
        m_shown[2] = QPointF(m_editCopy->c1x, m_editCopy->c1y);
        m_shown[3] = QPointF(m_editCopy->c2x, m_editCopy->c2y);
    } else if (m_arrowCopy) {
        m_shown[0] = QPointF(m_arrowCopy->xpos, m_arrowCopy->ypos);
        m_shown[1] = QPointF(m_arrowCopy->endx, m_arrowCopy->endy);
    }
}

void SelectTool::leaveWindow()
{
    m_leftWindow = true;
}

void SelectTool::release(Project* project, Machine* machine, const QPoint& pixel, double zoom,
                         bool shift, bool dragging, bool connectionView)
{
    if (!machine)
        return;
    if (m_leftWindow) {
        // The selection went to another window as a drag; here nothing moves.
        m_leftWindow = false;
        m_rubberBand = false;
        return;
    }
    // Without a drag the press has already selected; Shift toggles the object under the pointer
    // and keeps the group, and a plain click ends the group.
    if (!dragging) {
        if (shift) {
            m_selection->toggleAt(machine, pixel.x(), pixel.y(), zoom);
            m_group = true;
        } else {
            m_group = false;
        }
        return;
    }

    const QPointF m(pixel.x() / zoom, pixel.y() / zoom);
    UndoLog* log = project ? project->undoLog : nullptr;
    GState* target = machine->stateAtPoint(pixel.x(), pixel.y(), zoom);

    if (m_arrowCopy) {
        GITransition* arrow = m_arrow;
        m_arrow = nullptr;
        // The copy is committed only while that arrow is still the machine's initial arrow.
        if (arrow && arrow == machine->initialTransition) {
            arrow->dragged = false;
            // The flag is cleared before the record, and again after the assignment, which takes
            // the copy's flag.
            if (log)
                log->recordInitialMove(arrow);
            *arrow = *m_arrowCopy;
            arrow->dragged = false;
            // The canvas must reach 100 model units past the release: a release at (640, 300) asks
            // for at least 740 by 400.
            emit updateCanvasSize(truncToInt(m.x()) + 100, truncToInt(m.y()) + 100, zoom);
            changed(project);
        }
        delete m_arrowCopy;
        m_arrowCopy = nullptr;
    } else if (!m_editCopy) {
        if (m_handle != SelectHandle::None) {
            // A handle whose copy could not be taken: nothing to commit.
        } else if (m_rubberBand) {
            m_frame.normalize();
            if (m_selection->selectInRect(machine, m_frame, shift))
                m_group = true;
        } else if (m_pressOnSelected) {
            // The offset runs from the press point, as the grid correction left it, to the
            // release.
            const double dx = m.x() - m_press.x();
            const double dy = m.y() - m_press.y();
            m_selection->move(dx, dy, project ? project->window : nullptr, machine);
            m_group = true;
            if (log)
                log->recordMove(dx, dy);
            // The canvas must reach 100 units past the moved frame's far corner.
            emit updateCanvasSize(truncToInt(m_frame.x2) + 100, truncToInt(m_frame.y2) + 100, zoom);
            changed(project);
        }
    } else if (m_grabbed) {
        // A dragged end dropped off every state is discarded; control-point edits commit with or
        // without a state underneath.
        if ((m_handle == SelectHandle::Start || m_handle == SelectHandle::End) && !target) {
            dropEdit();
            return;
        }
        if ((m_handle == SelectHandle::Start || m_handle == SelectHandle::End) &&
            !reattach(project, machine, target, connectionView)) {
            dropEdit();
            return;
        }
        // Cleared before the record, and again after the assignment, which takes the copy's flag.
        m_grabbed->dragged = false;
        if (log)
            log->recordTransitionChange(m_grabbed);
        *m_grabbed = *m_editCopy;
        m_grabbed->dragged = false;
        // An end brought onto the other end's state makes a loop, which is
        // never straight.
        if (m_grabbed->start && m_grabbed->start == m_grabbed->end)
            m_grabbed->straight = false;
        delete m_editCopy;
        m_editCopy = nullptr;
        emit updateCanvasSize(truncToInt(m.x()) + 100, truncToInt(m.y()) + 100, zoom);
        changed(project);
    } else {
        dropEdit();
    }
    m_rubberBand = false;
}

bool SelectTool::reattach(Project* project, Machine* machine, GState* target, bool connectionView)
{
    GTransition* g = m_grabbed;
    GTransition* e = m_editCopy;
    // Which of the target's lists is searched depends on which end was dragged.
    const bool start = m_handle == SelectHandle::Start;
    // Another transition just like the edited one already there.
    auto taken = [&](const QList<GTransition*>& list, bool byEventOnly) {
        for (const GTransition* t : list) {
            // The grabbed transition itself, deleted ones and any mid-drag are never counted as
            // duplicates.
            if (t == g || t->deleted || t->dragged)
                continue;
            // By event only: any other transition leaving the new start with the same input is a
            // duplicate, whatever its end.
            if (byEventOnly) {
                if (inputOf(t, machine) == inputOf(g, machine))
                    return true;
                continue;
            }
            // Otherwise a duplicate has the same ends the edit would give and the same input and
            // output.
            const bool sameEnds = start ? (t->start == target && t->end == e->end)
                                        : (t->start == e->start && t->end == target);
            if (sameEnds && inputOf(t, machine) == inputOf(e, machine) &&
                outputOf(t, machine) == outputOf(e, machine))
                return true;
        }
        return false;
    };

    // In the state view only a moved start can be refused; a moved end is never refused here.
    if (!connectionView) {
        if (start && taken(target->outgoing, true)) {
            emit message(eventTakenText(), 3000);
            return false;
        }
    } else {
        if (taken(start ? target->outgoing : target->incoming, false)) {
            emit message(connectionTakenText(), 3000);
            return false;
        }
        // A connection leaves a task by one of its signals and enters one by
        // one of its slots.
        const int index = machine->states.indexOf(target);
        const Machine* task = project ? project->machineAt(index) : nullptr;
        const InterfaceManager* iface = task ? task->interface : nullptr;
        const QStringList names =
            iface ? functionNames(start ? iface->users : iface->providers) : QStringList();
        // A moved start needs the edit's output among the names in the task's users list, a moved
        // end its input among the providers. Without a task or interface the list is empty and the
        // move is refused.
        const QString wanted = start ? outputOf(e, machine) : inputOf(e, machine);
        if (!names.contains(wanted)) {
            emit message(start ? noSignalText() : noSlotText(), 3000);
            return false;
        }
    }

    // The real transition moves between the states' lists, while the copy takes the new end;
    // release then copies the copy over the real transition.
    if (start) {
        if (GState* old = g->startState()) {
            old->outgoing.removeAll(g);
            e->start = nullptr;
        }
        target->outgoing.append(g);
        e->start = target;
    } else {
        if (GState* old = g->endState()) {
            old->removeIncoming(g);
            e->end = nullptr;
        }
        e->end = target;
        target->incoming.append(g);
    }
    machine->adoptTransition(g);
    return true;
}

void SelectTool::dropEdit()
{
    if (m_grabbed)
        m_grabbed->dragged = false;
    delete m_editCopy;
    m_editCopy = nullptr;
}

void SelectTool::escape(bool dragging)
{
    // Copies are dropped only while a drag is under way; the group ends in every case.
    if (dragging) {
        m_rubberBand = false;
        if (m_editCopy) {
            dropEdit();
        } else if (m_arrowCopy) {
            if (m_arrow)
                m_arrow->dragged = false;
            delete m_arrowCopy;
            m_arrowCopy = nullptr;
            m_arrow = nullptr;
        }
    }
    m_group = false;
}

void SelectTool::reset()
{
    // The pointers are forgotten without touching their objects; only the tool's own copies are
    // deleted.
    m_pressedState = nullptr;
    m_grabbed = nullptr;
    m_handle = SelectHandle::None;
    delete m_editCopy;
    m_editCopy = nullptr;
    delete m_arrowCopy;
    m_arrowCopy = nullptr;
    m_arrow = nullptr;
    m_rubberBand = false;
    m_pressOnSelected = false;
    m_group = false;
    m_leftWindow = false;
}

void SelectTool::changed(Project* project)
{
    // Without a project nothing is marked.
    if (project)
        project->markChanged();
}
