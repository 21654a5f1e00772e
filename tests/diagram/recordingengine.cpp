/*
 * Records painting instead of performing it. `updateState` keeps the painter's latest pen, brush,
 * font, transform and antialias hint. `start` copies that state into a fresh PaintRecord. Each
 * draw call then maps its geometry through the stored transform and appends one record per
 * primitive to `records`. QPainter passes on only changed state, so the members hold whatever was
 * last set, and each record is a snapshot taken at draw time.
 */
#include "recordingengine.h"

#include <cmath>

double PaintRecord::devicePenWidth() const
{
    // A zero width is Qt's one-pixel cosmetic pen, so it is counted as 1 and never scaled.
    const double width = pen.widthF() > 0.0 ? pen.widthF() : 1.0;
    if (pen.isCosmetic() || pen.widthF() == 0.0)
        return width;
    // Scaled by the transform's mean linear factor: width 2 under a uniform scale of 2 has
    // determinant 4, giving 2·2 = 4; under a 2 by 3 scale it gives 2·√6 ≈ 4.9.
    return width * std::sqrt(std::abs(transform.determinant()));
}

QList<PaintRecord> ofKind(const QList<PaintRecord>& records, PaintRecord::Kind kind)
{
    QList<PaintRecord> result;
    for (const PaintRecord& record : records) {
        if (record.kind == kind)
            result.append(record);
    }
    return result;
}

QRectF scaled(const QRectF& rect, double zoom)
{
    // Scales position and size alike: (10, 20, 30, 40) at zoom 1.2 becomes (12, 24, 36, 48).
    return QRectF(rect.x() * zoom, rect.y() * zoom, rect.width() * zoom, rect.height() * zoom);
}

RecordingEngine::RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

bool RecordingEngine::begin(QPaintDevice*)
{
    // Marks the engine active, which QPainter requires before it sends any primitives.
    setActive(true);
    return true;
}

bool RecordingEngine::end()
{
    setActive(false);
    return true;
}

void RecordingEngine::updateState(const QPaintEngineState& state)
{
    const DirtyFlags dirty = state.state();
    // Only the parts flagged as dirty are copied, so a pen set earlier survives a later transform
    // change.
    if (dirty & DirtyPen)
        m_pen = state.pen();
    if (dirty & DirtyBrush)
        m_brush = state.brush();
    if (dirty & DirtyFont)
        m_font = state.font();
    if (dirty & DirtyTransform)
        m_transform = state.transform();
    if (dirty & DirtyHints)
        m_antialiased = state.renderHints() & QPainter::Antialiasing;
}

PaintRecord RecordingEngine::start(PaintRecord::Kind kind) const
{
    PaintRecord record;
    record.kind = kind;
    record.pen = m_pen;
    record.brush = m_brush;
    record.antialiased = m_antialiased;
    record.transform = m_transform;
    return record;
}

void RecordingEngine::drawEllipse(const QRectF& rect)
{
    PaintRecord record = start(PaintRecord::Ellipse);
    // mapRect yields the bounding box, so under a rotation the record holds the box around the
    // ellipse, not its true outline.
    record.rect = m_transform.mapRect(rect);
    records.append(record);
}

void RecordingEngine::drawLines(const QLineF* lines, int lineCount)
{
    // One record per line, so a test can inspect each segment of a batch on its own.
    for (int i = 0; i < lineCount; ++i) {
        PaintRecord record = start(PaintRecord::Line);
        record.line = m_transform.map(lines[i]);
        records.append(record);
    }
}

void RecordingEngine::drawPolygon(const QPointF* points, int pointCount, PolygonDrawMode)
{
    PaintRecord record = start(PaintRecord::Polygon);
    for (int i = 0; i < pointCount; ++i)
        record.polygon.append(m_transform.map(points[i]));
    records.append(record);
}

void RecordingEngine::drawPath(const QPainterPath& path)
{
    PaintRecord record = start(PaintRecord::Path);
    record.path = m_transform.map(path);
    records.append(record);
}

void RecordingEngine::drawRects(const QRectF* rects, int rectCount)
{
    for (int i = 0; i < rectCount; ++i) {
        PaintRecord record = start(PaintRecord::Rect);
        record.rect = m_transform.mapRect(rects[i]);
        records.append(record);
    }
}

void RecordingEngine::drawTextItem(const QPointF& p, const QTextItem& textItem)
{
    PaintRecord record = start(PaintRecord::Text);
    // Text and font come from the text item; the baseline is the item's start point in device
    // coordinates.
    record.text = textItem.text();
    record.font = textItem.font();
    record.baseline = m_transform.map(p);
    records.append(record);
}

// Pixmaps leave no record.
void RecordingEngine::drawPixmap(const QRectF&, const QPixmap&, const QRectF&) {}
