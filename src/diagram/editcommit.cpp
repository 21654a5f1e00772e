#include "diagram/editcommit.h"

#include "diagram/canvaswindow.h"
#include "model/project.h"

void commitEdit(Project* project, CanvasWindow* refreshed)
{
    // The window refreshes on the project's signalChanged(); it is refreshed
    // here only when there is no project to signal.
    if (project)
        project->markChanged();
    if (refreshed) {
        if (!project)
            refreshed->updateAll();
        refreshed->repaintViewport();
    }
}
