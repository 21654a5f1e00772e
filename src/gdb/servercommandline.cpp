#include "gdb/servercommandline.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

QString ServerCommandLine::device(const QString& linkScriptFileName)
{
    const QString part = linkScriptFileName.section(QLatin1Char('_'), 0, 0);
    return part.size() < 2 ? part : part.left(part.size() - 2);
}

QString ServerCommandLine::programFromSetting(const QString& jlinkUrl)
{
    QString program = jlinkUrl;
    return program.replace(QLatin1Char('?'), QLatin1Char(' '));
}

QString ServerCommandLine::settingFromProgram(const QString& program)
{
    QString setting = program;
    return setting.replace(QLatin1Char(' '), QLatin1Char('?'));
}

bool ServerCommandLine::portValid(const QString& port)
{
    bool ok = false;
    const int number = port.toInt(&ok);
    return ok && number >= 1 && number <= 65534;
}

QStringList ServerCommandLine::arguments(const QString& program, const QString& device,
                                         const QString& speed, const QString& port)
{
    return {program,
            QStringLiteral("-device"),
            device,
            QStringLiteral("-endian"),
            QStringLiteral("little"),
            QStringLiteral("-if"),
            QStringLiteral("SWD"),
            QStringLiteral("-speed"),
            speed,
            QStringLiteral("-port"),
            port,
            QStringLiteral("-swoport"),
            QString::number(port.toInt() + 1),
            QStringLiteral("-singlerun")};
}

bool ServerCommandLine::serverName(const QString& fileName)
{
    return fileName.startsWith(QLatin1String("JLinkGDBServer"));
}

QString ServerCommandLine::programRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || !info.isExecutable())
        return QCoreApplication::translate("gdbDebugger", "No program at %1.").arg(path);
    if (!serverName(info.fileName()))
        return QCoreApplication::translate("gdbDebugger", "%1 is not a J-Link GDB server.")
            .arg(path);
    return QString();
}

QStringList ServerCommandLine::search(const QString& folder)
{
    QStringList found;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return found;
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (programRefusal(path).isEmpty())
            found << it.fileInfo().absoluteFilePath();
    }
    return found;
}
