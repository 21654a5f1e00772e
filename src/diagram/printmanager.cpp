#include "diagram/printmanager.h"

#include "diagram/canvaswindow.h"
#include "diagram/draw.h"
#include "dialogs/dialogrunner.h"
#include "files/options.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"

#include <QFontMetrics>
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

namespace {

// Space between the drawing and the page's edges or the header line, in
// device units.
constexpr int pageMargin = 10;

} // namespace

bool PrintManager::printsHeader() const
{
    const Options* options = m_canvasWindow ? m_canvasWindow->canvasOptions() : nullptr;
    return options && options->printHeader;
}

QRect PrintManager::printedRect(Machine* machine, QPainter* painter) const
{
    // Neither the stored canvas size nor the canvas origin: labels and
    // arrows may lie left of or above the first state, or beyond the canvas.
    return draw->drawingBounds(machine, painter);
}

QRect PrintManager::drawingArea(Machine* machine, QPainter* painter, const QSize& page) const
{
    int top = pageMargin;
    if (printsHeader()) {
        // The header's baseline lies a fortieth of the page width down
        // (Draw::drawHeader); its descenders reach below it.
        const QFontMetrics metrics(machine->transFont, painter->device());
        top = page.width() / 40 + metrics.descent() + pageMargin;
    }
    return QRect(pageMargin, top, page.width() - 2 * pageMargin, page.height() - top - pageMargin);
}

void PrintManager::paintPage(Machine* machine, QPainter* painter, const QSize& page)
{
    const QRect drawing = printedRect(machine, painter);
    const QRect area = drawingArea(machine, painter, page);
    const double scale = pageScale(area.size(), drawing.size());
    if (scale > 0.0 && std::isfinite(scale)) {
        // Model point (x, y) lands on (x * scale - offsetX, y * scale -
        // offsetY): the printed rectangle's corner on the area's, rounded
        // inwards.
        const int offsetX = int(std::floor(drawing.left() * scale)) - area.left();
        const int offsetY = int(std::floor(drawing.top() * scale)) - area.top();
        draw->drawStates(machine, painter, offsetX, offsetY, scale);
        draw->drawTransitions(machine, painter, offsetX, offsetY, scale);
        if (machine->draw_it) {
            QRect labelRect;
            draw->drawInitialTransition(machine, machine->initialTransition, painter, offsetX,
                                        offsetY, scale, &labelRect, false, false);
        }
    }
    if (printsHeader()) {
        // The header is placed in page units, not in the drawing's scale.
        painter->setViewport(painter->window());
        draw->drawHeader(machine, painter);
    }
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
