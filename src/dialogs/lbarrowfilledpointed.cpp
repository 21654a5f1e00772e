/*
 * Paints the sample of arrow type 3 as a notched head filled black.
 */
#include "dialogs/lbarrowfilledpointed.h"

#include <QPainter>

LBArrowFilledPointed::LBArrowFilledPointed() : LBArrowItem(3) {}

void LBArrowFilledPointed::paintHead(QPainter* painter, int c) const
{
    paintNotched(painter, c, Qt::black);
}
