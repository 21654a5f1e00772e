/*
 * Keeps one offscreen image of a rectangle of the canvas, together with the machine, zoom and
 * canvas size it was painted for. The caller asks covers() first and calls render() only when one
 * of those keys changed or the wanted rectangle lies outside the image. drawTo() then copies from
 * the image, so it needs a render() that covered the rectangle before it.
 */
#include "diagram/scenecache.h"

#include <QBrush>
#include <QPainter>
#include <QWidget>

bool SceneCache::covers(const QRect& rect, const Machine* machine, double zoom,
                        const QSize& canvasSize) const
{
    // A null picture never covers, which is the state after clear() or a render() of an empty
    // rectangle.
    return !m_picture.isNull() && m_machine == machine && m_zoom == zoom &&
           m_canvasSize == canvasSize && m_rect.contains(rect);
}

void SceneCache::render(const QRect& rect, const Machine* machine, double zoom,
                        const QWidget& canvas, const PaintScene& paint)
{
    // Cleared first so that an empty rectangle leaves no stale picture behind for covers() to
    // accept.
    clear();
    if (rect.isEmpty()) {
        return;
    }
    const QSize canvasSize = canvas.size();
    const qreal ratio = canvas.devicePixelRatioF();
    // Sized in device pixels: a 100x50 rectangle at ratio 2 gives a 200x100 image, which the
    // painter still sees as 100x50.
    m_picture = QImage((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    m_picture.setDevicePixelRatio(ratio);
    // Fonts are sized and measured by the resolution of the device.
    m_picture.setDotsPerMeterX(qRound(canvas.logicalDpiX() / 0.0254));
    m_picture.setDotsPerMeterY(qRound(canvas.logicalDpiY() / 0.0254));
    {
        QPainter painter(&m_picture);
        painter.fillRect(QRect(QPoint(0, 0), rect.size()),
                         canvas.palette().brush(canvas.backgroundRole()));
        // The canvas's size as the window: the scale that the painting
        // routines take from it is then the canvas's own.
        painter.setWindow(QRect(QPoint(0, 0), canvasSize));
        // The offset shifts the scene so that canvas pixel (rect.x(), rect.y()) lands on the
        // image's (0, 0).
        paint(&painter, rect.x(), rect.y());
    }
    m_rect = rect;
    m_machine = machine;
    m_zoom = zoom;
    m_canvasSize = canvasSize;
}

void SceneCache::drawTo(QPainter* painter, const QRect& rect) const
{
    painter->save();
    // The view transform is dropped so that rect addresses the canvas's own pixels.
    painter->resetTransform();
    painter->setViewTransformEnabled(false);
    const qreal ratio = m_picture.devicePixelRatio();
    // The source is rect relative to the cached origin, in image pixels: with the picture at (100,
    // 50), rect (120, 60, 10, 10) and ratio 2, it is (40, 20, 20, 20).
    const QRectF source(QRectF(rect.translated(-m_rect.topLeft())).topLeft() * ratio,
                        QSizeF(rect.size()) * ratio);
    painter->drawImage(QRectF(rect), m_picture, source);
    painter->restore();
}

void SceneCache::clear()
{
    m_picture = QImage();
    m_rect = QRect();
    m_machine = nullptr;
}
