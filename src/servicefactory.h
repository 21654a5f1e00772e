#pragma once

#include <functional>
#include <memory>

class CodeEditor;
class FileDialogs;
class QWidget;
class SourceViewer;

// What the other subsystems supply to a main window. main fills it; each
// entry makes its object for the given window, with the window as its
// parent. standIns() gives the stand-ins that serve until the real classes
// are built; a subsystem that lands replaces its entry there.
struct ServiceFactory
{
    std::function<CodeEditor*(QWidget* window)> codeEditor;
    std::function<SourceViewer*(QWidget* window)> sourceViewer;
    // Null dialogs make the file service treat every dialog as cancelled.
    std::function<std::unique_ptr<FileDialogs>(QWidget* window)> fileDialogs;

    static ServiceFactory standIns();
};
