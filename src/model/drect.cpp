/*
 * Rectangle arithmetic on corners kept in any order until normalize() sorts them. The conversions
 * to QRect truncate toward zero.
 */
#include "model/drect.h"

#include <algorithm>
#include <utility>

DRect::DRect() : x1(0.0), x2(0.0), y1(0.0), y2(0.0) {}

DRect::DRect(double x1, double y1, double x2, double y2) : x1(x1), x2(x2), y1(y1), y2(y2) {}

void DRect::clear()
{
    x1 = x2 = y1 = y2 = 0.0;
}

void DRect::moveBy(double dx, double dy)
{
    x1 += dx;
    x2 += dx;
    y1 += dy;
    y2 += dy;
}

void DRect::normalize()
{
    if (x1 > x2)
        std::swap(x1, x2);
    if (y1 > y2)
        std::swap(y1, y2);
}

bool DRect::contains(double x, double y) const
{
    // Edges are excluded and the corner order does not matter, so a point on a border is outside.
    return std::min(x1, x2) < x && x < std::max(x1, x2) && std::min(y1, y2) < y &&
           y < std::max(y1, y2);
}

QRect DRect::toRect() const
{
    // Width and height come from the raw corners, so an unnormalised rectangle gives a negative
    // size.
    return QRect(int(x1), int(y1), int(x2 - x1), int(y2 - y1));
}

QRect DRect::toScaledRect(double scale) const
{
    return QRect(int(x1 * scale), int(y1 * scale), int((x2 - x1) * scale), int((y2 - y1) * scale));
}
