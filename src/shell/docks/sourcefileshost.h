#pragma once

#include "diagram/viewkind.h"

#include <QString>

class CodeEditor;
class MainDocks;
class Project;
class SourceViewer;

// What the source trees and the find pane need of their window: the project
// and its file, the view, the editor and the viewer, the code view's
// read-back and display of the shown task, the docks and the messages. A
// window implements it; a test may implement it alone.
class SourceFilesHost
{
public:
    virtual ~SourceFilesHost();

    virtual Project* commandProject() const = 0;
    // The project's file; empty while it has none.
    virtual QString codeProjectFile() const = 0;
    virtual ViewKind canvasViewKind() const = 0;
    virtual bool isCodeViewShown() const = 0;
    virtual bool isDebugRunning() const = 0;
    virtual CodeEditor* viewEditor() const = 0;
    virtual SourceViewer* viewSourceViewer() const = 0;
    virtual MainDocks* viewDocks() const = 0;
    // The editor's text back into the shown task; false when it did not read back.
    virtual bool readBackShownTask() = 0;
    // The shown task's source (or the global types) into the editor.
    virtual void showShownTask() = 0;

    virtual void updateAll() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    virtual void logLine(const QString& text) = 0;
    // A red line in the Output log.
    virtual void logError(const QString& text) = 0;
};
