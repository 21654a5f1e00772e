/*
 * Converts 1-based columns of a line between UTF-8 bytes and characters, counting one character
 * per non-continuation byte; lines are split once at construction. Out-of-range input comes back
 * unchanged, and columns past a line's end go one for one.
 */
#include "analysis/utf8columns.h"

namespace {

bool isContinuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

} // namespace

Utf8Columns::Utf8Columns(const QString& text) : m_lines(text.toUtf8().split('\n')) {}

// For the line "é=1" (bytes C3 A9 3D 31), byte column 3 counts one lead byte in the first two and
// gives character column 2; toByteColumn(2) skips C3 A9 and returns 3.
int Utf8Columns::toCharColumn(int line, int byteColumn) const
{
    if (line < 1 || line > m_lines.size() || byteColumn < 1) {
        return byteColumn;
    }
    const QByteArray& bytes = m_lines.at(line - 1);
    const int end = qMin<int>(byteColumn - 1, bytes.size());
    int characters = 0;
    for (int i = 0; i < end; ++i) {
        if (!isContinuation(bytes.at(i))) {
            ++characters;
        }
    }
    return characters + 1 + qMax(0, byteColumn - 1 - end);
}

int Utf8Columns::toByteColumn(int line, int charColumn) const
{
    if (line < 1 || line > m_lines.size() || charColumn < 1) {
        return charColumn;
    }
    const QByteArray& bytes = m_lines.at(line - 1);
    int characters = 0;
    int i = 0;
    while (i < bytes.size() && characters < charColumn - 1) {
        ++i;
        while (i < bytes.size() && isContinuation(bytes.at(i))) {
            ++i;
        }
        ++characters;
    }
    return i + 1 + (charColumn - 1 - characters);
}
