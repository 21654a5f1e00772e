#pragma once

#include "model/gobject.h"
#include "model/transition.h"

class GState;
class State;

// The arrow that points at a machine's initial state; it starts at the
// machine's placeholder state.
class GITransition : public GObject, public Transition
{
public:
    GITransition();
    GITransition(State* start, GState* initial);
    GITransition(const GITransition&) = delete;
    ~GITransition() override;

    // Copies every field, the condition as a clone.
    GITransition& operator=(const GITransition& other);

    void move(double dx, double dy) override;
    // 11 start, 14 end, 0 none.
    int handleAt(double x, double y, double zoom) const;
    bool contains(double x, double y) const;
    QString toolTipText(Machine* machine, const DisplaySettings* options) override;
    QRect toolTipRect(const QPoint& point) override;

    double endx;
    double endy;
    bool dragged;
};
