/*
 * Builds and checks the command line for a J-Link GDB server: it derives a device name from a link
 * script file name, converts the server path to and from its one-word settings form, checks the
 * port, and finds server executables under a folder. search() keeps a file only when
 * programRefusal() accepts it, and programRefusal() asks serverName(), so the name test lives in
 * one place. arguments() puts the SWO port one above the GDB port, and with portValid() capping
 * the port at 65534 the SWO port stays at most 65535.
 */
#include "gdb/servercommandline.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFileInfo>

QString ServerCommandLine::device(const QString& linkScriptFileName)
{
    // Takes the text before the first underscore and drops its last two characters, so
    // "STM32F407VG_FLASH.ld" gives "STM32F407VG" and then "STM32F407". A name without an
    // underscore is used whole, and a part shorter than two characters is returned unchanged.
    const QString part = linkScriptFileName.section(QLatin1Char('_'), 0, 0);
    return part.size() < 2 ? part : part.left(part.size() - 2);
}

// The stored form: each blank as "?" (the settings value is one word), a "?" of the path as
// "%3F" and a "%" as "%25", so that a path's own "?" is not read back as a blank. Any other
// "%" reads as itself, as it did before the escapes.
QString ServerCommandLine::programFromSetting(const QString& jlinkUrl)
{
    // For example, "a?b%3Fc" reads back as "a b?c", and "a%20b" stays "a%20b" because only 3F and
    // 25 are taken as escapes.
    QString program;
    program.reserve(jlinkUrl.size());
    for (qsizetype i = 0; i < jlinkUrl.size(); ++i) {
        const QChar c = jlinkUrl.at(i);
        if (c == QLatin1Char('?')) {
            program += QLatin1Char(' ');
        } else if (c == QLatin1Char('%') &&
                   jlinkUrl.mid(i + 1, 2).compare(QLatin1String("3F"), Qt::CaseInsensitive) == 0) {
            program += QLatin1Char('?');
            i += 2;
        } else if (c == QLatin1Char('%') && jlinkUrl.mid(i + 1, 2) == QLatin1String("25")) {
            program += QLatin1Char('%');
            i += 2;
        } else {
            program += c;
        }
    }
    return program;
}

QString ServerCommandLine::settingFromProgram(const QString& program)
{
    QString setting;
    setting.reserve(program.size());
    // This is the inverse of programFromSetting(): "a b?c" is stored as "a?b%3Fc".
    for (const QChar c : program) {
        if (c == QLatin1Char(' '))
            setting += QLatin1Char('?');
        else if (c == QLatin1Char('?'))
            setting += QLatin1String("%3F");
        else if (c == QLatin1Char('%'))
            setting += QLatin1String("%25");
        else
            setting += c;
    }
    return setting;
}

bool ServerCommandLine::portValid(const QString& port)
{
    // ASCII digits and nothing else: no sign, no blank around them, no other script's digits.
    if (port.isEmpty())
        return false;
    for (const QChar c : port) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    // Once only digits are left, toInt() fails only when the number overflows an int, and ok then
    // rules it out.
    const int number = port.toInt(&ok);
    return ok && number >= 1 && number <= 65534;
}

QStringList ServerCommandLine::arguments(const QString& program, const QString& device,
                                         const QString& speed, const QString& port)
{
    // The port is expected to have passed portValid(). Otherwise toInt() yields 0 and the SWO port
    // becomes 1.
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
    // Symbolic links are skipped. Results are absolute paths even when the folder is given as a
    // relative one.
    QDirIterator it(folder, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (programRefusal(path).isEmpty())
            found << it.fileInfo().absoluteFilePath();
    }
    return found;
}
