#include "process/helpprocess.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

namespace {

constexpr int endWait = 3000;
constexpr int killWait = 1000;

QStringList absoluteEntries(const QStringList& entries)
{
    QStringList result;
    for (const QString& entry : entries) {
        if (!entry.isEmpty() && QDir::isAbsolutePath(entry)) {
            result.append(entry);
        }
    }
    return result;
}

bool isExecutableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

HelpProcess::HelpProcess() = default;

HelpProcess::~HelpProcess()
{
    stop();
}

QString HelpProcess::childSearchPath(const QStringList& paths, const QString& inherited,
                                     const QStringList& after)
{
    QStringList entries = absoluteEntries(paths);
    entries += absoluteEntries(inherited.split(QLatin1Char(':')));
    entries += absoluteEntries(after);
    return entries.join(QLatin1Char(':'));
}

QString HelpProcess::resolveProgram(const QString& program, const QString& searchPath)
{
    if (program.isEmpty()) {
        return QString();
    }
    if (program.contains(QLatin1Char('/'))) {
        const QString path = QFileInfo(program).absoluteFilePath();
        return isExecutableFile(path) ? path : QString();
    }
    for (const QString& folder : absoluteEntries(searchPath.split(QLatin1Char(':')))) {
        const QString path = QDir(folder).absoluteFilePath(program);
        if (isExecutableFile(path)) {
            return path;
        }
    }
    return QString();
}

bool HelpProcess::startProcess()
{
    if (state() != QProcess::NotRunning) {
        return failStart(tr("a child of this runner still runs"));
    }
    if (arguments.isEmpty()) {
        return failStart(tr("no program to start"));
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString searchPath =
        childSearchPath(paths, environment.value(QStringLiteral("PATH")), pathsAfter);
    environment.insert(QStringLiteral("PATH"), searchPath);
    for (const QString& entry : extraEnvironment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals > 0) {
            environment.insert(entry.left(equals), entry.mid(equals + 1));
        }
    }

    const QString program = resolveProgram(arguments.first(), searchPath);
    if (program.isEmpty()) {
        return failStart(tr("%1 not found").arg(arguments.first()));
    }

    setProcessEnvironment(environment);
    setWorkingDirectory(workingFolder);
    setProcessChannelMode(mergeErrorOutput ? QProcess::MergedChannels : QProcess::SeparateChannels);
    setReadChannel(QProcess::StandardOutput);
    start(program, arguments.mid(1), QIODevice::ReadWrite);
    if (waitForStarted(startTimeout)) {
        return true;
    }
    if (state() != QProcess::NotRunning) {
        kill();
        waitForFinished(killWait);
    }
    emit startFail();
    return false;
}

void HelpProcess::stop()
{
    if (state() == QProcess::NotRunning) {
        return;
    }
    terminate();
    if (!waitForFinished(endWait)) {
        kill();
        waitForFinished(killWait);
    }
}

bool HelpProcess::failStart(const QString& reason)
{
    setErrorString(reason);
    emit startFail();
    return false;
}
