#pragma once

#include "diagram/drawarea.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

// Mouse gestures on the canvas as a user makes them. Moves carry the held
// left button, as a mouse sends them.
inline void moveOnCanvas(DrawArea* canvas, const QPoint& p)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(p), canvas->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas, &event);
}

// A press at `from`, a first move beside it, a move to `to` and the release
// there; from == to is a click.
inline void dragOnCanvas(DrawArea* canvas, const QPoint& from, const QPoint& to)
{
    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, from);
    if (from != to) {
        moveOnCanvas(canvas, from + QPoint(1, 1));
        moveOnCanvas(canvas, to);
    }
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, to);
}
