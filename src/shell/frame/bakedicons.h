#pragma once

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

// The window's SVG icons rendered at build time at the tool bar's size, so
// that the tool bars a start paints need no SVG parsed: the drawings and
// rendering were most of the first paint. The tables are made by the build's
// own tool (tools/iconbake) with the same rendering as SvgIconEngine's, so
// the pixels are the same; other sizes are rendered from the SVG as before.
class BakedIcons
{
public:
    struct Picture
    {
        const char16_t* resource; // ":/images/win/filenew.svg"
        int size;                 // the asked size, size by size pixels
        int width;
        int height;
        const quint32* pixels; // premultiplied ARGB, width by height
    };

    // The baked picture of the drawing `resource` asked at `size`, sharing
    // the compiled-in pixels; null when none was baked for them.
    static QImage picture(const QString& resource, const QSize& size);
    static const QList<Picture>& pictures();
};
