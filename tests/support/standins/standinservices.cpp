#include "standins/standinservices.h"

#include "services/servicehost.h"
#include "standins/boardcommandsstandin.h"
#include "standins/codeeditorstandin.h"
#include "standins/debuggerstandin.h"
#include "standins/sourceviewerstandin.h"
#include "standins/tracedisplaystandin.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

ServiceFactory standInServices()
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
    // Task Configure has no stand-in: a window without a configurator offers nothing.
    factory.boardCommands = [](QWidget* window, ServiceHost* host) -> BoardCommands* {
        return new BoardCommandsStandIn(window, host);
    };
    // Opening a url still goes to the desktop's real handler.
    factory.openDesktop = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return factory;
}

void notAvailable(ServiceHost* host, const QString& command)
{
    // The text is translated in the "ServiceHost" context, with the command put in place of %1.
    if (host)
        host->logLine(
            QCoreApplication::translate("ServiceHost", "%1 is not available yet.").arg(command));
}
