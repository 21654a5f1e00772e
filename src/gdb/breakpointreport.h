#pragma once

#include "gdb/breakpointnumber.h"
#include "gdb/breakpointrequest.h"

// A breakpoint as the debugger answered it: what was asked for and what GDB made of it.
class BreakpointReport : public BreakpointRequest
{
public:
    BreakpointReport();

    BreakpointNumber number;
    bool pending = true;
    int hitCount = 0;
    bool multiple = false;
    int correctedLineNumber = 0;

    // Takes every field of `request` and forgets what GDB said; `pending` stays.
    void takeRequest(const BreakpointRequest& request);
    QString text() const;
};
