#include "diagram/exportsvg.h"

#include "diagram/draw.h"

#include <QBuffer>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgGenerator>
#include <QTextStream>

namespace {

// The generator gives the picture's size in millimetres, which readers turn
// back into pixels at a resolution of their own (Qt at 90 to the inch),
// rounding down. The picture is as many pixels as the drawing, so its size
// is given in pixels instead.
QByteArray withPixelSize(QByteArray svg, const QSize& size)
{
    static const QRegularExpression mmSize(
        QStringLiteral("<svg width=\"[^\"]*\" height=\"[^\"]*\""));
    const QString text = QString::fromUtf8(svg);
    const QRegularExpressionMatch match = mmSize.match(text);
    if (!match.hasMatch())
        return svg;
    QString fixed = text;
    fixed.replace(
        match.capturedStart(), match.capturedLength(),
        QStringLiteral("<svg width=\"%1\" height=\"%2\"").arg(size.width()).arg(size.height()));
    return fixed.toUtf8();
}

} // namespace

ExportSVG::ExportSVG(Options* options, CanvasWindow* window) : PictureExport(options, window) {}

ExportSVG::~ExportSVG() = default;

bool ExportSVG::doExport()
{
    if (!machine || !output || !output->device())
        return false;
    Draw draw(nullptr, options, window);

    // The bounds are measured with the font metrics of an SVG generator,
    // one that writes nowhere: the file gets the picture once.
    QRect bounds;
    {
        QBuffer scratch;
        scratch.open(QIODevice::WriteOnly);
        QSvgGenerator measuring;
        measuring.setResolution(dotsPerInch);
        measuring.setOutputDevice(&scratch);
        QPainter painter(&measuring);
        bounds = draw.drawingBounds(machine, &painter);
    }

    const QSize size = pictureSize(bounds);
    QByteArray svg;
    {
        QBuffer buffer(&svg);
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator generator;
        generator.setOutputDevice(&buffer);
        generator.setResolution(dotsPerInch);
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        QPainter painter;
        if (!painter.begin(&generator))
            return false;
        paintMachine(draw, painter, bounds);
    }
    svg = withPixelSize(svg, size);
    const bool written = output->device()->write(svg) == svg.size();
    resetCanvas();
    return written;
}

QString ExportSVG::fileFilter()
{
    return tr("Scalable Vector Graphics (*.svg)");
}

QString ExportSVG::defaultExtension()
{
    return QStringLiteral("svg");
}

void ExportSVG::writeHeader(const QString&, const QString&) {}
