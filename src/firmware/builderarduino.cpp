/*
 * Builds and checks an Arduino sketch by composing command lines for arduino-builder and avr-gcc
 * and passing them to the shared runner. options supplies every run's settings: it puts the
 * semicolon-separated extra folders ahead of the search path and picks the firmware output rules.
 * The three run methods differ only in working folder, time limit and classification. The
 * installation root comes from the settings' program through arduinoRootOf, and build and check
 * derive their folders from it and from buildPath. The private slots act only when a QProcess
 * sends them, forwarding its output as red lines and freeing it when it finishes.
 */
#include "firmware/builderarduino.h"

#include "files/folders.h"
#include "files/options.h"
#include "firmware/buildlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

BuilderArduino::BuilderArduino(QObject* parent)
    : Builder(parent), programFolder(QCoreApplication::applicationDirPath())
{
}

// The handed command is ignored; build and check compose their own command lines.
void BuilderArduino::setCommand(const QStringList&, const QStringList&, const QString&) {}

QString BuilderArduino::buildPath() const
{
    // An empty buildRoot falls back to the user's build folder, so root R and name blink give
    // R/blink.
    const QString root = buildRoot.isEmpty() ? buildFolder().absolutePath() : buildRoot;
    return root + QLatin1Char('/') + name;
}

QString BuilderArduino::arduinoRootOf(const QString& program)
{
    const QString folder = QFileInfo(program).absolutePath();
    // A program folder that holds hardware/arduino/avr is the root itself; otherwise
    // /usr/bin/arduino gives /usr/share/arduino once cleanPath folds the "..".
    if (QFileInfo(folder + QLatin1String("/hardware/arduino/avr")).isDir()) {
        return folder;
    }
    return QDir::cleanPath(folder + QLatin1String("/../share/arduino"));
}

QString BuilderArduino::arduinoRoot() const
{
    // Without settings or a configured program there is no root; compilerFolder then relies on
    // tools, and check on a bare avr-gcc.
    if (!settings || settings->arduinoPath.isEmpty()) {
        return QString();
    }
    return arduinoRootOf(settings->arduinoPath);
}

Builder::RunOptions BuilderArduino::options(const QString& workingFolder, int limitMs) const
{
    RunOptions options;
    // Relative extra folders are the program's, never the folder it was started in;
    // empty words add nothing.
    for (const QString& word : paths.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // With programFolder /app the word tools/bin gives /app/tools/bin; an absolute word stays
        // as it is, because absoluteFilePath keeps absolute paths.
        options.pathsBefore << QDir::cleanPath(QDir(programFolder).absoluteFilePath(word));
    }
    options.workingFolder = workingFolder;
    options.startLimitMs = 30000;
    options.endLimitMs = limitMs;
    options.rules = OutputClassifier::Rules::Firmware;
    return options;
}

int BuilderArduino::runProgram(const QStringList& commandLine)
{
    return runProgram(commandLine, options(QDir::currentPath(), toolLimitMs));
}

int BuilderArduino::runLogged(const QStringList& commandLine, bool classify)
{
    // With the build folder as working folder, relative paths in the command resolve there, under
    // the ten-minute build limit by default.
    RunOptions logged = options(buildPath(), buildLimitMs);
    logged.classify = classify;
    return runProgram(commandLine, logged);
}

int BuilderArduino::runCheck(const QStringList& commandLine, QString& output)
{
    qCDebug(lcFirmware).noquote() << commandLine.join(QLatin1Char(' '));
    output.clear();
    QString diagnostics;
    QStringList failures;
    // The check's lines are collected, not shown.
    const auto collect = [&diagnostics](const QString& line) {
        diagnostics += line + QLatin1Char('\n');
    };
    // Red lines join the diagnostics and also failures, whose last entry names how a failed run
    // ended.
    const auto error = [&](const QString& line) {
        collect(line);
        failures << line;
    };
    // Direct connections: the check may run on a builder's worker thread.
    const auto important = connect(this, &Builder::logImportant, collect);
    const auto red = connect(this, &Builder::logError, error);
    RunOptions checked = options(buildPath(), toolLimitMs);
    checked.classify = true;
    const int code = runProgram(commandLine, checked);
    // Disconnecting right after the run keeps later runs of this builder from writing into these
    // locals, which are gone once runCheck returns.
    disconnect(important);
    disconnect(red);
    const QString compiler = QFileInfo(commandLine.value(0)).fileName();
    if (code < 0) {
        // The runner's own account of the end is the last red line it gave.
        const QString end = failures.isEmpty() ? tr("%1 crashed").arg(compiler) : failures.last();
        const QString notStarted =
            QStringLiteral("Cannot start program %1").arg(commandLine.value(0));
        // A start failure keeps the runner's text as it is; any other end gets a full stop if it
        // lacks one, so the fallback "avr-gcc crashed" becomes "avr-gcc crashed.".
        output = end == notStarted || end.endsWith(QLatin1Char('.')) ? end : end + QLatin1Char('.');
        return -1;
    }
    output = diagnostics;
    // A non-zero exit with only blank diagnostics still explains itself: code 1 gives "avr-gcc
    // exited with code 1.".
    if (code != 0 && diagnostics.trimmed().isEmpty()) {
        output = tr("%1 exited with code %2.").arg(compiler).arg(code);
    }
    return code;
}

QString BuilderArduino::compilerFolder() const
{
    const QString root = arduinoRoot();
    const QString kit = root + QLatin1String("/hardware/tools/avr");
    // The kit bundled under the root wins; otherwise the folder of an avr-gcc that tools finds, or
    // empty, which build reports as a failed start.
    if (!root.isEmpty() && QFileInfo(kit).isDir()) {
        return kit;
    }
    const QString compiler = tools.program(QStringLiteral("avr-gcc"));
    return compiler.isEmpty() ? QString() : QFileInfo(compiler).absolutePath();
}

bool BuilderArduino::build(bool)
{
    if (!settings || !QFileInfo(settings->arduinoPath).isFile()) {
        // Nothing runs; the user still learns why nothing was built.
        emit logError(QStringLiteral("Cannot start program %1")
                          .arg(settings ? settings->arduinoPath : QString()));
        return false;
    }
    const QString root = arduinoRoot();
    const QString folder = QFileInfo(settings->arduinoPath).absolutePath();
    // The IDE's program opens a window whose exit code says nothing of the compile; its
    // compile driver does the work.
    QString driver = folder + QLatin1String("/arduino-builder");
    if (!QFileInfo(driver).isExecutable()) {
        driver = tools.program(QStringLiteral("arduino-builder"));
    }
    if (driver.isEmpty()) {
        emit logError(
            QStringLiteral("Cannot start program %1").arg(QStringLiteral("arduino-builder")));
        return false;
    }
    // This local shadows the member tools from here on; it is the compiler folder passed after
    // -tools.
    const QString tools = compilerFolder();
    if (tools.isEmpty()) {
        emit logError(QStringLiteral("Cannot start program %1").arg(QStringLiteral("avr-gcc")));
        return false;
    }
    const QString output = buildPath() + QLatin1String("/build");
    if (!QDir().mkpath(output)) {
        emit logError(tr("Cannot write file %1").arg(output));
        return false;
    }
    // With root /usr/share/arduino and board uno, the driver gets -hardware
    // /usr/share/arduino/hardware and -fqbn arduino:avr:uno.
    QStringList command{driver, QStringLiteral("-compile"), QStringLiteral("-hardware"),
                        root + QLatin1String("/hardware")};
    // Debian keeps the driver's own recipes (ctags) beside it.
    const QString recipes = QDir::cleanPath(folder + QLatin1String("/../share/arduino-builder"));
    if (QFileInfo(recipes + QLatin1String("/platform.txt")).isFile()) {
        command << QStringLiteral("-hardware") << recipes;
    }
    command << QStringLiteral("-tools") << tools << QStringLiteral("-fqbn")
            << QLatin1String("arduino:avr:") + board
            // Debian's core needs the compiler's own name for DECIMAL_DIG.
            << QStringLiteral("-prefs=compiler.cpp.extra_flags=-DDECIMAL_DIG=__DECIMAL_DIG__")
            << QStringLiteral("-build-path") << output
            << buildPath() + QLatin1String("/corvane/corvane.ino");
    // The upload flag is not used; only the compile runs, classified with the firmware rules, and
    // only exit code 0 counts as success.
    return runLogged(command, true) == 0;
}

bool BuilderArduino::check(int id, QString& errors)
{
    const QString root = arduinoRoot();
    QString compiler = root + QLatin1String("/hardware/tools/avr/bin/avr-gcc");
    // Without an executable kit compiler, a bare avr-gcc is looked up through the search path with
    // the extra folders ahead; the include folders still point into root.
    if (root.isEmpty() || !QFileInfo(compiler).isExecutable()) {
        compiler = QStringLiteral("avr-gcc");
    }
    const QString sketch = buildPath() + QLatin1String("/corvane/");
    // Compiles src/m<id>.cpp on its own for avr5 into an object named dummy in the build folder;
    // id 3 checks <build>/corvane/src/m3.cpp.
    const QStringList command{
        compiler,
        QStringLiteral("-c"),
        QStringLiteral("-g"),
        QStringLiteral("-Os"),
        QStringLiteral("-Wall"),
        QStringLiteral("-fno-exceptions"),
        QStringLiteral("-ffunction-sections"),
        QStringLiteral("-fdata-sections"),
        QStringLiteral("-mmcu=%0").arg(QStringLiteral("avr5")),
        QStringLiteral("-o"),
        QStringLiteral("dummy"),
        sketch + QLatin1String("src/m") + QString::number(id) + QLatin1String(".cpp"),
        QStringLiteral("-I%0").arg(sketch + QLatin1String("src/")),
        QStringLiteral("-I%0").arg(root +
                                   QLatin1String("/hardware/arduino/avr/variants/standard/")),
        QStringLiteral("-I%0").arg(root + QLatin1String("/hardware/arduino/avr/cores/arduino/"))};
    return runCheck(command, errors) == 0;
}

void BuilderArduino::programProcessReadyRead()
{
    if (auto* process = qobject_cast<QProcess*>(sender())) {
        qCDebug(lcFirmware) << "read ready";
        emit logError(QString::fromLocal8Bit(process->readAllStandardOutput()));
    }
}

void BuilderArduino::programProcessReadyReadError()
{
    if (auto* process = qobject_cast<QProcess*>(sender())) {
        qCDebug(lcFirmware) << "read ready";
        emit logError(QString::fromLocal8Bit(process->readAllStandardError()));
    }
}

void BuilderArduino::programProcessFinished(int exitCode, QProcess::ExitStatus status)
{
    qCDebug(lcFirmware) << "finish";
    if (auto* process = qobject_cast<QProcess*>(sender())) {
        // deleteLater frees the process once control returns to the event loop, not inside its own
        // signal.
        process->deleteLater();
    }
    if (exitCode != 0) {
        emit logError(tr("Upload failed with exit code %1, %2").arg(exitCode).arg(int(status)));
    } else {
        emit log(tr("Upload finished."));
    }
}
