#include "shell/programservices.h"

#include "files/filedialogs.h"
#include "livetrace/simulator.h"
#include "livetrace/simulatordata.h"
#include "shell/seams/qtfiledialogs.h"

#include <QWidget>

ServiceFactory programServices()
{
    // Each subsystem that is built replaces its stand-in here.
    ServiceFactory factory = ServiceFactory::standIns();
    factory.fileDialogs = [](QWidget* window) -> std::unique_ptr<FileDialogs> {
        return std::make_unique<QtFileDialogs>(window);
    };
    factory.traceDisplay = [](QWidget* window, ServiceHost*,
                              TraceHost* traceHost) -> TraceDisplay* {
        return new Simulator(window, traceHost);
    };
    factory.liveDisplay = [](QWidget* window, TraceHost* traceHost) -> LiveDisplay* {
        return new SimulatorData(window, traceHost);
    };
    return factory;
}
