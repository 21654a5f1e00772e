#include "canvaswindow.h"

CanvasWindow::~CanvasWindow() = default;
