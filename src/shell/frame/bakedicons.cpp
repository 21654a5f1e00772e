/*
 * Finds a baked picture by linear search on resource path and edge size, wrapping its pixels
 * without copying them.
 */
#include "shell/frame/bakedicons.h"

QImage BakedIcons::picture(const QString& resource, const QSize& size)
{
    // Each entry holds one edge length, so a non-square size can never match.
    if (size.width() != size.height()) {
        return {};
    }
    for (const Picture& picture : pictures()) {
        if (picture.size == size.width() && QStringView(picture.resource) == resource) {
            return QImage(reinterpret_cast<const uchar*>(picture.pixels), picture.width,
                          picture.height, picture.width * int(sizeof(quint32)),
                          QImage::Format_ARGB32_Premultiplied);
        }
    }
    return {};
}
