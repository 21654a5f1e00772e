#pragma once

// A real window on a copy of the code-view fixture with a board source list,
// for the source trees and the find pane. The debugger double reports a
// running session so the viewer's branch can be reached without a board.

#include "../analysis/readbacktest.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/debugger.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include "standins/sourceviewerstandin.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class RunningDebugger : public Debugger
{
public:
    using Debugger::Debugger;
    QString gdbState() const override { return QStringLiteral("stopped"); }
    bool startSession() override { return true; }
    void stopSession() override {}
    void configure() override {}
    void toggle() override {}
    bool sessionRunning() const override { return true; }
    void gdbLoad() override {}
    void gdbResume() override {}
    void gdbPause() override {}
    void gdbStepNext() override {}
    void gdbNextStruction() override {}
    void gdbStepInto() override {}
    void gdbStepOut() override {}
    void gdbReset() override {}
};

inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// The window, its control and its folder; box 0 becomes "Blinker"
// and box 1 "a/b", so the trees show "m0.c -Blinker" and "m1.c -a/b".
struct SourceFilesWindow
{
    std::unique_ptr<QTemporaryDir> dir = std::make_unique<QTemporaryDir>();
    std::unique_ptr<MainControl> control;
    std::unique_ptr<MainWindow> window;

    QString folder() const { return dir->path(); }

    // dummy: the source list's bytes; null for no list.
    MainWindow& open(const QByteArray& dummy, bool debugger = false)
    {
        readbacktest::copyCodeview(*dir, true);
        const QString file = folder() + QStringLiteral("/codeview.zarn");
        QFile::copy(readbacktest::dataPath(QStringLiteral("codeview/codeview.zarn")), file);
        if (!dummy.isNull()) {
            writeBytes(folder() + QStringLiteral("/.dummy"), dummy);
        }
        ServiceFactory services = shellTestServices();
        if (debugger) {
            services.debugger = [](QWidget* w, ServiceHost*) { return new RunningDebugger(w); };
        }
        control = std::make_unique<MainControl>(QStringLiteral("English"), services);
        window.reset(control->newWindow());
        window->fileOpenRecent(file);
        Project* project = window->project();
        project->zarnMachine->stateAt(0)->name = QStringLiteral("Blinker");
        project->zarnMachine->stateAt(1)->name = QStringLiteral("a/b");
        window->setViewKind(ViewKind::States);
        project->currentMachine = project->machineAt(0);
        project->changed = false;
        return *window;
    }

    SourceViewerStandIn* viewer() const
    {
        return qobject_cast<SourceViewerStandIn*>(window->viewSourceViewer());
    }
};
