#pragma once

// The part of a selected transition, or of the initial-state arrow, that a
// left press grabbed. The values are the ones the model's hit tests return.
enum class SelectHandle
{
    // No handle: the press selects, or drags states or a rubber band.
    None = 0,
    Start = 1,
    Control1 = 2,
    Control2 = 3,
    End = 4,
    // The initial-state arrow's loose start and its end at the state.
    ArrowStart = 11,
    ArrowEnd = 14,
};

// A handle of a transition, as opposed to one of the initial-state arrow.
constexpr bool transitionHandle(SelectHandle handle)
{
    return handle >= SelectHandle::Start && handle <= SelectHandle::End;
}
