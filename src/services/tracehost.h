#pragma once

#include <QString>

#include <functional>

class Project;
class QTreeWidget;
class QWidget;
class Selection;
struct SerialSettings;

// What the live task displays need of their main window: the view, the
// project and its canvas selection, the trace log view of the "xprintf"
// dock, its watch tree, and the serial port settings. Message boxes go
// through the model's message seam, dialogs through DialogRunner.
class TraceHost
{
public:
    virtual ~TraceHost();

    // The canvas shows one task's states (not the connection view).
    virtual bool traceStateViewShown() const = 0;
    virtual Project* traceProject() const = 0;
    virtual Selection* traceSelection() const = 0;
    // Schedules a repaint of the canvas; it never paints on the spot.
    virtual void traceRepaint() = 0;

    // The trace log view: plain lines, red error lines, bold green lines.
    virtual void traceLog(const QString& text) = 0;
    virtual void traceLogError(const QString& text) = 0;
    virtual void traceLogImportant(const QString& text) = 0;
    virtual void traceLogClear() = 0;
    virtual QTreeWidget* traceWatchTree() = 0;
    // Runs work when the window paints its next frame, so that what a
    // hundred decoding calls a second change is shown once a frame; at
    // once where there are no frames.
    virtual void traceAtFrame(std::function<void()> work) { work(); }
    // Runs a read of the board first in the next frame, so that what it
    // brings is shown in that frame; at once where there are no frames.
    virtual void traceReadAtFrame(std::function<void()> read) { read(); }

    // The port and rate the serial port dialog keeps (rc "serial" and "rate").
    virtual SerialSettings& traceSerialSettings() = 0;
    virtual QWidget* traceDialogParent() = 0;
};
