#pragma once

// What a left press on the canvas does. The values are the ones the window
// and its tests have always used for the modes.
enum class CanvasMode
{
    Select = 0,
    Pan = 1,
    // A new state in the state view, a new task box in the connection view.
    NewNode = 2,
    // A new transition in the state view, a new connection in the connection view.
    NewEdge = 3,
    Zoom = 4,
    // A trace or debug session runs: the canvas shows, nothing is edited.
    Session = 5,
};

// The one answer to "does a trace or debug session run?".
constexpr bool sessionRunning(CanvasMode mode)
{
    return mode == CanvasMode::Session;
}
