/*
 * Paints the sample of arrow type 4 as a notched head filled white.
 */
#include "dialogs/lbarrowwhitepointed.h"

#include <QPainter>

LBArrowWhitePointed::LBArrowWhitePointed() : LBArrowItem(4) {}

void LBArrowWhitePointed::paintHead(QPainter* painter, int c) const
{
    paintNotched(painter, c, Qt::white);
}
