#include "servicefactory.h"

#include "codeeditorstandin.h"
#include "qtfiledialogs.h"
#include "sourceviewerstandin.h"

ServiceFactory ServiceFactory::standIns()
{
    ServiceFactory factory;
    factory.codeEditor = [](QWidget* window) -> CodeEditor* {
        return new CodeEditorStandIn(window);
    };
    factory.sourceViewer = [](QWidget* window) -> SourceViewer* {
        return new SourceViewerStandIn(window);
    };
    // The dialogs come back owned by the caller through unique_ptr, unlike the two raw pointers
    // above.
    factory.fileDialogs = [](QWidget* window) -> std::unique_ptr<FileDialogs> {
        return std::make_unique<QtFileDialogs>(window);
    };
    return factory;
}
