#include "diagram/editcommit.h"

#include "diagram/canvaswindow.h"
#include "model/project.h"

void commitEdit(Project* project, CanvasWindow* refreshed)
{
    if (project)
        project->markChanged();
    if (refreshed) {
        refreshed->updateAll();
        refreshed->repaintViewport();
    }
}
