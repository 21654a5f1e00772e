#pragma once

#include "gdb/majorminornumber.h"

// The number of one entry of a breakpoint's location list.
class BreakpointEntryNumber : public MajorMinorNumber<BreakpointEntryNumber>
{
public:
    using MajorMinorNumber::MajorMinorNumber;
    static constexpr const char* where = "BreakpointEntryNumber";
};
