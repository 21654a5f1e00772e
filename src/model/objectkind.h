#pragma once

// What a hit test on the canvas found; a right click keeps it beside the
// object as the context. The values are the ones the canvas and its tests
// have always used.
enum class ObjectKind
{
    None = 0,
    // A state, or a task box in the connection view.
    State = 1,
    // A transition, or a connection in the connection view.
    Transition = 2,
    // The arrow that points at the initial state.
    InitialArrow = 3,
};
