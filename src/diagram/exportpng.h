#pragma once

#include "diagram/pictureexport.h"

// The shown machine as a Portable Network Graphics picture on white.
class ExportPNG : public PictureExport
{
    Q_OBJECT

public:
    ExportPNG(Options* options, CanvasWindow* window);
    ~ExportPNG() override;

    bool doExport() override;
    QString fileFilter() override;
    QString defaultExtension() override;
    void writeHeader(const QString& open, const QString& close) override;
};
