/*
 * Builds the provisional transition dragged out of a state and keeps its layout current. begin
 * creates it at the border of the pressed state, follow reshapes it toward the pointer on each
 * move and returns the area to repaint, and clear deletes it. The object owns the transition and
 * forgets the start state at the same time.
 */
#include "diagram/pendingtransition.h"

#include "diagram/pixels.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"

#include <QPointF>

#include <algorithm>

namespace {

// The control polygon of the transition as a box in model units.
void polygonBox(const GTransition* t, double& x1, double& y1, double& x2, double& y2)
{
    // Both control points are included, so a self-loop's curve is covered as well.
    x1 = std::min({t->xpos, t->endx, t->c1x, t->c2x});
    y1 = std::min({t->ypos, t->endy, t->c1y, t->c2y});
    x2 = std::max({t->xpos, t->endx, t->c1x, t->c2x});
    y2 = std::max({t->ypos, t->endy, t->c1y, t->c2y});
}

} // namespace

PendingTransition::~PendingTransition()
{
    clear();
}

bool PendingTransition::begin(Machine* machine, const QPoint& pixel, double zoom)
{
    clear();
    // The hit test takes pixels and zoom, while the geometry works in model units, hence the
    // division by zoom.
    GState* s = machine ? machine->stateAtPoint(pixel.x(), pixel.y(), zoom) : nullptr;
    if (!s)
        return false;
    const QPointF p =
        circleBorderPoint(s->xpos, s->ypos, s->radius, pixel.x() / zoom, pixel.y() / zoom, 0);
    m_start = s;
    // There is no end state yet, so start and end coincide at the border point until follow moves
    // the end.
    m_transition =
        new GTransition(s, nullptr, nullptr, p.x(), p.y(), p.x(), p.y(), QString(), true);
    return true;
}

QRect PendingTransition::follow(Machine* machine, const QPoint& pixel, double zoom)
{
    if (!machine || !m_transition || !m_start)
        return QRect();
    GTransition* t = m_transition;
    double bx1, by1, bx2, by2;
    // The box from before the change, so the repaint covers where the transition was as well as
    // where it now goes.
    polygonBox(t, bx1, by1, bx2, by2);

    const double mx = pixel.x() / zoom;
    const double my = pixel.y() / zoom;
    const GState* s = m_start;
    const GState* target = machine->stateAtPoint(pixel.x(), pixel.y(), zoom);
    if (!target) {
        const QPointF p = circleBorderPoint(s->xpos, s->ypos, s->radius, mx, my, 0);
        t->straight = true;
        t->setStart(p.x(), p.y());
        t->setEnd(mx, my);
    } else if (target == s) {
        const QPointF p = circleBorderPoint(s->xpos, s->ypos, s->radius, mx, my, 0);
        const QPointF e = circleBorderPoint(s->xpos, s->ypos, s->radius, mx, my, 40);
        QPointF c1;
        QPointF c2;
        selfLoopControlPoints(s->xpos, s->ypos, s->radius, mx, my, c1, c2);
        t->straight = false;
        t->setStart(p.x(), p.y());
        t->setEnd(e.x(), e.y());
        t->c1x = c1.x();
        t->c1y = c1.y();
        t->c2x = c2.x();
        t->c2y = c2.y();
    } else {
        const QPointF e = circleBorderPoint(target->xpos, target->ypos, target->radius, mx, my, 0);
        // The start aims at the target's centre, while the end tracks the pointer along the
        // target's border.
        const QPointF p =
            circleBorderPoint(s->xpos, s->ypos, s->radius, target->xpos, target->ypos, 0);
        t->straight = true;
        t->setStart(p.x(), p.y());
        t->setEnd(e.x(), e.y());
    }

    double x1, y1, x2, y2;
    polygonBox(t, x1, y1, x2, y2);
    // The old and new boxes are joined and widened, by 15 before and 30 after, in model units. For
    // x from 100 to 200 at zoom 2, the repaint spans pixels 170 to 460.
    x1 = std::min(x1, bx1) - 15;
    y1 = std::min(y1, by1) - 15;
    x2 = std::max(x2, bx2) + 30;
    y2 = std::max(y2, by2) + 30;
    return QRect(QPoint(truncToInt(x1 * zoom), truncToInt(y1 * zoom)),
                 QPoint(truncToInt(x2 * zoom), truncToInt(y2 * zoom)));
}

void PendingTransition::clear()
{
    // Deleting null does nothing, so clear may run repeatedly, as begin and the destructor both
    // call it.
    delete m_transition;
    m_transition = nullptr;
    m_start = nullptr;
}
