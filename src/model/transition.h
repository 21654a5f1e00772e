#pragma once

class State;
class TransitionInfo;

// The logical part of a transition: its two ends and its condition. The
// condition is owned; copies carry a clone of it.
class Transition
{
public:
    Transition(State* start = nullptr, State* end = nullptr, TransitionInfo* info = nullptr);
    Transition(const Transition& other);
    Transition& operator=(const Transition& other);
    ~Transition();

    State* start;
    State* end;
    TransitionInfo* info;
};
