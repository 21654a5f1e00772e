#pragma once

#include <QColor>
#include <QString>

// What the state and the task box dialogs edit of a node: its name and
// description, and the circle it is drawn as.
struct NodeCircle
{
    QString name;
    QString description;
    int radius = 40;
    int lineWidth = 1;
    QColor colour;

    bool operator==(const NodeCircle& other) const
    {
        return name == other.name && description == other.description && radius == other.radius &&
               lineWidth == other.lineWidth && colour == other.colour;
    }
};
