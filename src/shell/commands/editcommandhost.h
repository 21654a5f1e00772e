#pragma once

#include <QString>

class Edit;
class Project;
class ProjectWindow;
class QWidget;
class ScrollView;
class Selection;

// What the edit commands need of their window: the project, the canvas and
// its selection, the copy-and-delete companion and the refresh. A window
// implements it; a test may implement it alone. The names carry a
// "command" prefix where the window keeps a field of the plain name.
class EditCommandHost
{
public:
    virtual ~EditCommandHost();

    // The open project; null while the window holds none.
    virtual Project* commandProject() const = 0;
    virtual Selection* canvasSelection() const = 0;
    virtual ScrollView* canvasView() const = 0;
    // The window as the model's selection sees it while moving objects.
    virtual ProjectWindow* projectWindow() = 0;
    virtual Edit* commandEdit() const = 0;
    // The source of a drag of the selection.
    virtual QWidget* dialogParent() = 0;

    // The save question: true when the command may go on.
    virtual bool askSave() = 0;
    // Unselects the connections whose two ends are not both selected.
    virtual void filterSelection() = 0;
    // True while Cut runs its Delete: no count in the status bar then.
    virtual bool cutInProgress() const = 0;
    // Leaves the code view for the canvas, the edits read back first; a
    // no-op while the canvas is shown.
    virtual void leaveCodeView() = 0;
    // Shows the connection view in the select mode.
    virtual void showConnectionView() = 0;
    // Tell the canvas that the selection now holds everything, or pasted objects.
    virtual void announceAllSelected() = 0;
    virtual void announceObjectsPasted() = 0;

    virtual void updateAll() = 0;
    virtual void updatePaste() = 0;
    virtual void repaintViewport() = 0;
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    virtual void setWaitCursor() = 0;
    virtual void setPreviousCursor() = 0;
};
