#pragma once

#include "diagram/canvasmode.h"
#include "diagram/viewkind.h"
#include "model/projectwindow.h"

#include <QPoint>
#include <QSize>

class FileIO;
class GState;
class GTransition;
class Options;
class Project;
class QWidget;

// What the canvas and its painter need of the main window that holds them.
// It extends the model's view of the window, so the calls both sides share
// (updateAll, sbMessage, ...) are declared once. The names carry a "canvas"
// prefix where the window keeps a field of the plain name.
class CanvasWindow : public ProjectWindow
{
public:
    ~CanvasWindow() override;

    // The open project; null while the window holds none.
    virtual Project* canvasProject() const = 0;
    virtual ViewKind canvasViewKind() const = 0;
    // The window's settings record.
    virtual Options* canvasOptions() = 0;
    // The size of the window's central stacked view, which the canvas starts
    // with.
    virtual QSize centralViewSize() const = 0;

    // What the canvas's input asks of the window. The defaults stand for a
    // window without editing companions: nothing is added or edited and no
    // menu opens.

    // What a left press on the canvas does.
    virtual CanvasMode canvasInputMode() const;
    virtual void setMode(CanvasMode mode);
    // The model point under the pointer, for the status bar; (-1, -1) while
    // the window holds no project.
    virtual void showCanvasPosition(double x, double y);
    // The context menus of a state, a task box, a transition, a connection
    // and of the canvas itself, opened at a point on the screen.
    virtual void showContextState(const QPoint& globalPos);
    virtual void showContextComponent(const QPoint& globalPos);
    virtual void showContextTrans(const QPoint& globalPos);
    virtual void showContextZarn(const QPoint& globalPos);
    virtual void showContext(const QPoint& globalPos);
    // Starts a drag of the selection out of the window; copy is the event's
    // Control key. True when a drop took the data.
    virtual bool dragSelection(bool copy);
    // Requests to the editing companions, at a model point or between two
    // states with the drawn geometry; true when something was added. The
    // companion that adds marks the project changed; the canvas never does.
    virtual bool canvasAddState(double x, double y);
    virtual bool canvasAddTask(double x, double y);
    virtual void machineNew();
    virtual bool canvasAddTransition(GState* start, GState* end, const GTransition& geometry);
    virtual bool canvasAddConnection(GState* start, GState* end, const GTransition& geometry);
    virtual void canvasEditState(GState* state);
    virtual void canvasEditTransition(GTransition* transition);
    virtual void canvasEditConnection(GTransition* connection);
    virtual void taskConf(GState* box);
    virtual void boardConf(GState* box);
    virtual void connectionView();

    // What a drop on the canvas asks of the window: opening a project file
    // (in this window when it holds none, otherwise in a new one), and the
    // file service that imports task and driver files (null: no import).
    virtual void canvasOpenProject(const QString& path);
    virtual FileIO* canvasFileIO() const;

    // What the editing companions need beyond the canvas.
    // The widget their dialogs are parented to.
    virtual QWidget* dialogParent() = 0;
    // A line in the output log, in red.
    virtual void canvasLogError(const QString& text) = 0;
    // The canvas's zoom factor.
    virtual double canvasZoom() const = 0;
    // Marks the task boxes whose task is written for another series than the
    // project's (they become the selection); false when there is one.
    virtual bool checkMachineFramework() = 0;
};
