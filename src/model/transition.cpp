/*
 * Keeps a transition's two end states as plain pointers and owns its condition: copies clone it,
 * and the destructor frees it.
 */
#include "model/transition.h"

#include "model/transitioninfo.h"

Transition::Transition(State* start, State* end, TransitionInfo* info)
    : start(start), end(end), info(info)
{
}

Transition::Transition(const Transition& other)
    : start(other.start), end(other.end), info(other.info ? other.info->clone() : nullptr)
{
}

Transition& Transition::operator=(const Transition& other)
{
    if (this == &other)
        return *this;
    start = other.start;
    end = other.end;
    // Cloned before the old one is freed.
    TransitionInfo* copy = other.info ? other.info->clone() : nullptr;
    delete info;
    info = copy;
    return *this;
}

Transition::~Transition()
{
    delete info;
}
