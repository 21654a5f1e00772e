#pragma once

#include <QPoint>
#include <QRect>
#include <QString>

class Machine;
class DisplaySettings;

// Base of everything drawn on a machine's canvas. Coordinates are canvas
// units with y pointing down; a deleted object stays in its lists and every
// traversal skips it.
class GObject
{
public:
    explicit GObject(double x = 0.0, double y = 0.0);
    virtual ~GObject();

    virtual void setPosition(double x, double y);
    virtual void setX(double x);
    virtual void setY(double y);
    virtual void move(double dx, double dy);
    virtual QString toolTipText(Machine* machine, const DisplaySettings* options) = 0;
    virtual QRect toolTipRect(const QPoint& point) = 0;

    double xpos;
    double ypos;
    bool selected;
    bool deleted;

protected:
    GObject(const GObject&) = default;
    GObject& operator=(const GObject&) = default;
};
