/*
 * Stores a canvas object's position and flags. New objects start unselected and not deleted, and
 * move() shifts the position by an offset.
 */
#include "model/gobject.h"

GObject::GObject(double x, double y) : xpos(x), ypos(y), selected(false), deleted(false) {}

GObject::~GObject() = default;

void GObject::setPosition(double x, double y)
{
    xpos = x;
    ypos = y;
}

void GObject::setX(double x)
{
    xpos = x;
}

void GObject::setY(double y)
{
    ypos = y;
}

void GObject::move(double dx, double dy)
{
    xpos += dx;
    ypos += dy;
}
