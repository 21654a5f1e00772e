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
#include "shell/tracelinkmodule.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

// Without given tools, the program's own are looked for when a window is made: the
// program's folder is known only once the application object exists. Every service is
// the subsystem's own class; those that work through a main window's hosts are made for
// a main window only, and another parent gets none. The code editor and the source viewer
// come from the code view's parts; without them, stand-ins say why. The trace's serial port,
// its list and the debug session's SWO port come from the trace links; without them, a trace
// fails with the reason and no port is listed.
ServiceFactory programServices(const std::optional<ToolPaths>& tools,
                               const CodeViewSource& codeView, const TraceLinkSource& traceLinks)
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
    factory.traceDisplay = [traceLinks](QWidget* window, ServiceHost*,
                                        TraceHost* traceHost) -> TraceDisplay* {
        return new Simulator(window, traceHost, traceLinks);
    };
    factory.serialPorts = [traceLinks] {
        QList<QPair<QString, QString>> ports;
        for (const SerialPortList::Entry& entry : presentSerialPorts(traceLinks))
            ports.append({entry.device, entry.port});
        return ports;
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
    factory.debugger = [tools, traceLinks](QWidget* window, ServiceHost* host) -> Debugger* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow)
            return nullptr;
        const ToolPaths paths = tools ? *tools : ToolPaths::forProgram();
        return new GdbManager(window, std::make_unique<WindowDebugHost>(mainWindow, paths), host,
                              traceLinks);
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

namespace {

// The parts of a module shared by the factory's entries and their copies, so that it is
// opened once.
template <class Module, class Parts>
std::function<const Parts*(QString*)> partsOf(const QString& path)
{
    auto module = std::make_shared<Module>(path);
    return [module](QString* reason) -> const Parts* {
        const Parts* parts = module->parts();
        if (!parts && reason)
            *reason = module->errorString();
        return parts;
    };
}

} // namespace

ServiceFactory moduleServices(const QString& codeViewPath, const QString& traceLinkPath)
{
    return programServices(std::nullopt, partsOf<CodeViewModule, CodeViewParts>(codeViewPath),
                           partsOf<TraceLinkModule, TraceLinkParts>(traceLinkPath));
}
