/*
 * Gives every optional CanvasWindow call a default: each one does nothing and returns false,
 * Select or null. A window that adds or edits nothing only has to implement the pure virtual
 * members. Because canvasFileIO returns null, a canvas drop imports no task or driver file unless
 * the window overrides it.
 */
#include "diagram/canvaswindow.h"

// Defined out of line, so the class's virtual table is emitted in this file.
CanvasWindow::~CanvasWindow() = default;

CanvasMode CanvasWindow::canvasInputMode() const
{
    // With this default, a press on the canvas always acts as Select.
    return CanvasMode::Select;
}

void CanvasWindow::setMode(CanvasMode) {}

void CanvasWindow::showCanvasPosition(double, double) {}

void CanvasWindow::showContextState(const QPoint&) {}

void CanvasWindow::showContextComponent(const QPoint&) {}

void CanvasWindow::showContextTrans(const QPoint&) {}

void CanvasWindow::showContextZarn(const QPoint&) {}

void CanvasWindow::showContext(const QPoint&) {}

bool CanvasWindow::dragSelection(bool)
{
    // False tells the canvas that no drop took the dragged data.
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

// Null makes CanvasDrop::importFile return false, so dropped task and driver files are not taken.
FileIO* CanvasWindow::canvasFileIO() const
{
    return nullptr;
}
