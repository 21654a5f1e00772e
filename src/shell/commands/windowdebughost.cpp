/*
 * Answers each debug-session request by reaching into the MainWindow it was built with: its
 * project, mode, docks, actions, central stack and trace commands. Apart from the window pointer,
 * the host keeps only a copy of the tool paths taken at construction. Starting or ending a session
 * switches the canvas mode and repaints. The trace log is cleared and turned white when it goes
 * active, and greyed when it goes idle.
 */
#include "shell/commands/windowdebughost.h"

#include "diagram/canvasmode.h"
#include "firmware/boardproject.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/commands/tracecommands.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"

#include <QAction>
#include <QDockWidget>
#include <QProgressBar>
#include <QStackedWidget>

namespace {

// Sets both the Window and Base roles across all colour groups, so the background changes whether
// or not the log has focus or is enabled; a null log is skipped.
void paintLog(TraceLogView* log, const QColor& colour)
{
    if (!log)
        return;
    QPalette palette = log->palette();
    palette.setColor(QPalette::All, QPalette::Window, colour);
    palette.setColor(QPalette::All, QPalette::Base, colour);
    log->setPalette(palette);
}

} // namespace

WindowDebugHost::WindowDebugHost(MainWindow* window, const ToolPaths& tools)
    : m_window(window), m_tools(tools)
{
}

bool WindowDebugHost::hasProject() const
{
    return m_window->project() != nullptr;
}

bool WindowDebugHost::traceEnabled() const
{
    // Tracing needs a project whose debug flag is set; without a project this is false.
    return m_window->project() && m_window->project()->debug;
}

QString WindowDebugHost::projectFolder() const
{
    return BoardProject::folderOf(m_window->project());
}

Options& WindowDebugHost::options()
{
    return m_window->options();
}

ToolPaths WindowDebugHost::toolPaths() const
{
    // Returns the copy made at construction, so it does not follow later changes to the window's
    // paths.
    return m_tools;
}

bool WindowDebugHost::debugSession() const
{
    // True only while the window reports both a debug run and a running session.
    return m_window->debugRunning() && m_window->sessionRunning();
}

void WindowDebugHost::setDebugSession(bool running)
{
    // A running session puts the canvas in Session mode, and ending one returns it to Select; the
    // repaint shows the new mode at once.
    m_window->setMode(running ? CanvasMode::Session : CanvasMode::Select);
    m_window->repaintViewport();
}

void WindowDebugHost::setDebugChecked(bool checked)
{
    if (m_window->actions() && m_window->actions()->debugAct)
        m_window->actions()->debugAct->setChecked(checked);
}

QListWidget* WindowDebugHost::disassemblyList()
{
    return m_window->docks()->disassemblyList();
}

QListWidget* WindowDebugHost::registerList()
{
    return m_window->docks()->registerList();
}

QListWidget* WindowDebugHost::localList()
{
    return m_window->docks()->localList();
}

QListWidget* WindowDebugHost::breakpointList()
{
    return m_window->docks() ? m_window->docks()->breakpointList() : nullptr;
}

QListWidget* WindowDebugHost::watchList()
{
    return m_window->docks() ? m_window->docks()->watchList() : nullptr;
}

void WindowDebugHost::showDebugDocks(bool shown)
{
    MainDocks* docks = m_window->docks();
    docks->xprintfDock->setVisible(shown);
    docks->disassemblyDock->setVisible(shown);
    if (shown)
        docks->xprintfDock->raise();
}

void WindowDebugHost::setTraceLogActive(bool active)
{
    TraceLogView* log = m_window->docks()->traceLog();
    // Only an activated log is cleared, so text from the last run stays readable while the log is
    // greyed out.
    if (active && log)
        log->clear();
    paintLog(log, active ? QColor(255, 255, 255) : QColor(220, 220, 220));
}

void WindowDebugHost::traceLogError(const QString& text)
{
    if (TraceLogView* log = m_window->docks()->traceLog())
        log->logError(text);
}

void WindowDebugHost::setDebugProgress(int value)
{
    if (m_window->actions() && m_window->actions()->debugProgress)
        m_window->actions()->debugProgress->setValue(value);
}

bool WindowDebugHost::codeViewShown() const
{
    return m_window->codeViewShown();
}

void WindowDebugHost::showViewerPage(bool viewer)
{
    // Page index 2 when viewer is true, 0 otherwise; leaving the viewer also marks the code view
    // hidden, and the code-view action is unchecked either way.
    m_window->centralStack()->setCurrentIndex(viewer ? 2 : 0);
    if (!viewer)
        m_window->setCodeViewShown(false);
    if (m_window->actions() && m_window->actions()->codeViewAct)
        m_window->actions()->codeViewAct->setChecked(false);
}

void WindowDebugHost::showSwitch()
{
    if (TraceCommands* commands = m_window->traceCommands())
        commands->showSwitch();
}

void WindowDebugHost::hideSwitch()
{
    if (TraceCommands* commands = m_window->traceCommands())
        commands->hideSwitch();
}

void WindowDebugHost::updateAll()
{
    m_window->updateAll();
}

void WindowDebugHost::updateToolStatus()
{
    m_window->updateToolStatus();
}

void WindowDebugHost::sbMessage(const QString& text, int milliseconds)
{
    m_window->sbMessage(text, milliseconds);
}

// The global warningMessage is named with "::" because the unqualified name would resolve to this
// member and call itself.
void WindowDebugHost::warningMessage(const QString& text)
{
    ::warningMessage(text);
}

LiveDisplay* WindowDebugHost::liveDisplay()
{
    return m_window->traceCommandDebugDisplay();
}

SourceViewer* WindowDebugHost::sourceViewer()
{
    return m_window->sourceViewer();
}
