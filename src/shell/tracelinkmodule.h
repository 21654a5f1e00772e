#pragma once

#include "shell/partsmodule.h"
#include "trace/tracelinkparts.h"

// The module of the trace's links to a board (and Qt SerialPort and Qt Network under them),
// opened when a trace is configured or started, the board settings list the serial ports or
// a debug session opens its trace port.
class TraceLinkModule : public ModuleParts<TraceLinkParts>
{
public:
    // Without a path the module is looked for beside the program.
    explicit TraceLinkModule(const QString& path = QString());

    // The module's file name beside the program.
    static QString fileName();
};
