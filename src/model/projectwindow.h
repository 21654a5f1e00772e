#pragma once

#include <QString>

class Selection;

// What the model needs of the main window that shows a project. The window
// implements it and sets itself on the project it takes
// (Project::setWindow); the model reaches it only through these calls, so it
// never links the widget classes. Tests use a small double.
class ProjectWindow
{
public:
    virtual ~ProjectWindow();

    // The canvas selection of the window. May be null.
    virtual Selection* canvasSelection() const = 0;
    // Clears the canvas's drag and pending state and deselects everything.
    virtual void resetCanvas() = 0;
    // Refreshes menus, title, status bar, tool buttons and interface tree.
    virtual void updateAll() = 0;
    // Shows a text in the status bar for the given milliseconds.
    virtual void sbMessage(const QString& text, int milliseconds) = 0;
    // A machine of the project needs a canvas of at least this many pixels.
    virtual void resizeCanvasNotSmaller(int width, int height) = 0;
    // A machine of the project changed what is drawn.
    virtual void repaintViewport() = 0;
    // A group of states is being moved: the canvas repaints all of its view
    // instead of the moved states' regions.
    virtual void setGroupMove(bool on) = 0;
};
