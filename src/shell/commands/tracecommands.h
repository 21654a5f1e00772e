#pragma once

#include "diagram/canvasmode.h"

#include <QMetaObject>
#include <QObject>

#include <functional>

class LiveDisplay;
class Project;
class QAction;
class QComboBox;
class QDockWidget;
class QProgressBar;
class TraceDisplay;
class TraceLogView;
struct SerialSettings;

// What the trace commands need of their window.
class TraceCommandHost
{
public:
    virtual ~TraceCommandHost();

    virtual Project* traceCommandProject() const = 0;
    virtual void traceCommandSetMode(CanvasMode mode) = 0;
    // A debug session holds canvas mode 5.
    virtual bool traceCommandDebugRunning() const = 0;
    // The debug session's display; null while there is none.
    virtual LiveDisplay* traceCommandDebugDisplay() const = 0;
    virtual SerialSettings& traceCommandSerial() = 0;
    virtual void traceCommandRepaint() = 0;
    virtual void traceCommandRefresh() = 0;
    // A session that ended by itself: the reason must outlive the trace
    // log's dock, which hides at that moment.
    virtual void traceCommandReport(const QString& text) = 0;
};

// The window's widgets the trace commands work on.
struct TraceCommandWidgets
{
    QAction* startTrace = nullptr;
    QProgressBar* progress = nullptr;
    QDockWidget* xprintfDock = nullptr;
    QDockWidget* disassemblyDock = nullptr;
    // The log and the selector are made at first use: asked for when needed.
    std::function<TraceLogView*()> traceLog;
    std::function<QComboBox*()> selector;
};

// The window's commands around a serial trace session: the project's trace
// switch, start and stop, the window's way back from a session however it
// ended, the trace progress bar and the task selector.
class TraceCommands : public QObject
{
    Q_OBJECT

public:
    TraceCommands(TraceCommandHost* host, TraceDisplay* display, const TraceCommandWidgets& widgets,
                  QObject* parent = nullptr);

    // Inverts the project's trace flag and marks the project changed.
    void enableDebug();
    // Starts or stops the serial trace session.
    void machineSimulate();
    // Runs the serial port dialog.
    void comportMenu();
    // Puts the window back from a session; the display's sessionEnded().
    void stopSimulateCommon();
    // The display's tick: the bar steps 22 a second.
    void onTimeout();
    // Fills the task selector and replays the shown task.
    void showSwitch();
    void hideSwitch();
    void machineChange(int index);
    // Ends a running session before the project goes.
    void endForProject();

private:
    void setLogColour(int red, int green, int blue);

    TraceCommandHost* m_host;
    TraceDisplay* m_display;
    TraceCommandWidgets m_widgets;
    QMetaObject::Connection m_selectorConnection;
};
