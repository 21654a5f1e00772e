#pragma once

#include "process/toolpaths.h"
#include "services/debughost.h"

class MainWindow;

// The window's side of a debug session: its project folder and settings, mode, docks and
// their lists, the trace log, the debug bar, the central page and the message seam.
class WindowDebugHost : public DebugHost
{
public:
    WindowDebugHost(MainWindow* window, const ToolPaths& tools);

    bool hasProject() const override;
    bool traceEnabled() const override;
    QString projectFolder() const override;
    Options& options() override;
    ToolPaths toolPaths() const override;
    bool debugSession() const override;
    void setDebugSession(bool running) override;
    void setDebugChecked(bool checked) override;
    QListWidget* disassemblyList() override;
    QListWidget* registerList() override;
    QListWidget* localList() override;
    QListWidget* breakpointList() override;
    QListWidget* watchList() override;
    void showDebugDocks(bool shown) override;
    void setTraceLogActive(bool active) override;
    void traceLogError(const QString& text) override;
    void setDebugProgress(int value) override;
    bool codeViewShown() const override;
    void showViewerPage(bool viewer) override;
    void showSwitch() override;
    void hideSwitch() override;
    void updateAll() override;
    void updateToolStatus() override;
    void sbMessage(const QString& text, int milliseconds) override;
    void warningMessage(const QString& text) override;
    LiveDisplay* liveDisplay() override;
    SourceViewer* sourceViewer() override;

private:
    MainWindow* m_window;
    ToolPaths m_tools;
};
