#pragma once

#include <QCursor>
#include <QIcon>
#include <QString>

// The window's compiled-in icons under ":/images/win/", named without the
// suffix ("filenew"), and the canvas cursors drawn from the same pictures.
class Icons
{
public:
    static QString path(const QString& name);
    static QIcon icon(const QString& name);
    // The icon at 24 by 24 pixels with the hot spot in its centre.
    static QCursor cursor(const QString& name);
    static QPixmap pixmap(const QString& name, int size);
};
