#include "diagram/printmanager.h"

#include "diagram/canvaswindow.h"
#include "diagram/draw.h"
#include "dialogs/dialogrunner.h"
#include "files/options.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

PrintManager::PrintManager(QWidget* window, CanvasWindow* canvasWindow)
    : QObject(window), window(window),
      draw(new Draw(nullptr, canvasWindow ? canvasWindow->canvasOptions() : nullptr, canvasWindow)),
      m_canvasWindow(canvasWindow)
{
}

PrintManager::~PrintManager()
{
    delete printer;
    delete draw;
}

double PrintManager::pageScale(const QSize& page, const QSize& canvas)
{
    if (page.width() <= 0 || page.height() <= 0 || canvas.width() <= 0 || canvas.height() <= 0)
        return 0.0;
    double scale = double(page.width()) / canvas.width();
    if (canvas.height() * scale > page.height())
        scale = double(page.height()) / canvas.height();
    return scale;
}

QSize PrintManager::printedCanvas(Machine* machine, QPainter* painter) const
{
    if (machine->canvasWidth > 0 && machine->canvasHeight > 0)
        return QSize(machine->canvasWidth, machine->canvasHeight);
    const QRect bounds = draw->drawingBounds(machine, painter);
    return QSize(std::max(bounds.right() + 1, 100), std::max(bounds.bottom() + 1, 100));
}

void PrintManager::paintPage(Machine* machine, QPainter* painter, const QSize& page)
{
    const double scale = pageScale(page, printedCanvas(machine, painter));
    if (!(scale > 0.0) || !std::isfinite(scale))
        return;
    // Model point (x, y) lands on (x * scale - offset, ...): the drawing
    // starts 10 device units in from the printable area's corner.
    const int offset = int(-10.0 / scale);
    draw->drawStates(machine, painter, offset, offset, scale);
    draw->drawTransitions(machine, painter, offset, offset, scale);
    if (machine->draw_it) {
        QRect labelRect;
        draw->drawInitialTransition(machine, machine->initialTransition, painter, offset, offset,
                                    scale, &labelRect, false, false);
    }
    const Options* options = m_canvasWindow ? m_canvasWindow->canvasOptions() : nullptr;
    if (options && options->printHeader)
        draw->drawHeader(machine, painter);
}

void PrintManager::print()
{
    Project* project = m_canvasWindow ? m_canvasWindow->canvasProject() : nullptr;
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine)
        return;

    if (!printer)
        printer = new QPrinter;
    QPrintDialog dialog(printer, window);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    if (printer->printerName().isEmpty() && printer->outputFileName().isEmpty()) {
        informationMessage(tr("The printer could not be initialised."));
        return;
    }
    // A file that cannot be written or a printer that went away fails here.
    QPainter painter;
    if (!painter.begin(printer)) {
        informationMessage(tr("The printer could not be initialised."));
        return;
    }
    paintPage(machine, &painter, printer->pageRect(QPrinter::DevicePixel).toRect().size());
    painter.end();
}
