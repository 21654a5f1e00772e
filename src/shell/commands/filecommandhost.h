#pragma once

#include <QString>

class BoardCommands;
class FileIO;
class MachineManager;
class Project;
class QMessageBox;
class QWidget;
class ScrollView;
class Selection;
class TraceDisplay;

// What the file commands need of their window: its project and file
// service, the canvas they reset, the controller's other windows and
// recent-files list, and the few services a freshly opened project is
// handed to. A window implements it; a test may implement it alone. The
// names carry a "command" prefix where the window keeps a field of the
// plain name.
class FileCommandHost
{
public:
    virtual ~FileCommandHost();

    // The open project; null while the window holds none.
    virtual Project* commandProject() const = 0;
    // Takes the project (owned from now on); the previous one is deleted.
    virtual void takeProject(Project* project) = 0;
    virtual void closeProject() = 0;
    // Empties what showed the closed project: its output log and the
    // library entries its board brought.
    virtual void clearProjectViews() = 0;
    // Takes the library entries a board folder brought out of the docks,
    // which show their own folders again.
    virtual void forgetBoardLibraries() = 0;
    virtual FileIO* canvasFileIO() const = 0;
    virtual MachineManager* commandMachineManager() const = 0;
    virtual BoardCommands* commandBoardCommands() const = 0;
    virtual TraceDisplay* traceDisplay() const = 0;
    virtual ScrollView* canvasView() const = 0;
    virtual Selection* canvasSelection() const = 0;
    virtual QWidget* dialogParent() = 0;
    // The box that asks whether the changed project is saved first.
    virtual QMessageBox* saveQuestion() const = 0;

    // A new project, or the named one, in a window of its own (a null name
    // asks with the file dialog). Nothing happens without a controller.
    virtual void newProjectElsewhere() = 0;
    virtual void openProjectElsewhere(const QString& name) = 0;
    // The controller's recent-files list, written to its file at once.
    virtual void addRecentFile(const QString& path) = 0;
    virtual void removeRecentFile(const QString& path) = 0;

    // True while a trace or debug session runs.
    virtual bool sessionRunning() const = 0;
    // Back to the select mode with its cursor.
    virtual void selectMode() = 0;
    // A trace session restarted on a project just taken in: its task selector.
    virtual void traceSessionRestarted() = 0;
    virtual void resetCanvas() = 0;
    // Edits made in the code view go back into the task.
    virtual void readBackCode() = 0;
    // Reads the code view's text back and shows the canvas, as its tool bar
    // button does; nothing when the code view is not shown.
    virtual void leaveCodeView() = 0;
    virtual bool checkMachineFramework() = 0;

    virtual void updateAll() = 0;
    virtual void repaintViewport() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    virtual void clearStatusMessage() = 0;
    // A plain line in the output log.
    virtual void logLine(const QString& text) = 0;
    // Brings the output log into view, for a line the user must not miss.
    virtual void showOutput() = 0;
    virtual void setWaitCursor() = 0;
    virtual void setPreviousCursor() = 0;
};
