#include "diagram/exportpng.h"

#include "diagram/draw.h"
#include "model/machine.h"
#include "model/messages.h"

#include <QImage>
#include <QPainter>
#include <QTextStream>

namespace {

void setResolution(QImage& image)
{
    const int dotsPerMeter = qRound(PictureExport::dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
}

} // namespace

ExportPNG::ExportPNG(Options* options, CanvasWindow* window) : PictureExport(options, window) {}

ExportPNG::~ExportPNG() = default;

bool ExportPNG::doExport()
{
    if (!machine || !output || !output->device())
        return false;
    // Grows the canvas to hold the whole drawing at scale 1.
    machine->canvasSize();
    Draw draw(nullptr, options, window);

    // Measured on the same kind of device as painted, so the text boxes
    // match. The picture is cut to the bounds, whatever the canvas's size
    // or zoom.
    QRect bounds;
    {
        QImage measuring(1, 1, QImage::Format_RGB32);
        setResolution(measuring);
        QPainter painter(&measuring);
        bounds = draw.drawingBounds(machine, &painter);
    }
    QImage image(pictureSize(bounds), QImage::Format_RGB32);
    if (image.isNull()) {
        informationMessage(tr("The picture is too large to be written."));
        return false;
    }
    setResolution(image);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintMachine(draw, painter, bounds);
    }
    const bool written = image.save(output->device(), "PNG");
    resetCanvas();
    return written;
}

QString ExportPNG::fileFilter()
{
    return tr("Portable Network Graphics (*.png)");
}

QString ExportPNG::defaultExtension()
{
    return QStringLiteral("png");
}

void ExportPNG::writeHeader(const QString&, const QString&) {}
