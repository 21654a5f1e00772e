#pragma once

#include "process/toolpaths.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// How clang-format is run over a whole text, shared by the editor's format
// command and the background formatter: the program's own copy in its tools
// folder when there is an executable one, else clang-format from the search
// path, never one in the folder the program was started in; WebKit style
// over the whole text.
class FormatterCommand
{
public:
    // Looks at the tools now; says on the debug output when none is found.
    static FormatterCommand choose(const ToolPaths& tools = ToolPaths::forProgram());

    // The program first, then its arguments for this UTF-8 text: "-length"
    // is its byte count, so a text with non-ASCII characters is formatted
    // to its end.
    QStringList arguments(const QByteArray& utf8Text) const;

    // An absolute path once found; the bare name when nothing was found, so
    // that the start fails with it.
    QString program = QStringLiteral("clang-format");
};
