/*
 * Shape and hit-testing of a transition drawn as a cubic Bézier curve from (xpos, ypos) through
 * (c1x, c1y) and (c2x, c2y) to (endx, endy). A straight transition keeps its controls on the
 * chord's thirds, relaid by each setter and move; dragging a control makes the curve free.
 * straighten() rebuilds a self-loop from its state's circle and any other transition from the
 * thirds. The free helpers give points on a state's border, a loop's controls and the grab
 * tolerance shared with the initial arrow.
 */
#include "model/gtransition.h"

#include "model/gstate.h"
#include "model/transitioninfo.h"
#include "model/transitioninfobin.h"

#include <algorithm>
#include <cmath>

namespace {

// The constants of the drawing geometry; the stored layouts depend on them,
// so they are kept exactly (not replaced by a more precise pi).
constexpr double kPi = 3.1415926536;
// Radians that place a loop's first control before, and its second after, the direction from the
// state's centre.
constexpr double kLoopBefore = 0.2617993878; // 15 degrees
constexpr double kLoopAfter = 0.9599310886;  // 55 degrees

// True only strictly inside the span, whichever bound is larger; a value equal to a bound is
// outside.
bool strictlyBetween(double v, double a, double b)
{
    return (a < b) ? (a < v && v < b) : (b < v && v < a);
}

} // namespace

GTransition::GTransition()
    : GObject(0.0, 0.0), Transition(nullptr, nullptr, nullptr), c1x(0.0), c1y(0.0), c2x(0.0),
      c2y(0.0), endx(0.0), endy(0.0), straight(true), dragged(false)
{
}

GTransition::GTransition(GState* start, GState* end, TransitionInfo* info, double x, double y,
                         double c1x, double c1y, double c2x, double c2y, double endx, double endy,
                         const QString& description, bool straight)
    : GObject(x, y), Transition(start, end, info), c1x(c1x), c1y(c1y), c2x(c2x), c2y(c2y),
      endx(endx), endy(endy), straight(straight), description(description), dragged(false)
{
}

// Built from a binary-read condition with no control points; they are laid on the thirds whatever
// straight says.
GTransition::GTransition(GState* start, GState* end, TransitionInfoBin* info, double x, double y,
                         double endx, double endy, const QString& description, bool straight)
    : GObject(x, y), Transition(start, end, info), c1x(0.0), c1y(0.0), c2x(0.0), c2y(0.0),
      endx(endx), endy(endy), straight(straight), description(description), dragged(false)
{
    layThirds();
}

// The condition is freed by the Transition part.
GTransition::~GTransition() = default;

GTransition& GTransition::operator=(const GTransition& other)
{
    if (this == &other)
        return *this;
    // GObject's part brings the position and the selected and deleted flags.
    GObject::operator=(other);
    Transition::operator=(other);
    c1x = other.c1x;
    c1y = other.c1y;
    c2x = other.c2x;
    c2y = other.c2y;
    endx = other.endx;
    endy = other.endy;
    straight = other.straight;
    description = other.description;
    dragged = other.dragged;
    return *this;
}

// The casts hold because the constructors take start and end as GStates.
GState* GTransition::startState() const
{
    return static_cast<GState*>(start);
}

GState* GTransition::endState() const
{
    return static_cast<GState*>(end);
}

// Puts the controls at one and two thirds of the chord: start (0, 0) and end (60, 30) give (20,
// 10) and (40, 20).
void GTransition::layThirds()
{
    c1x = xpos + (endx - xpos) / 3.0;
    c1y = ypos + (endy - ypos) / 3.0;
    c2x = xpos + 2.0 * (endx - xpos) / 3.0;
    c2y = ypos + 2.0 * (endy - ypos) / 3.0;
}

void GTransition::setStart(double x, double y)
{
    xpos = x;
    ypos = y;
    if (straight)
        layThirds();
}

void GTransition::setEnd(double x, double y)
{
    endx = x;
    endy = y;
    if (straight)
        layThirds();
}

void GTransition::setEndX(double x)
{
    endx = x;
    if (straight)
        layThirds();
}

void GTransition::setEndY(double y)
{
    endy = y;
    if (straight)
        layThirds();
}

void GTransition::move(double dx, double dy)
{
    xpos += dx;
    ypos += dy;
    c1x += dx;
    c1y += dy;
    c2x += dx;
    c2y += dy;
    endx += dx;
    endy += dy;
    // Recomputed rather than moved: what is saved is then what a reopen,
    // which lays a straight transition's thirds afresh, gives.
    if (straight)
        layThirds();
}

// With first, c1 follows the start, and with second as well, c2 too. Otherwise keepThirds makes a
// straight transition relay its thirds from the new start. The straight flag is never changed.
void GTransition::moveStart(double dx, double dy, bool keepThirds, bool first, bool second)
{
    xpos += dx;
    ypos += dy;
    if (first) {
        c1x += dx;
        c1y += dy;
        if (second) {
            c2x += dx;
            c2y += dy;
        }
    } else if (straight && keepThirds) {
        layThirds();
    }
}

// Mirror of moveStart, with second naming the control next to the end and taken before first.
void GTransition::moveEnd(double dx, double dy, bool keepThirds, bool second, bool first)
{
    endx += dx;
    endy += dy;
    if (second) {
        c2x += dx;
        c2y += dy;
        if (first) {
            c1x += dx;
            c1y += dy;
        }
    } else if (straight && keepThirds) {
        layThirds();
    }
}

// Dragging either control makes the curve free, so later end moves no longer relay its thirds.
void GTransition::moveControl1(double dx, double dy)
{
    c1x += dx;
    c1y += dy;
    straight = false;
}

void GTransition::moveControl2(double dx, double dy)
{
    c2x += dx;
    c2y += dy;
    straight = false;
}

// Start, first control, second control and end are tested in that order; the first hit wins where
// grab boxes overlap.
int GTransition::handleAt(double x, double y, double zoom) const
{
    const int tolerance = handleTolerance(zoom);
    auto hit = [&](double hx, double hy) {
        return std::fabs(x - hx) < tolerance && std::fabs(y - hy) < tolerance;
    };
    if (hit(xpos, ypos))
        return 1;
    if (hit(c1x, c1y))
        return 2;
    if (hit(c2x, c2y))
        return 3;
    if (hit(endx, endy))
        return 4;
    return 0;
}

void GTransition::straighten()
{
    GState* state = startState();
    // A self-loop's end goes 40 degrees round the circle from the direction of its start, and its
    // controls reach radius + 80 from the centre.
    if (state && end == start) {
        const QPointF e =
            circleBorderPoint(state->xpos, state->ypos, state->radius, xpos, ypos, 40.0);
        endx = e.x();
        endy = e.y();
        QPointF c1;
        QPointF c2;
        selfLoopControlPoints(state->xpos, state->ypos, state->radius, xpos, ypos, c1, c2);
        c1x = c1.x();
        c1y = c1.y();
        c2x = c2.x();
        c2y = c2.y();
        // A loop is never straight: the thirds of its chord would flatten
        // it at the next move of one of its ends.
        straight = false;
    } else {
        layThirds();
        straight = true;
    }
}

void GTransition::bezierPoint(double t, double& x, double& y) const
{
    // Cubic Bernstein weights: t = 0 gives the start, t = 1 the end, and t = 0.5 weights the four
    // points 1/8, 3/8, 3/8, 1/8.
    const double u = 1.0 - t;
    const double b0 = u * u * u;
    const double b1 = 3.0 * t * u * u;
    const double b2 = 3.0 * t * t * u;
    const double b3 = t * t * t;
    x = b0 * xpos + b1 * c1x + b2 * c2x + b3 * endx;
    y = b0 * ypos + b1 * c1y + b2 * c2y + b3 * endy;
}

bool GTransition::contains(double px, double py) const
{
    // A nearly vertical straight curve has no usable slope for the sampled
    // test below.
    const double ylo = std::min(ypos, endy);
    const double yhi = std::max(ypos, endy);
    if (std::fabs(xpos - endx) < 2 && std::fabs(xpos - c1x) < 2 && std::fabs(xpos - c2x) < 2 &&
        ylo < c1y && c1y < yhi && ylo < c2y && c2y < yhi && ylo < py && py < yhi &&
        std::fabs(xpos - px) < 2)
        return true;

    double x0 = 0.0;
    double y0 = 0.0;
    bezierPoint(0.0, x0, y0);
    double t = 0.0;
    // Samples the curve at t = 0, 0.1, … up to about 1 and tests each of the ten chords.
    for (int i = 0; i < 10; ++i) {
        t += 0.1;
        double x1 = 0.0;
        double y1 = 0.0;
        bezierPoint(t, x1, y1);
        const double dx = x1 - x0;
        // A near-vertical chord hits within 5 units in x while py lies between its ends.
        if (std::fabs(dx) < 0.01) {
            if (std::fabs(px - x0) < 5 && strictlyBetween(py, y0, y1))
                return true;
        } else {
            const double slope = (y1 - y0) / dx;
            if (strictlyBetween(px, x0, x1)) {
                // Otherwise a point above or below the chord's span hits within 6 units
                // vertically, or within 4 horizontally, which catches steep chords.
                if (std::fabs(py - (y0 + slope * (px - x0))) < 6)
                    return true;
                if (slope != 0.0 && std::fabs(px - (x0 + (py - y0) / slope)) < 4)
                    return true;
            }
        }
        x0 = x1;
        y0 = y1;
    }
    return false;
}

QString GTransition::toolTipText(Machine* machine, const DisplaySettings* options)
{
    // A transition may lack a condition (a scratch copy, a half-read file):
    // it then shows as empty texts instead of crashing.
    if (machine && options) {
        const QString label = info ? info->label(machine, options) : QString();
        const QString out = info ? info->outputText(machine, options) : QString();
        const QString separator = info ? info->separator(options) : QStringLiteral("/");
        QString text;
        // Label "a", output "x" and separator "/" give "a/x"; an empty output gives "a"; an empty
        // label gives "x", with no separator.
        if (!label.isEmpty() && !out.isEmpty())
            text = label + separator + out;
        else if (out.isEmpty())
            text = label;
        else
            text = out;
        if (!description.isEmpty())
            text += QLatin1Char('\n') + description;
        return text;
    }
    // Without a machine or options the raw texts are joined by "/", even when both are empty.
    const QString in = info ? info->inputText(nullptr, nullptr) : QString();
    const QString out = info ? info->outputText(nullptr, nullptr) : QString();
    return in + QLatin1Char('/') + out;
}

QRect GTransition::toolTipRect(const QPoint& point)
{
    return QRect(point.x() - 3, point.y() - 3, 6, 6);
}

// Grab half-width in canvas units, shrinking as zoom grows: zoom 1 gives 5, zoom 2 gives 3, zoom
// 0.5 gives 9.
int handleTolerance(double zoom)
{
    return int(4.0 / zoom) + 1;
}

// Point on the circle around (cx, cy) in the direction of (px, py), turned by angle degrees.
QPointF circleBorderPoint(double cx, double cy, int radius, double px, double py, double angle)
{
    // A point at the centre is moved one unit down so it has a direction.
    if (px == cx && py == cy)
        py += 1.0;
    // A vertical direction divides by a tiny step, not zero, giving an angle near ±90 degrees.
    const double slope = (px == cx) ? (py - cy) / 0.000001 : (py - cy) / (px - cx);
    const double a = std::atan(slope) + angle * kPi / 180.0;
    double ox = radius * std::cos(a);
    double oy = radius * std::sin(a);
    // atan covers only half the circle, so a point left of the centre flips the offset: centre (0,
    // 0), radius 40, point (-10, 0) and angle 0 give (-40, 0).
    if (cx > px) {
        ox = -ox;
        oy = -oy;
    }
    return QPointF(cx + ox, cy + oy);
}

// Both controls lie radius + 80 from the centre, 120 units for radius 40; the first is turned 15
// degrees back from the direction of (px, py), the second 55 degrees on.
void selfLoopControlPoints(double cx, double cy, int radius, double px, double py, QPointF& c1,
                           QPointF& c2)
{
    if (px == cx && py == cy)
        py += 1.0;
    const double slope = (px == cx) ? (py - cy) / 0.000001 : (py - cy) / (px - cx);
    double a = std::atan(slope);
    // Adding pi extends atan's half range to the full circle for points left of the centre.
    if (cx > px)
        a += kPi;
    const double d = radius + 80.0;
    c1 = QPointF(cx + d * std::cos(a - kLoopBefore), cy + d * std::sin(a - kLoopBefore));
    c2 = QPointF(cx + d * std::cos(a + kLoopAfter), cy + d * std::sin(a + kLoopAfter));
}

// Only flags the transition: it stays in its lists, and traversals skip it by the flag.
void markTransitionDeleted(GState*, GTransition* transition)
{
    if (!transition)
        return;
    transition->selected = false;
    transition->deleted = true;
}
