#pragma once

#include "model/gobject.h"
#include "model/transition.h"

#include <QPointF>
#include <QString>

class GState;
class TransitionInfoBin;

// A transition drawn as a cubic Bezier curve from its start point (xpos,
// ypos) through two control points to its end point. While `straight` is set
// the point setters keep the control points at thirds of the line.
class GTransition : public GObject, public Transition
{
public:
    GTransition();
    GTransition(GState* start, GState* end, TransitionInfo* info, double x, double y, double c1x,
                double c1y, double c2x, double c2y, double endx, double endy,
                const QString& description, bool straight);
    // Control points laid at thirds of the line from start to end.
    GTransition(GState* start, GState* end, TransitionInfoBin* info, double x, double y,
                double endx, double endy, const QString& description, bool straight);
    GTransition(const GTransition&) = delete;
    ~GTransition() override;

    // Copies every field, the condition as a clone.
    GTransition& operator=(const GTransition& other);

    GState* startState() const;
    GState* endState() const;

    void setStart(double x, double y);
    void setEnd(double x, double y);
    void setEndX(double x);
    void setEndY(double y);
    void move(double dx, double dy) override;
    void moveStart(double dx, double dy, bool keepThirds, bool first, bool second);
    void moveEnd(double dx, double dy, bool keepThirds, bool second, bool first);
    void moveControl1(double dx, double dy);
    void moveControl2(double dx, double dy);
    // 1 start, 2 first control point, 3 second control point, 4 end, 0 none.
    int handleAt(double x, double y, double zoom) const;
    void straighten();
    void bezierPoint(double t, double& x, double& y) const;
    bool contains(double x, double y) const;
    QString toolTipText(Machine* machine, const DisplaySettings* options) override;
    QRect toolTipRect(const QPoint& point) override;

    double c1x;
    double c1y;
    double c2x;
    double c2y;
    double endx;
    double endy;
    bool straight;
    QString description;
    bool dragged;

private:
    void layThirds();
};

// Half-side of a handle's hit square in canvas units at the given zoom.
int handleTolerance(double zoom);

// The point on the circle around (cx, cy) in the direction of (px, py),
// turned by angle degrees.
QPointF circleBorderPoint(double cx, double cy, int radius, double px, double py, double angle);

// The two control points of a self-loop that leaves the state at (px, py).
void selfLoopControlPoints(double cx, double cy, int radius, double px, double py, QPointF& c1,
                           QPointF& c2);

// Flags a transition deleted and unselected; it stays in both of its lists.
void markTransitionDeleted(GState* start, GTransition* transition);
