/*
 * Appends each chunk to m_tail and cuts a line at each line feed, dropping one carriage return
 * before it; the rest stays held for the next feed or for flush.
 */
#include "process/linebuffer.h"

namespace {
QByteArray withoutReturn(QByteArray line)
{
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    return line;
}
} // namespace

QList<QByteArray> LineBuffer::feed(const QByteArray& chunk)
{
    QList<QByteArray> lines;
    m_tail += chunk;
    qsizetype start = 0;
    for (qsizetype end = m_tail.indexOf('\n'); end >= 0; end = m_tail.indexOf('\n', start)) {
        lines.append(withoutReturn(m_tail.mid(start, end - start)));
        start = end + 1;
    }
    m_tail.remove(0, start);
    // 70000 bytes with no line feed: one 65536-byte line comes out, 4464 stay held.
    while (m_tail.size() > maxLine) {
        lines.append(m_tail.left(maxLine));
        m_tail.remove(0, maxLine);
    }
    return lines;
}

QList<QByteArray> LineBuffer::flush()
{
    if (m_tail.isEmpty()) {
        return {};
    }
    const QByteArray line = withoutReturn(m_tail);
    m_tail.clear();
    return {line};
}
