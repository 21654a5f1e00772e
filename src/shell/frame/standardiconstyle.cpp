/*
 * Serves each standard icon from a cache keyed by kind and layout direction, asking the wrapped
 * style only on a miss; polish empties the cache.
 */
#include "shell/frame/standardiconstyle.h"

#include <QGuiApplication>
#include <QStyleOption>

StandardIconStyle::StandardIconStyle(const QString& key) : QProxyStyle(key) {}

QIcon StandardIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                      const QWidget* widget) const
{
    // As the wrapped style reads it: from the option, else the application's.
    const Qt::LayoutDirection direction =
        option ? option->direction : QGuiApplication::layoutDirection();
    // There are two keys for each kind: kind 5 gives 10 for left-to-right and 11 for
    // right-to-left.
    const int key = int(standardIcon) * 2 + (direction == Qt::RightToLeft ? 1 : 0);
    const auto kept = m_icons.constFind(key);
    if (kept != m_icons.constEnd()) {
        return *kept;
    }
    const QIcon icon = QProxyStyle::standardIcon(standardIcon, option, widget);
    m_icons.insert(key, icon);
    return icon;
}

void StandardIconStyle::polish(QApplication* application)
{
    // The cache is cleared before the wrapped style polishes, so icons made under the old setup
    // are not served afterwards.
    m_icons.clear();
    QProxyStyle::polish(application);
}
