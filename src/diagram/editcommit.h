#pragma once

class CanvasWindow;
class Project;

// The last step of every companion edit that changed the model: the project
// is marked changed and signalChanged() fires once, on which the window
// refreshes its state. With a window, the canvas is repainted too.
void commitEdit(Project* project, CanvasWindow* refreshed = nullptr);
