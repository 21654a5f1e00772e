#pragma once

#include <QPoint>
#include <QRect>

class GState;
class GTransition;
class Machine;

// The transition or connection that the canvas draws while it is dragged
// out of a state in the new-transition mode. It belongs to no list of the
// machine; the editing companion builds the real one from its geometry.
class PendingTransition
{
public:
    PendingTransition() = default;
    PendingTransition(const PendingTransition&) = delete;
    PendingTransition& operator=(const PendingTransition&) = delete;
    ~PendingTransition();

    // Starts at the state under the pointer (pixels); false, with nothing
    // pending, when there is none. A leftover is dropped first.
    bool begin(Machine* machine, const QPoint& pixel, double zoom);
    // Lays the transition out towards the pointer: loose, as a self-loop over
    // its own state, or straight to another state. Returns the pixels to
    // repaint.
    QRect follow(Machine* machine, const QPoint& pixel, double zoom);
    void clear();

    bool isPending() const { return m_transition; }
    GState* startState() const { return m_start; }
    GTransition* transition() const { return m_transition; }

private:
    GState* m_start = nullptr;
    GTransition* m_transition = nullptr;
};
