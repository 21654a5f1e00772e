#pragma once

#include <QByteArray>
#include <QList>

// A file's lines as bytes, for the rewrites that copy a board project's file line by line.
// make and the C compiler both take CR LF for one line end, so one CR before a line feed
// belongs to the line end; a CR that stays is the line's own and must reach the copy.
class ByteLines
{
public:
    // The lines at each line feed, without it and without one CR before it; the line feed
    // that ends the last line starts no line of its own.
    static QList<QByteArray> split(const QByteArray& bytes);

    // The line end to write after a line: CR LF after one that ends in its own CR, so that
    // the reader drops the line end's CR and not the line's (after a backslash, the line's
    // own CR keeps the next line from being joined to it); else LF.
    static QByteArray endOf(const QByteArray& line);
};
