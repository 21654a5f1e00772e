/*
 * Paints the sample of arrow type 0 as two open lines with no fill, meeting at the tip.
 */
#include "dialogs/lbarrowline.h"

#include <QPainter>

LBArrowLine::LBArrowLine() : LBArrowItem(0) {}

void LBArrowLine::paintHead(QPainter* painter, int c) const
{
    painter->drawLine(c + 20, 10, c + 34, 15);
    painter->drawLine(c + 34, 15, c + 20, 20);
}
