#include "diagram/canvaswindow.h"

CanvasWindow::~CanvasWindow() = default;

CanvasMode CanvasWindow::canvasInputMode() const
{
    return CanvasMode::Select;
}

void CanvasWindow::setMode(CanvasMode) {}

void CanvasWindow::showCanvasPosition(double, double) {}

void CanvasWindow::showContextState() {}

void CanvasWindow::showContextComponent() {}

void CanvasWindow::showContextTrans() {}

void CanvasWindow::showContextZarn() {}

void CanvasWindow::showContext() {}

bool CanvasWindow::dragSelection(bool)
{
    return false;
}

bool CanvasWindow::canvasAddState(double, double)
{
    return false;
}

bool CanvasWindow::canvasAddTask(double, double)
{
    return false;
}

void CanvasWindow::machineNew() {}

bool CanvasWindow::canvasAddTransition(GState*, GState*, const GTransition&)
{
    return false;
}

bool CanvasWindow::canvasAddConnection(GState*, GState*, const GTransition&)
{
    return false;
}

void CanvasWindow::canvasEditState(GState*) {}

void CanvasWindow::canvasEditTransition(GTransition*) {}

void CanvasWindow::canvasEditConnection(GTransition*) {}

void CanvasWindow::taskConf(GState*) {}

void CanvasWindow::boardConf(GState*) {}

void CanvasWindow::connectionView() {}

void CanvasWindow::canvasOpenProject(const QString&) {}

FileIO* CanvasWindow::canvasFileIO() const
{
    return nullptr;
}
