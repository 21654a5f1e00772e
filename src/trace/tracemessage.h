#pragma once

#include "trace/traceframe.h"

#include <QString>

// A trace frame read by its type: what the firmware reported. Built only from frames long
// enough for their type; a field the type does not carry stays 0 or empty.
class TraceMessage
{
public:
    enum class Kind
    {
        Event,      // 4: an event posted to a task
        State,      // 5: a task took a state
        Trace,      // 6: a traced value
        PriorEvent, // 7: an event posted with priority
        Timeout,    // 8: a task's timer tick report
        Error,      // 9: the board's error handler
        Assert,     // 10: the board's assertion hook
        Unknown     // any other type (the dumps among them)
    };

    enum class Read
    {
        Ok,
        Short // the frame is shorter than its type needs; nothing was read past it
    };

    // Reads the frame at the fixed positions of its type, never outside the payload.
    static Read fromFrame(const TraceFrame& frame, TraceMessage& message);

    // One line for logs: "5:1 2" (type:id value), "6:0 name=text", "8:3 10000" (the tick),
    // "9:file:line", "0:?" for a type the tool does not know.
    QString summary() const;

    Kind kind = Kind::Unknown;
    int type = -1;
    uint id = 0;
    uint value = 0;   // the event or the state
    quint32 tick = 0; // Timeout
    QString name;     // Trace: the value's name; Error, Assert: the file
    QString text;     // Trace: the value's text; Error, Assert: the line
};
