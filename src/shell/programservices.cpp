#include "shell/programservices.h"

#include "build/stm32commands.h"
#include "files/filedialogs.h"
#include "process/toolpaths.h"
#include "shell/commands/windowboardhost.h"
#include "shell/frame/mainwindow.h"
#include "shell/seams/qtfiledialogs.h"

#include <QWidget>

namespace {
using BoardCommandsFactory = std::function<BoardCommands*(QWidget*, ServiceHost*)>;
}

ServiceFactory programServices()
{
    // Each subsystem that is built replaces its stand-in here.
    ServiceFactory factory = ServiceFactory::standIns();
    factory.fileDialogs = [](QWidget* window) -> std::unique_ptr<FileDialogs> {
        return std::make_unique<QtFileDialogs>(window);
    };
    const BoardCommandsFactory standInBoard = factory.boardCommands;
    factory.boardCommands = [standInBoard](QWidget* window, ServiceHost* host) -> BoardCommands* {
        auto* mainWindow = qobject_cast<MainWindow*>(window);
        if (!mainWindow) {
            return standInBoard(window, host);
        }
        return new Stm32Commands(
            window, std::make_unique<WindowBoardHost>(mainWindow, ToolPaths::forProgram()), host);
    };
    return factory;
}
