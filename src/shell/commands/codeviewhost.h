#pragma once

#include "diagram/viewkind.h"

#include <QString>

class CodeEditor;
class Debugger;
class GState;
class GTransition;
class MainDocks;
class Project;
class QAction;
class Selection;

// What the code view cycle needs of its window: the project and its file, the view, the
// central stack's page, the editor, the debugger, the docks, the canvas's command objects
// and the refresh. A window implements it; a test may implement it alone.
class CodeViewHost
{
public:
    virtual ~CodeViewHost();

    virtual Project* commandProject() const = 0;
    // The project's file; empty while it has none.
    virtual QString codeProjectFile() const = 0;
    virtual ViewKind canvasViewKind() const = 0;
    virtual bool isCodeViewShown() const = 0;
    virtual void setCodeViewFlag(bool shown) = 0;
    virtual bool isDebugRunning() const = 0;
    // 0 the canvas, 1 the code editor, 2 the source viewer.
    virtual void showCentralPage(int page) = 0;
    virtual CodeEditor* viewEditor() const = 0;
    // The editor if it has been made: none before the code view's first use.
    virtual CodeEditor* madeViewEditor() const = 0;
    virtual Debugger* viewDebugger() const = 0;
    virtual MainDocks* viewDocks() const = 0;
    virtual QAction* codeViewAction() const = 0;
    virtual Selection* canvasSelection() const = 0;
    // The state or transition a command acts on: the last right click, else the first
    // selected one.
    virtual GState* contextState() const = 0;
    virtual GTransition* contextTransition() const = 0;

    virtual void updateAll() = 0;
    virtual void repaintViewport() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    // A plain line in the Output log.
    virtual void logLine(const QString& text) = 0;
    // A red line in the Output log.
    virtual void logError(const QString& text) = 0;
};
