#pragma once

#include <QString>

class QObject;
class Selection;

// What the model needs of the main window that owns a project. The window
// implements it next to QObject; the project finds it by casting its parent,
// so the model never links the widget classes. Tests use a small double.
class ProjectWindow
{
public:
    virtual ~ProjectWindow();

    // The canvas widget inside the window's scroll view: machines entering
    // the project are connected to its resizeContentsNotSmaller(int,int)
    // slot and updateCanvasSize(int,int,double) signal. May be null.
    virtual QObject* canvasWidget() const = 0;
    // The canvas selection of the window. May be null.
    virtual Selection* canvasSelection() const = 0;
    // Clears the canvas's drag and pending state and deselects everything.
    virtual void resetCanvas() = 0;
    // Refreshes menus, title, status bar, tool buttons and interface tree.
    virtual void updateAll() = 0;
    // Shows a text in the status bar for the given milliseconds.
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
};
