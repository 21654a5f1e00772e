#pragma once

#include "gdb/miresponse.h"

// One line of GDB's machine-interface output split into its record. Reading is a pure function
// of the line: nothing is kept from one line to the next.
class MiRecord
{
public:
    enum Kind
    {
        None,         // an empty line or the prompt "(gdb) "
        Result,       // "^": token, class and results in `response`
        Async,        // "*", "+" or "=": `asyncClass` and `results`
        Stream,       // "~", "@" or "&": not read further
        Unrecognised, // any other type byte, a bare token, or a token beyond an int
    };

    Kind kind = None;
    // The record type byte; 0 when the line ends before it.
    char type = 0;
    MiResponse response;
    QByteArray asyncClass;
    // A tuple of the async record's results.
    MiValue results;

    // The line without its line end.
    static MiRecord read(const QByteArray& line);
};
