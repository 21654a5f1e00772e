/*
 * Geometry of the initial-state arrow: a straight segment from (xpos, ypos) to (endx, endy). It
 * moves rigidly, reports which end is under the pointer, and hit-tests the segment. The
 * constructor places it left of the initial state's circle. Assignment copies the GObject and
 * Transition parts and the end point.
 */
#include "model/gitransition.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/transitioninfo.h"

#include <cmath>

GITransition::GITransition()
    : GObject(0.0, 0.0), Transition(nullptr, nullptr, nullptr), endx(0.0), endy(0.0), dragged(false)
{
}

GITransition::GITransition(State* start, GState* initial)
    : GObject(0.0, 0.0), Transition(start, initial, nullptr), endx(0.0), endy(0.0), dragged(false)
{
    // Without an initial state the arrow stays at the origin.
    if (!initial)
        return;
    // The end touches the circle's leftmost point: a state at (200, 100) with radius 40 gives an
    // end at (160, 100) and a start at (100, 100).
    endx = initial->xpos - initial->radius;
    endy = initial->ypos;
    xpos = endx - 60.0;
    ypos = endy;
}

GITransition::~GITransition() = default;

GITransition& GITransition::operator=(const GITransition& other)
{
    if (this == &other)
        return *this;
    GObject::operator=(other);
    Transition::operator=(other);
    endx = other.endx;
    endy = other.endy;
    dragged = other.dragged;
    return *this;
}

void GITransition::move(double dx, double dy)
{
    xpos += dx;
    ypos += dy;
    endx += dx;
    endy += dy;
}

int GITransition::handleAt(double x, double y, double zoom) const
{
    const int tolerance = handleTolerance(zoom);
    // The start is tested first, so where both ends are within tolerance, 11 wins.
    if (std::fabs(x - xpos) < tolerance && std::fabs(y - ypos) < tolerance)
        return 11;
    if (std::fabs(x - endx) < tolerance && std::fabs(y - endy) < tolerance)
        return 14;
    return 0;
}

bool GITransition::contains(double px, double py) const
{
    if (endx != xpos) {
        const bool between = (xpos < endx) ? (xpos < px && px < endx) : (endx < px && px < xpos);
        if (!between)
            return false;
        // Height of the line at px; a hit lies within 5 units of it vertically.
        const double lineY = ypos + (endy - ypos) / (endx - xpos) * (px - xpos);
        return std::fabs(py - lineY) < 5;
    }
    // A vertical arrow has no slope; it takes the same 5 units across the line
    // as the other arrows.
    const bool between = (ypos < endy) ? (ypos < py && py < endy) : (endy < py && py < ypos);
    return between && std::fabs(px - xpos) < 5;
}

QString GITransition::toolTipText(Machine*, const DisplaySettings*)
{
    return QString();
}

QRect GITransition::toolTipRect(const QPoint& point)
{
    return QRect(point.x() - 3, point.y() - 3, 6, 6);
}
