#pragma once

#include "gdb/breakpointnumber.h"
#include "gdb/breakpointspec.h"

// A breakpoint as the debugger answered it: its specification and what GDB made of it.
class BreakpointReport : public BreakpointSpec
{
public:
    BreakpointReport();

    BreakpointNumber number;
    bool pending = true;
    int hitCount = 0;
    bool multiple = false;
    int correctedLineNumber = 0;

    // Takes every field of `spec` and forgets what GDB said; `pending` stays.
    void takeSpec(const BreakpointSpec& spec);
    QString text() const;
};
