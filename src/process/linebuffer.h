#pragma once

#include <QByteArray>
#include <QList>

// Turns the chunks a child writes into whole lines: a line cut between two
// reads comes out once, whole. Lines come without their line feed (and
// without a carriage return before it); the tail after the last line feed is
// held until more comes or flush() is called. A tail that grows past
// maxLine bytes without a line feed comes out as a line of its own, so one
// endless line cannot eat the memory.
class LineBuffer
{
public:
    static constexpr qsizetype maxLine = 1 << 16;

    QList<QByteArray> feed(const QByteArray& chunk);
    // The held tail as a last line; empty when none is held.
    QList<QByteArray> flush();

    bool holdsTail() const { return !m_tail.isEmpty(); }

private:
    QByteArray m_tail;
};
