#include "shell/programservices.h"

#include "debug/gdbmanager.h"
#include "editor/configmanager.h"
#include "files/filedialogs.h"
#include "firmware/stm32commands.h"
#include "livetrace/simulator.h"
#include "livetrace/simulatordata.h"
#include "services/codeviewparts.h"
#include "shell/codeviewmodule.h"
#include "shell/commands/windowboardhost.h"
#include "shell/commands/windowdebughost.h"
#include "shell/frame/mainwindow.h"
#include "shell/missingcodeeditor.h"
#include "shell/missingsourceviewer.h"
#include "shell/seams/qtfiledialogs.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

// Without given tools, the program's own are looked for when a window is made: the
// program's folder is known only once the application object exists. Every service is
// the subsystem's own class; those that work through a main window's hosts are made for
// a main window only, and another parent gets none. The code editor and the source viewer
// come from the code view's parts; without them, stand-ins say why.
ServiceFactory programServices(const std::optional<ToolPaths>& tools,
                               const CodeViewSource& codeView)
{
    ServiceFactory factory;
    factory.codeEditor = [codeView](QWidget* window) -> CodeEditor* {
        QString reason;
        if (const CodeViewParts* parts = codeView(&reason))
            return parts->codeEditor(window);
        return new MissingCodeEditor(window, reason);
    };
    factory.fileDialogs = [](QWidget* window) -> std::unique_ptr<FileDialogs> {
        return std::make_unique<QtFileDialogs>(window);
    };
    factory.openDesktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    factory.traceDisplay = [](QWidget* window, ServiceHost*,
                              TraceHost* traceHost) -> TraceDisplay* {
        return new Simulator(window, traceHost);
    };
    factory.liveDisplay = [](QWidget* window, TraceHost* traceHost) -> LiveDisplay* {
        return new SimulatorData(window, traceHost);
    };
    factory.boardCommands = [tools](QWidget* window, ServiceHost* host) -> BoardCommands* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow) {
            return nullptr;
        }
        const ToolPaths paths = tools ? *tools : ToolPaths::forProgram();
        return new Stm32Commands(window, std::make_unique<WindowBoardHost>(mainWindow, paths),
                                 host);
    };
    factory.debugger = [tools](QWidget* window, ServiceHost* host) -> Debugger* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow)
            return nullptr;
        const ToolPaths paths = tools ? *tools : ToolPaths::forProgram();
        return new GdbManager(window, std::make_unique<WindowDebugHost>(mainWindow, paths), host);
    };
    factory.sourceViewer = [tools, codeView](QWidget* window) -> SourceViewer* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow)
            return nullptr;
        QString reason;
        const CodeViewParts* parts = codeView(&reason);
        if (!parts)
            return new MissingSourceViewer(window, reason);
        const ToolPaths paths = tools ? *tools : ToolPaths::forProgram();
        return parts->sourceViewer(window, std::make_unique<WindowDebugHost>(mainWindow, paths));
    };
    factory.taskConfigurator = [](QWidget* window, ServiceHost* host) -> TaskConfigurator* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow) {
            return nullptr;
        }
        return new ConfigManager(window, host, mainWindow->project(),
                                 mainWindow->codeProjectFile());
    };
    return factory;
}

ServiceFactory moduleServices(const QString& modulePath)
{
    // Shared by the factory's entries and their copies, so it is opened once.
    auto module = std::make_shared<CodeViewModule>(modulePath);
    return programServices(std::nullopt, [module](QString* reason) -> const CodeViewParts* {
        const CodeViewParts* parts = module->parts();
        if (!parts && reason)
            *reason = module->errorString();
        return parts;
    });
}
