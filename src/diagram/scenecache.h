#pragma once

#include <QImage>
#include <QRect>
#include <QSize>

#include <functional>

class Machine;
class QPainter;
class QWidget;

// The picture of a canvas's scene while nothing in it changes (a selection
// frame or rubber band dragged over it): painted once, then copied for each
// frame of the drag instead of painting every state and transition again.
//
// The picture holds a part of the canvas (in canvas pixels), painted at the
// canvas's own scale: the painter's window is the canvas's size, so the
// scene lands on the same pixels as when it is painted on the canvas.
class SceneCache
{
public:
    // Paints the scene onto a painter whose device pixel (0, 0) is canvas
    // pixel (offsetX, offsetY).
    using PaintScene = std::function<void(QPainter* painter, int offsetX, int offsetY)>;

    // True when the picture holds rect of this machine at this zoom and
    // canvas size.
    bool covers(const QRect& rect, const Machine* machine, double zoom,
                const QSize& canvasSize) const;
    // Paints rect of the canvas anew over the canvas's background, with the
    // canvas's size, resolution and pixel ratio.
    void render(const QRect& rect, const Machine* machine, double zoom, const QWidget& canvas,
                const PaintScene& paint);
    // Copies the part rect of the canvas onto the canvas's painter.
    void drawTo(QPainter* painter, const QRect& rect) const;
    void clear();

private:
    QImage m_picture;
    QRect m_rect;
    const Machine* m_machine = nullptr;
    double m_zoom = 0.0;
    QSize m_canvasSize;
};
