#pragma once

#include <QBrush>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QTransform>

// One primitive as it reached the device, in device coordinates.
struct PaintRecord
{
    enum Kind
    {
        Ellipse,
        Line,
        Polygon,
        Path,
        Rect,
        Text
    };

    Kind kind = Line;
    QRectF rect;       // Ellipse, Rect
    QLineF line;       // Line
    QPolygonF polygon; // Polygon
    QPainterPath path; // Path
    QString text;      // Text
    QPointF baseline;  // Text: start of the baseline
    QFont font;        // Text
    QPen pen;
    QBrush brush;
    bool antialiased = false;
    QTransform transform; // model to device at the time

    QColor penColour() const { return pen.color(); }
    // The width the pen paints at on the device.
    double devicePenWidth() const;
    bool hasBrush() const { return brush.style() != Qt::NoBrush; }
};

// The records of one kind, in painting order.
QList<PaintRecord> ofKind(const QList<PaintRecord>& records, PaintRecord::Kind kind);
// A rectangle of model units as it lands on the device at the zoom.
QRectF scaled(const QRectF& rect, double zoom);

// A paint engine that paints nothing and logs every primitive with the pen
// and brush it was drawn with. It claims every feature, so QPainter hands
// over primitives untransformed and the engine maps them itself through the
// painter's full transform.
class RecordingEngine : public QPaintEngine
{
public:
    RecordingEngine();

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawEllipse(const QRectF& rect) override;
    void drawLines(const QLineF* lines, int lineCount) override;
    void drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode mode) override;
    void drawPath(const QPainterPath& path) override;
    void drawRects(const QRectF* rects, int rectCount) override;
    void drawTextItem(const QPointF& p, const QTextItem& textItem) override;
    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override;
    Type type() const override { return QPaintEngine::User; }

    QList<PaintRecord> records;

private:
    PaintRecord start(PaintRecord::Kind kind) const;

    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    bool m_antialiased = false;
};
