/*
 * Test doubles for the window's side of a debug session. RecordingDebugHost answers the DebugHost
 * queries from public fields a test sets, hands out its own list widgets and live display, and
 * records each stateless call as text or a count. Calls that switch the session and the switch
 * widget go into one list, calls, so their order can be checked. RecordingLiveDisplay counts
 * resets, ends and feeds and keeps every byte it was fed.
 */
#pragma once

#include "files/options.h"
#include "services/debughost.h"
#include "services/livedisplay.h"

#include <QListWidget>
#include <QStringList>

// A live display that keeps what it was fed.
class RecordingLiveDisplay : public LiveDisplay
{
public:
    using LiveDisplay::LiveDisplay;

    void resetTaskMemory() override { ++resets; }
    void taskInit(int, bool) override {}
    void endSession() override { ++ends; }
    void onDataRx(const QByteArray& bytes) override
    {
        // Bytes are appended in arrival order, so received holds the whole stream and feeds the
        // number of chunks.
        ++feeds;
        received += bytes;
    }

    int resets = 0;
    int ends = 0;
    int feeds = 0;
    QByteArray received;
};

// A debug host that keeps the window's side of a session in plain fields and records the
// calls that have no state, so a test reads what a window would show.
class RecordingDebugHost : public DebugHost
{
public:
    bool hasProject() const override { return project; }
    bool traceEnabled() const override { return trace; }
    QString projectFolder() const override { return folder; }
    Options& options() override { return settings; }
    ToolPaths toolPaths() const override { return tools; }

    bool debugSession() const override { return session; }
    void setDebugSession(bool running) override
    {
        session = running;
        // Logged as "mode 5" or "mode 0" in the same list as showSwitch and hideSwitch, so a test
        // sees which came first.
        calls << (running ? QStringLiteral("mode 5") : QStringLiteral("mode 0"));
    }
    void setDebugChecked(bool on) override { checked = on; }

    QListWidget* disassemblyList() override { return &disassembly; }
    QListWidget* registerList() override { return &registers; }
    QListWidget* localList() override { return &locals; }
    QListWidget* breakpointList() override { return &breakpoints; }
    QListWidget* watchList() override { return &watches; }
    void showDebugDocks(bool shown) override { docksShown = shown; }
    void setTraceLogActive(bool active) override { traceLogActive = active; }
    void traceLogError(const QString& text) override { traceErrors << text; }
    void setDebugProgress(int value) override { progress = value; }

    bool codeViewShown() const override { return codeView; }
    void showViewerPage(bool viewer) override
    {
        // Page 2 is the viewer and 0 the other page. Leaving the viewer also hides the code view;
        // showing it leaves codeView as it was.
        page = viewer ? 2 : 0;
        if (!viewer)
            codeView = false;
    }

    void showSwitch() override { calls << QStringLiteral("showSwitch"); }
    void hideSwitch() override { calls << QStringLiteral("hideSwitch"); }
    void updateAll() override { ++updates; }
    void updateToolStatus() override { ++toolUpdates; }
    void sbMessage(const QString& text, int) override { statusTexts << text; }
    void warningMessage(const QString& text) override { warnings << text; }

    LiveDisplay* liveDisplay() override { return &display; }
    // Null until a test gives it a viewer.
    SourceViewer* sourceViewer() override { return viewer; }

    bool project = true;
    bool trace = true;
    QString folder;
    Options settings;
    // The system's tools, as a window without a tools folder of its own finds them.
    ToolPaths tools{QString(), qEnvironmentVariable("PATH")};
    bool session = false;
    bool checked = false;
    QListWidget disassembly;
    QListWidget registers;
    QListWidget locals;
    QListWidget breakpoints;
    QListWidget watches;
    bool docksShown = false;
    bool traceLogActive = false;
    QStringList traceErrors;
    // -1 until the host is first given a progress value.
    int progress = -1;
    bool codeView = false;
    int page = 0;
    QStringList calls;
    int updates = 0;
    int toolUpdates = 0;
    QStringList statusTexts;
    QStringList warnings;
    RecordingLiveDisplay display;
    SourceViewer* viewer = nullptr;
};
