#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

// The drag payload of a library entry: the full path of one task or driver
// file, as a QDataStream string (a 32-bit big-endian byte count, then the
// path's UTF-16 code units, big-endian). Writer and reader fix the stream
// version, so the bytes do not drift with the toolkit's default.
class LibraryPayload
{
public:
    // "text/corvane-file".
    static QString mimeType();

    static QByteArray write(const QString& path);
    // False, with path untouched, unless the bytes hold exactly one whole,
    // non-empty string.
    static bool read(const QByteArray& bytes, QString* path);
    // The path carried by the data under mimeType(), or false.
    static bool read(const QMimeData* data, QString* path);
};
