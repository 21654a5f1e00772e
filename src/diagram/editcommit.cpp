#include "editcommit.h"

#include "canvaswindow.h"
#include "project.h"

void commitEdit(Project* project, CanvasWindow* refreshed)
{
    if (project) {
        project->changed = true;
        emit project->signalChanged();
    }
    if (refreshed) {
        refreshed->updateAll();
        refreshed->repaintViewport();
    }
}
