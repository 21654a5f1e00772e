/*
 * Paints the sample of arrow type 1 as a black-filled triangle head.
 */
#include "dialogs/lbarrowfilled.h"

#include <QPainter>

LBArrowFilled::LBArrowFilled() : LBArrowItem(1) {}

void LBArrowFilled::paintHead(QPainter* painter, int c) const
{
    paintTriangle(painter, c, Qt::black);
}
