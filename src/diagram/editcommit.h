#pragma once

class CanvasWindow;
class Project;

// The last step of every companion edit that changed the model: the project
// is marked changed and signalChanged() fires once. With a window, the
// window's state is refreshed and the canvas repainted too.
void commitEdit(Project* project, CanvasWindow* refreshed = nullptr);
