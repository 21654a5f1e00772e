#pragma once

#include <QByteArray>

#include <optional>

// Cuts GDB's standard output into lines. A chunk may end inside a line; its start waits for
// the next chunk. Lines come out one at a time so that a chunk appended while a line is being
// handled is taken in order behind it.
class GdbLineSplitter
{
public:
    void append(const QByteArray& chunk);
    // The next complete line without "\n" and a "\r" before it; empty lines are passed over.
    std::optional<QByteArray> nextLine();
    // True when every byte appended so far belonged to a complete line.
    bool atLineEnd() const { return m_start >= m_buffer.size(); }
    void clear();

private:
    QByteArray m_buffer;
    // Start of the first line not yet handed out.
    qsizetype m_start = 0;
    // Where the search for the next "\n" resumes: bytes before it hold none.
    qsizetype m_searched = 0;
};
