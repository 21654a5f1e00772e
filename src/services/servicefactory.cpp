#include "services/servicefactory.h"

#include "services/standins/boardcommandsstandin.h"
#include "services/standins/codeeditorstandin.h"
#include "services/standins/debuggerstandin.h"
#include "services/standins/sourceviewerstandin.h"
#include "services/standins/tracedisplaystandin.h"

#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

ServiceFactory ServiceFactory::standIns()
{
    ServiceFactory factory;
    factory.codeEditor = [](QWidget* window) -> CodeEditor* {
        return new CodeEditorStandIn(window);
    };
    factory.sourceViewer = [](QWidget* window) -> SourceViewer* {
        return new SourceViewerStandIn(window);
    };
    factory.debugger = [](QWidget* window, ServiceHost* host) -> Debugger* {
        return new DebuggerStandIn(window, host);
    };
    factory.traceDisplay = [](QWidget* window, ServiceHost* host, TraceHost*) -> TraceDisplay* {
        return new TraceDisplayStandIn(window, host);
    };
    // Task Configure has no stand-in: the editor library's ConfigManager is
    // made by the program's factory, and a window without one offers nothing.
    factory.boardCommands = [](QWidget* window, ServiceHost* host) -> BoardCommands* {
        return new BoardCommandsStandIn(window, host);
    };
    // Goes straight to QDesktopServices, whose result says whether the URL was handed to a desktop
    // program.
    factory.openDesktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return factory;
}
