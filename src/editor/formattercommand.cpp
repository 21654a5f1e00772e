#include "editor/formattercommand.h"

#include "editor/editorlog.h"

FormatterCommand FormatterCommand::choose(const ToolPaths& tools)
{
    FormatterCommand command;
    // Asks for the default name; an empty answer keeps the bare name.
    const QString found = tools.program(command.program);
    if (!found.isEmpty()) {
        command.program = found;
    } else {
        qCDebug(lcEditor).noquote()
            << "clang-format is neither in" << tools.toolsFolder() << "nor on the search path";
    }
    return command;
}

QStringList FormatterCommand::arguments(const QByteArray& utf8Text) const
{
    // An offset of 0 and a length of the byte count cover the whole text: 12 bytes give "-length
    // 12".
    return {program,
            QStringLiteral("-style"),
            QStringLiteral("WebKit"),
            QStringLiteral("-offset"),
            QStringLiteral("0"),
            QStringLiteral("-length"),
            QString::number(utf8Text.size())};
}
