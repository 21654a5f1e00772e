#pragma once

#include "projectwindow.h"

#include <QSize>

class Options;
class Project;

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
    // 1 the connection view, 2 the state view of one task.
    virtual int canvasViewKind() const = 0;
    // The window's settings record.
    virtual Options* canvasOptions() = 0;
    // The size of the window's central stacked view, which the canvas starts
    // with.
    virtual QSize centralViewSize() const = 0;
};
