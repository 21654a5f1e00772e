/*
 * Runs STM32 firmware work through the shared runner. build executes the one command line that
 * setCommand stored, while each step assembles a command for one tool of the STM32 kit and answers
 * whether it exited with 0. The steps all go through runProcess, with the inherited environment
 * and the current folder, and only compiles classify their output. compile makes the objects that
 * archive, link, size and the image steps take by path, and download hands the finished file to
 * the serial flash loader.
 */
#include "firmware/buildercmd.h"

#include "firmware/toolkit.h"
#include "firmware/toolkitforboard.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

// The kit is looked up by board name on each call rather than held.
Toolkit* stm32Kit()
{
    return toolkitForBoard(QStringLiteral("stm32"));
}

} // namespace

BuilderCmd::BuilderCmd(QObject* parent) : Builder(parent) {}

bool BuilderCmd::build(bool)
{
    RunOptions options;
    // The command's own folders come after the system's, so that they add
    // tools without shadowing the system's.
    options.pathsAfter = m_commandPaths;
    options.workingFolder = m_folder;
    // The build's command gets ten minutes to finish; the steps keep the 30 s default.
    options.endLimitMs = buildLimitMs;
    const bool ok = runProgram(m_command, options) == 0;
    // sgFinished follows on every path once runProgram returns, a failed start included.
    emit sgFinished(ok);
    return ok;
}

bool BuilderCmd::check(int, QString&)
{
    // No check is made for this builder; every task passes.
    return true;
}

void BuilderCmd::setCommand(const QStringList& paths, const QStringList& command,
                            const QString& folder)
{
    m_commandPaths = paths;
    m_command = command;
    m_folder = folder;
}

int BuilderCmd::sourceType(const QString& fileName)
{
    // Matching is case-sensitive, except that .S and .s both count as assembly; main.C or x.h give
    // 3.
    if (fileName.endsWith(QLatin1String(".c"))) {
        return 0;
    }
    if (fileName.endsWith(QLatin1String(".cpp")) || fileName.endsWith(QLatin1String(".cxx")) ||
        fileName.endsWith(QLatin1String(".cc"))) {
        return 1;
    }
    if (fileName.endsWith(QLatin1String(".S")) || fileName.endsWith(QLatin1String(".s"))) {
        return 2;
    }
    return 3;
}

bool BuilderCmd::compile(QStringList& objects, const QStringList& sources,
                         const QStringList& cFlags, const QStringList& cxxFlags,
                         const QStringList& asmFlags, const QString& objectFolder)
{
    Toolkit* kit = stm32Kit();
    QHash<QString, int> seen;
    for (const QString& source : sources) {
        const QString fileName = QFileInfo(source).fileName();
        const int type = sourceType(source);
        if (type == 3) {
            emit logError(tr("Unknown source type: %0").arg(fileName));
            continue;
        }
        // Two sources of one name in different folders must not overwrite
        // each other's object.
        const int count = ++seen[fileName];
        const QString objectName = count == 1 ? fileName + QStringLiteral(".o")
                                              : QStringLiteral("%1-%2.o").arg(fileName).arg(count);
        const QString object = QDir(objectFolder).filePath(objectName);
        QStringList command;
        if (type == 1) {
            command << kit->toolPath(Toolkit::CxxCompiler) << QStringLiteral("-c") << cxxFlags;
        } else {
            // C and assembly sources both use the C compiler, each with its own flags.
            command << kit->toolPath(Toolkit::CCompiler) << QStringLiteral("-c")
                    << (type == 2 ? asmFlags : cFlags);
        }
        command << QStringLiteral("-o") << object << source;
        // The first failure stops the loop, leaving objects with only those made so far.
        if (runProcess(command, true) != 0) {
            return false;
        }
        objects.append(object);
    }
    return true;
}

bool BuilderCmd::archive(const QString& library, const QStringList& objects)
{
    // With rcs the library is created when missing, its members are replaced and its index is
    // written.
    return runProcess(QStringList{stm32Kit()->toolPath(Toolkit::Archiver), QStringLiteral("rcs"),
                                  library} +
                          objects,
                      false) == 0;
}

bool BuilderCmd::link(const QString& output, const QStringList& objects, const QStringList& flags)
{
    // -lcore comes after the objects so that the linker resolves their references from the core
    // library.
    const QStringList command = QStringList{stm32Kit()->toolPath(Toolkit::CCompiler)} + flags +
                                QStringList{QStringLiteral("-o"), output} + objects +
                                QStringList{QStringLiteral("-lcore")};
    return runProcess(command, false) == 0;
}

bool BuilderCmd::makeBinary(const QString& input, const QString& output)
{
    // -S leaves symbols and debug sections out of the raw image.
    return runProcess({stm32Kit()->toolPath(Toolkit::ObjectCopier), QStringLiteral("-O"),
                       QStringLiteral("binary"), QStringLiteral("-S"), input, output},
                      false) == 0;
}

bool BuilderCmd::makeHex(const QString& input, const QString& output)
{
    return runProcess({stm32Kit()->toolPath(Toolkit::ObjectCopier), QStringLiteral("-O"),
                       QStringLiteral("ihex"), input, output},
                      false) == 0;
}

bool BuilderCmd::size(const QString& file, const QStringList& flags)
{
    return runProcess(QStringList{stm32Kit()->toolPath(Toolkit::SizeTool)} + flags +
                          QStringList{file},
                      false) == 0;
}

bool BuilderCmd::download(const QString& file, const QString& boardId)
{
    // Only stm32f103C6 names a device; any other board id passes an empty word after -i.
    const QString device = boardId == QLatin1String("stm32f103C6")
                               ? QStringLiteral("STM32F1_Low-density_32K")
                               : QString();
    // "COM5" gives 5; a device path is passed as it is.
    QString portNumber = port;
    if (portNumber.startsWith(QLatin1String("COM"))) {
        portNumber.remove(QStringLiteral("COM"));
    }
    // The port runs at 8 data bits, even parity and one stop bit; the DTR and RTS settings before
    // -i and after -d bracket the erase and the download.
    const QStringList command = {stm32Kit()->flasherPath(), QStringLiteral("-c"),
                                 QStringLiteral("--pn"),    portNumber,
                                 QStringLiteral("--br"),    rate,
                                 QStringLiteral("--db"),    QStringLiteral("8"),
                                 QStringLiteral("--pr"),    QStringLiteral("EVEN"),
                                 QStringLiteral("--sb"),    QStringLiteral("1"),
                                 QStringLiteral("--ec"),    QStringLiteral("OFF"),
                                 QStringLiteral("--to"),    QStringLiteral("10000"),
                                 QStringLiteral("--co"),    QStringLiteral("ON"),
                                 QStringLiteral("-Dtr"),    QStringLiteral("--Hi"),
                                 QStringLiteral("-Rts"),    QStringLiteral("--Lo"),
                                 QStringLiteral("-i"),      device,
                                 QStringLiteral("-e"),      QStringLiteral("--all"),
                                 QStringLiteral("-d"),      file,
                                 QStringLiteral("-Dtr"),    QStringLiteral("--Lo"),
                                 QStringLiteral("-Rts"),    QStringLiteral("--Lo")};
    return runProcess(command, false) == 0;
}

int BuilderCmd::runProcess(const QStringList& commandLine, bool classify)
{
    // Defaults: no extra folders, the current folder, and 30 s each to start and to finish.
    RunOptions options;
    options.classify = classify;
    return runProgram(commandLine, options);
}
