#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

class BoardCommands;
class CodeEditor;
class Debugger;
class FileDialogs;
class LiveDisplay;
class QObject;
class QUrl;
class QWidget;
class ServiceHost;
class SourceViewer;
class TaskConfigurator;
class TraceDisplay;
class TraceHost;

// What the other subsystems supply to a main window. The program's factory
// fills it with the real classes; each entry makes its object for the given
// window, with the window as its parent.
struct ServiceFactory
{
    std::function<CodeEditor*(QWidget* window)> codeEditor;
    std::function<SourceViewer*(QWidget* window)> sourceViewer;
    std::function<Debugger*(QWidget* window, ServiceHost* host)> debugger;
    std::function<TraceDisplay*(QWidget* window, ServiceHost* host, TraceHost* traceHost)>
        traceDisplay;
    // The debug session's live display; null while no library supplies it.
    std::function<LiveDisplay*(QWidget* window, TraceHost* traceHost)> liveDisplay;
    // Made for one run of a task's configuration, then deleted.
    std::function<TaskConfigurator*(QWidget* window, ServiceHost* host)> taskConfigurator;
    std::function<BoardCommands*(QWidget* window, ServiceHost* host)> boardCommands;
    // Hands a file or folder to the desktop's program for it (file browser, STM32CubeMX).
    std::function<bool(const QUrl& url)> openDesktop;
    // Null dialogs make the file service treat every dialog as cancelled.
    std::function<std::unique_ptr<FileDialogs>(QWidget* window)> fileDialogs;
    // The serial ports present now, as (name, device path) pairs; none without it.
    std::function<QList<QPair<QString, QString>>()> serialPorts;
};
