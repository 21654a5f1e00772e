#pragma once

#include "gdb/mivalue.h"

#include <QVariant>

enum MiResultClass
{
    MiUnknown = 0,
    MiDone = 1,
    MiRunning = 2,
    MiConnected = 3,
    MiError = 4,
    MiExit = 5
};

// "done", "running", "connected", "error", "exit", else "unknown".
QByteArray miResultClassName(MiResultClass resultClass);

// One result record. The reply handling fills `cookie` from the command its token names.
class MiResponse
{
public:
    int token = -1;
    MiResultClass resultClass = MiUnknown;
    MiValue data;
    QVariant cookie;

    // The record as one line: token, "^", class, the results, a line feed.
    QByteArray text() const;
};
