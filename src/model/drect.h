#pragma once

#include <QRect>

// A rectangle of doubles that is not normalised on construction, so a
// rectangle dragged up or left keeps the corners as the user made them.
class DRect
{
public:
    DRect();
    DRect(double x1, double y1, double x2, double y2);

    void clear();
    void moveBy(double dx, double dy);
    void normalize();
    bool contains(double x, double y) const;
    QRect toRect() const;
    QRect toScaledRect(double scale) const;

    double x1;
    double x2;
    double y1;
    double y2;
};
