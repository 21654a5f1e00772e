#pragma once

#include "diagram/canvasmode.h"
#include "diagram/viewkind.h"

#include <QString>

// What the refresh of a main window reads: the view, the canvas mode, the
// sessions and the project's counts. The window fills it from its fields
// before each refresh; nothing in it refers to a live object.
struct WindowState
{
    bool projectOpen = false;
    ViewKind viewKind = ViewKind::Connections;
    CanvasMode canvasMode = CanvasMode::Select;
    bool debugRunning = false;
    bool codeViewShown = false;
    // Selected states (task boxes) and transitions (connections).
    int selectedStates = 0;
    int selectedTransitions = 0;
    bool undoAvailable = false;
    bool projectTrace = false;
    // The shown task's source failed to read back into the model.
    bool taskDirty = false;
    // The task of the box a connection-view command acts on failed to read back.
    bool boxTaskDirty = false;
    // The debugger's run state, "running" or "stopped"; read only during a
    // debug session in the state view.
    QString gdbState;
};
