#pragma once

#include "canvaswindow.h"
#include "options.h"
#include "projectwindowdouble.h"

#include <QSize>

class Project;

// Stands in for the main window as the canvas sees it: answers with the
// fields below and counts the calls the canvas makes.
class CanvasWindowDouble : public ProjectWindowCalls<CanvasWindow>
{
public:
    Project* canvasProject() const override { return project; }
    int canvasViewKind() const override { return viewKind; }
    Options* canvasOptions() override { return &options; }
    QSize centralViewSize() const override { return central; }

    Options options;
    Project* project = nullptr;
    int viewKind = 2;
    QSize central = QSize(400, 300);
};
