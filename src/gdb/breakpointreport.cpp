/*
 * Holds GDB's answer about a breakpoint on top of the request it answers. takeRequest replaces the
 * request part and clears GDB's fields, and text() extends the request's text with those fields.
 */
#include "gdb/breakpointreport.h"

BreakpointReport::BreakpointReport() : BreakpointRequest(0) {}

void BreakpointReport::takeRequest(const BreakpointRequest& request)
{
    // Assigns only the BreakpointRequest part, leaving the report's own fields to the resets
    // below.
    static_cast<BreakpointRequest&>(*this) = request;
    number = BreakpointNumber();
    multiple = false;
    correctedLineNumber = 0;
    hitCount = 0;
}

QString BreakpointReport::text() const
{
    QString out = BreakpointRequest::text() + QStringLiteral(" Number: ") + number.text();
    if (pending)
        out += QStringLiteral(" [pending]");
    if (!functionName.isEmpty())
        out += QStringLiteral(" Function: ") + functionName;
    if (multiple)
        out += QStringLiteral(" Multiple: 1");
    if (correctedLineNumber != 0)
        out += QStringLiteral(" CorrectedLineNumber: ") + QString::number(correctedLineNumber);
    out += QStringLiteral(" Hit: ") + QString::number(hitCount) + QStringLiteral(" times ");
    return out;
}
