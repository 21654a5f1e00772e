/*
 * Splits a file's bytes into lines and picks the line end to write after each, so that a copied
 * file keeps any CR that is the line's own.
 */
#include "firmware/bytelines.h"

QList<QByteArray> ByteLines::split(const QByteArray& bytes)
{
    QList<QByteArray> result = bytes.split('\n');
    // Splitting "a\n" gives "a" and an empty piece; dropping that piece leaves one line.
    if (!result.isEmpty() && result.last().isEmpty()) {
        result.removeLast();
    }
    for (QByteArray& line : result) {
        if (line.endsWith('\r')) {
            line.chop(1);
        }
    }
    return result;
}

QByteArray ByteLines::endOf(const QByteArray& line)
{
    return line.endsWith('\r') ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
}
