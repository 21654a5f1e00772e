/*
 * Scales the canvas widget with the zoom factor. step multiplies or divides the factor by
 * stepFactor and resizes the canvas by the same ratio; reset divides the size by the accumulated
 * factor and returns to 1.0.
 */
#include "diagram/zoom.h"

#include "diagram/diagramlog.h"
#include "diagram/pixels.h"

#include <QWidget>

#include <cstdio>

bool Zoom::step(QWidget* canvas, bool in)
{
    const double factor = in ? stepFactor : 1.0 / stepFactor;
    const double next = m_value * factor;
    // Example: at about 46.0 (1.2 to the 21st), stepping in gives about 55.2, which is past
    // maximum, so the step is refused.
    if (!(next > minimum && next < maximum))
        return false;
    m_value = next;
    if (!canvas)
        return true;
    int width = toPixelSize(factor * canvas->width());
    int height = toPixelSize(factor * canvas->height());
    if (const QWidget* parent = canvas->parentWidget()) {
        width = qMax(width, parent->width());
        height = qMax(height, parent->height());
    }
    canvas->resize(width, height);
    return true;
}

void Zoom::reset(QWidget* canvas)
{
    // Qt's own formatting has no hexadecimal floats.
    char text[64];
    std::snprintf(text, sizeof text, "%a", m_value);
    qCDebug(lcDiagram, "%s", text);
    if (canvas)
        canvas->resize(toPixelSize(canvas->width() / m_value),
                       toPixelSize(canvas->height() / m_value));
    m_value = 1.0;
    if (canvas)
        canvas->repaint();
}
