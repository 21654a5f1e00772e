#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Columns of one text in two units: libclang counts the bytes of the UTF-8
// text, the editor counts characters. Lines and columns are 1-based on both
// sides; a line or column past the end is clamped to it.
class Utf8Columns
{
public:
    explicit Utf8Columns(const QString& text);

    int toCharColumn(int line, int byteColumn) const;
    int toByteColumn(int line, int charColumn) const;

private:
    QList<QByteArray> m_lines;
};
