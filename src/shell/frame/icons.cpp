#include "shell/frame/icons.h"

#include "shell/frame/svgiconengine.h"

#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

QString Icons::path(const QString& name)
{
    return QStringLiteral(":/images/win/") + name + QStringLiteral(".svg");
}

QIcon Icons::icon(const QString& name)
{
    return QIcon(new SvgIconEngine(path(name)));
}

// Rendered directly rather than through the icon engine, so that a cursor
// does not depend on which image plugins the platform has loaded.
QPixmap Icons::pixmap(const QString& name, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(path(name));
    if (renderer.isValid()) {
        QPainter painter(&pixmap);
        renderer.render(&painter);
    }
    return pixmap;
}

QCursor Icons::cursor(const QString& name)
{
    constexpr int size = 24;
    return QCursor(pixmap(name, size), size / 2, size / 2);
}
