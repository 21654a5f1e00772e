#pragma once

#include <QHash>
#include <QIcon>
#include <QProxyStyle>

// The application's style with its standard icons kept once made. Qt's
// styles build a standard icon anew at each request, decoding its pictures
// each time; the window asks for the same few (a tool bar's extension
// arrow, a dock's float and close buttons) for each of its four tool bars
// and fifteen docks, which was a notable part of a start. Everything else is
// the named style's own. An icon is kept per kind and layout direction (the
// option's, else the application's), the only parts of a request Qt's
// standard icons depend on.
class StandardIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Wraps a new instance of the style named key (as QStyleFactory knows it).
    explicit StandardIconStyle(const QString& key);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                       const QWidget* widget) const override;

    // The icons are made again after a change of the style's setup.
    void polish(QApplication* application) override;
    using QProxyStyle::polish;

private:
    mutable QHash<int, QIcon> m_icons;
};
