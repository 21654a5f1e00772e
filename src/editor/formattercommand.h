#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// How clang-format is run over a whole text, shared by the editor's format
// command and the background formatter: the copy in "tools" under the
// working folder when there is an executable one, else clang-format from the
// search path; WebKit style over the whole text.
class FormatterCommand
{
public:
    // Looks at the working folder now; says on the debug output when the
    // search path is used.
    static FormatterCommand choose();

    // The program first, then its arguments for this UTF-8 text: "-length"
    // is its byte count, so a text with non-ASCII characters is formatted
    // to its end.
    QStringList arguments(const QByteArray& utf8Text) const;

    QString program = QStringLiteral("clang-format");
    // Searched before the inherited search path.
    QStringList paths;
};
