#include "editor/formattercommand.h"

#include "editor/editorlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

FormatterCommand FormatterCommand::choose()
{
    FormatterCommand command;
    const QString tools = QDir::currentPath() + QLatin1String("/tools");
    const QFileInfo local(tools + QLatin1String("/clang-format"));
    if (local.isFile() && local.isExecutable()) {
        command.paths << tools;
    } else {
        qCDebug(lcEditor).noquote() << QCoreApplication::translate(
            "CustomTextEdit", "not install /tools/clang-format.exe,use default");
    }
    return command;
}

QStringList FormatterCommand::arguments(const QByteArray& utf8Text) const
{
    return {program,
            QStringLiteral("-style"),
            QStringLiteral("WebKit"),
            QStringLiteral("-offset"),
            QStringLiteral("0"),
            QStringLiteral("-length"),
            QString::number(utf8Text.size())};
}
