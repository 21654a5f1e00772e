#pragma once

#include "gdb/majorminornumber.h"

// The number GDB gives a breakpoint, carried by a report.
class BreakpointNumber : public MajorMinorNumber<BreakpointNumber>
{
public:
    using MajorMinorNumber::MajorMinorNumber;
    static constexpr const char* where = "BreakpointNumber";
};
