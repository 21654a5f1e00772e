#pragma once

#include "process/toolpaths.h"

#include <QString>

class LiveDisplay;
class Options;
class QListWidget;
class SourceViewer;

// What a debug session needs of its main window, and nothing more: the window or a test
// double implements it.
class DebugHost
{
public:
    virtual ~DebugHost();

    virtual bool hasProject() const = 0;
    // The project asks the generated code to send its trace frames.
    virtual bool traceEnabled() const = 0;
    // The folder of the project's STM32CubeMX project; empty while it has none.
    virtual QString projectFolder() const = 0;
    // The window's settings record: the J-Link settings live there.
    virtual Options& options() = 0;
    virtual ToolPaths toolPaths() const = 0;

    // True while a debug session holds the canvas (mode 5 and the session flag).
    virtual bool debugSession() const = 0;
    // On: mode 5 and the session flag; off: mode 0, the flag cleared, the canvas repainted.
    // Never called while a trace session holds the canvas.
    virtual void setDebugSession(bool running) = 0;
    // The checked state of "Start Debug".
    virtual void setDebugChecked(bool checked) = 0;

    // The lists of the docks "Disassembly", "Register", "Local", "breakpoint" and "watch".
    virtual QListWidget* disassemblyList() = 0;
    virtual QListWidget* registerList() = 0;
    virtual QListWidget* localList() = 0;
    virtual QListWidget* breakpointList() = 0;
    virtual QListWidget* watchList() = 0;
    // Shown: "xprintf" and "Disassembly" shown, "xprintf" raised; else both hidden.
    virtual void showDebugDocks(bool shown) = 0;
    // Active: the trace log emptied on white; else greyed.
    virtual void setTraceLogActive(bool active) = 0;
    // A red line in the trace log.
    virtual void traceLogError(const QString& text) = 0;
    virtual void setDebugProgress(int value) = 0;

    // The code view flag, and the central page: the viewer (page 2, the code view's action
    // unchecked, the flag kept) or the canvas (page 0, the flag cleared).
    virtual bool codeViewShown() const = 0;
    virtual void showViewerPage(bool viewer) = 0;

    // The task selector of a session, filled and connected, or disconnected.
    virtual void showSwitch() = 0;
    virtual void hideSwitch() = 0;
    virtual void updateAll() = 0;
    // Enables the debug tool bar for the run state.
    virtual void updateToolStatus() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    // A modal warning box, through the window's message seam.
    virtual void warningMessage(const QString& text) = 0;

    // The live task display that the trace port feeds; null when the window has none.
    virtual LiveDisplay* liveDisplay() = 0;
    // The window's source viewer, whose tables the replies keep.
    virtual SourceViewer* sourceViewer() = 0;
};
