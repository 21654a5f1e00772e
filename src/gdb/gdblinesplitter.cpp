/*
 * Keeps unread output in one buffer with a read position and a search mark. append drops the
 * handed-out prefix before adding, and moves the mark back by the same amount so it stays valid.
 */
#include "gdb/gdblinesplitter.h"

void GdbLineSplitter::append(const QByteArray& chunk)
{
    if (m_start > 0) {
        m_buffer.remove(0, m_start);
        m_searched -= m_start;
        m_start = 0;
    }
    m_buffer.append(chunk);
}

std::optional<QByteArray> GdbLineSplitter::nextLine()
{
    // Each pass consumes one line end, so the loop ends with the buffer.
    while (true) {
        // Rescans only bytes not yet searched: after "ab\ncd" gave "ab", a chunk "e\n" turns the
        // buffer into "cde\n" and the search starts at 2.
        const qsizetype end = m_buffer.indexOf('\n', qMax(m_searched, m_start));
        if (end < 0) {
            m_searched = m_buffer.size();
            return std::nullopt;
        }
        qsizetype lineEnd = end;
        if (lineEnd > m_start && m_buffer.at(lineEnd - 1) == '\r')
            --lineEnd;
        const QByteArray line = m_buffer.mid(m_start, lineEnd - m_start);
        m_start = end + 1;
        m_searched = m_start;
        if (!line.isEmpty())
            return line;
    }
}

void GdbLineSplitter::clear()
{
    m_buffer.clear();
    m_start = 0;
    m_searched = 0;
}
