#include "shell/programservices.h"

#include "editor/customtextedit.h"
#include "files/filedialogs.h"
#include "shell/seams/qtfiledialogs.h"

#include <QWidget>

ServiceFactory programServices()
{
    // Each subsystem that is built replaces its stand-in here.
    ServiceFactory factory = ServiceFactory::standIns();
    factory.codeEditor = [](QWidget* window) -> CodeEditor* { return new CustomTextEdit(window); };
    factory.fileDialogs = [](QWidget* window) -> std::unique_ptr<FileDialogs> {
        return std::make_unique<QtFileDialogs>(window);
    };
    return factory;
}
