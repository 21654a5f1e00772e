/*
 * Paints the sample of arrow type 2 as a white-filled triangle head.
 */
#include "dialogs/lbarrowwhite.h"

#include <QPainter>

LBArrowWhite::LBArrowWhite() : LBArrowItem(2) {}

void LBArrowWhite::paintHead(QPainter* painter, int c) const
{
    paintTriangle(painter, c, Qt::white);
}
