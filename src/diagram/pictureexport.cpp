/*
 * Shared steps of the picture exports: the picture's size, painting the machine at scale 1 moved
 * to the origin, and resetting the canvas afterwards.
 */
#include "diagram/pictureexport.h"

#include "diagram/canvaswindow.h"
#include "diagram/draw.h"
#include "model/machine.h"
#include "model/selection.h"

#include <QPainter>

PictureExport::PictureExport(Options* options, CanvasWindow* window)
    : Export(options), window(window)
{
}

PictureExport::~PictureExport() = default;

QSize PictureExport::pictureSize(const QRect& bounds)
{
    // Bounds of 100 by 40 give a 110 by 50 picture.
    return QSize(bounds.width() + 10, bounds.height() + 10);
}

void PictureExport::paintMachine(Draw& draw, QPainter& painter, const QRect& bounds)
{
    if (window && window->canvasSelection())
        window->canvasSelection()->deselectAll(machine);
    // Puts the bounds' top left corner at the origin, so the offsets of 0 and the scale of 1 below
    // paint in place.
    painter.translate(-bounds.left(), -bounds.top());
    // States first, then transitions, then the initial transition when draw_it is set.
    draw.drawStates(machine, &painter, 0, 0, 1.0);
    draw.drawTransitions(machine, &painter, 0, 0, 1.0);
    if (machine->draw_it) {
        QRect labelRect;
        draw.drawInitialTransition(machine, machine->initialTransition, &painter, 0, 0, 1.0,
                                   &labelRect, false, false);
    }
}

void PictureExport::resetCanvas()
{
    if (window)
        window->resetCanvas();
}
