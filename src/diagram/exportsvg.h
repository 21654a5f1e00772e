/*
 * Declares the SVG picture export, which measures and paints through SVG generators and writes the
 * finished document in one piece.
 */
#pragma once

#include "diagram/pictureexport.h"

// The shown machine as Scalable Vector Graphics.
class ExportSVG : public PictureExport
{
    Q_OBJECT

public:
    ExportSVG(Options* options, CanvasWindow* window);
    ~ExportSVG() override;

    bool doExport() override;
    QString fileFilter() override;
    QString defaultExtension() override;
    void writeHeader(const QString& open, const QString& close) override;
};
