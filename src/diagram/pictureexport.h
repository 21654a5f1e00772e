#pragma once

#include "model/export.h"

class CanvasWindow;
class Draw;
class QPainter;

// What the picture formats share: the window whose canvas they clear and
// reset, and the painting of the machine at scale 1 with its drawing's top
// left corner at the picture's origin. Each format writes only into the
// device of the stream the file service hands over.
class PictureExport : public Export
{
    Q_OBJECT

public:
    PictureExport(Options* options, CanvasWindow* window);
    ~PictureExport() override;

    CanvasWindow* window;

    // The resolution both formats measure and paint at, Qt's usual one for
    // screens: text sizes given in points come out as on the canvas.
    static constexpr int dotsPerInch = 96;

protected:
    // Leaves a margin of 5 around the bounds on every side: the picture is
    // the bounds' size plus 10 each way.
    static QSize pictureSize(const QRect& bounds);
    // Clears the canvas selection, so the picture shows no selection marks,
    // and paints the machine moved by the bounds' top left corner.
    void paintMachine(Draw& draw, QPainter& painter, const QRect& bounds);
    void resetCanvas();
};
