/*
 * Starts one child through QProcess and puts it at the head of a new process group, set up from
 * inside the child. Before the start, PATH is stripped of empty and relative entries and the
 * program is resolved to an absolute executable. startProcess records the group's id, which is the
 * child's pid, in m_group; the finished handler, stop and waitForGroup read it, and groupAlive
 * scans /proc for a running member. stop signals the whole group, SIGTERM then SIGKILL, and then
 * clears m_group.
 */
#include "process/helpprocess.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <cerrno>
#include <signal.h>
#include <unistd.h>

namespace {

// Milliseconds stop waits for the group after SIGTERM and after SIGKILL; groupPoll is the pause
// between two looks at the group.
constexpr int termWait = 1000;
constexpr int killWait = 1000;
constexpr int groupPoll = 10;

// Keeps the non-empty absolute entries in their order, duplicates included: {"", ".", "bin",
// "/usr/bin"} gives {"/usr/bin"}.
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

HelpProcess::HelpProcess()
{
    // A group whose members have all gone is forgotten at once: its id may
    // later name a group of someone else's.
    connect(this, &QProcess::finished, this, [this] {
        if (!groupAlive(m_group)) {
            m_group = 0;
        }
    });
}

HelpProcess::~HelpProcess()
{
    stop();
}

QString HelpProcess::childSearchPath(const QStringList& paths, const QString& inherited,
                                     const QStringList& after)
{
    // Example: paths {"/opt/t"}, inherited "/usr/bin::bin", no after: "/opt/t:/usr/bin".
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
    // A name with a "/" is never searched: "./x" and "bin/x" are made absolute against this
    // program's current folder.
    if (program.contains(QLatin1Char('/'))) {
        const QString path = QFileInfo(program).absoluteFilePath();
        return isExecutableFile(path) ? path : QString();
    }
    // Folders are tried in order; the first executable file wins.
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
    // Applied after PATH, so a "PATH=" entry replaces the child's PATH while the program is still
    // resolved against searchPath; later entries beat earlier ones of the same name.
    for (const QString& entry : extraEnvironment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        // Entries without "=" or beginning with it are skipped; "NAME=" sets an empty value.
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
    setProcessChannelMode(forwardOutput      ? QProcess::ForwardedChannels
                          : mergeErrorOutput ? QProcess::MergedChannels
                                             : QProcess::SeparateChannels);
    setReadChannel(QProcess::StandardOutput);
    // Runs in the child between fork and exec: only async-signal-safe calls.
    setChildProcessModifier([] { ::setpgid(0, 0); });
    start(program, arguments.mid(1), QIODevice::ReadWrite);
    if (waitForStarted(startTimeout)) {
        m_group = processId();
        return true;
    }
    // Still starting after the timeout: the group is recorded so that stop can end it.
    if (state() != QProcess::NotRunning) {
        m_group = processId();
        stop();
    }
    emit startFail();
    return false;
}

bool HelpProcess::groupAlive(qint64 group)
{
    // Signal 0 to the negated id only probes the group; EPERM means it exists but cannot be
    // signalled, and still counts.
    if (group <= 0 || (::kill(-pid_t(group), 0) != 0 && errno != EPERM)) {
        return false;
    }
    // A member that has ended but waits for its parent to collect it still
    // answers the signal; only one that runs counts.
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // Non-numeric entries such as "self", "." and ".." are skipped, as are processes that
        // ended between listing and opening.
        if (!entry.at(0).isDigit() || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        // "pid (name) state ppid pgrp ...": the name may hold blanks and brackets.
        const QByteArray line = stat.readAll();
        // Past the last ")" and its blank, field 0 is the state and field 2 the group; Z (zombie)
        // and X (dead) do not count.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z" &&
            fields.at(0) != "X") {
            return true;
        }
    }
    return false;
}

bool HelpProcess::waitForGroup(int ms)
{
    const QDeadlineTimer deadline(ms);
    // While the leader runs, waits for it in slices of at most groupPoll ms, never 0 even past the
    // deadline; once it is gone, sleeps groupPoll ms between /proc scans.
    while (true) {
        if (state() != QProcess::NotRunning) {
            waitForFinished(qMin<qint64>(groupPoll, qMax<qint64>(1, deadline.remainingTime())));
        }
        if (state() == QProcess::NotRunning && !groupAlive(m_group)) {
            return true;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        if (state() == QProcess::NotRunning) {
            QThread::msleep(groupPoll);
        }
    }
}

void HelpProcess::stop()
{
    const bool leaderRuns = state() != QProcess::NotRunning;
    // Leader gone and no running member: nothing to signal, the id is dropped.
    if (!leaderRuns && !groupAlive(m_group)) {
        m_group = 0;
        return;
    }
    if (m_group <= 0) {
        // Not started by startProcess: the child is all there is to end.
        terminate();
        if (!waitForFinished(termWait)) {
            kill();
            waitForFinished(killWait);
        }
        return;
    }
    ::kill(-pid_t(m_group), SIGTERM);
    if (!waitForGroup(termWait)) {
        ::kill(-pid_t(m_group), SIGKILL);
        waitForGroup(killWait);
    }
    m_group = 0;
}

bool HelpProcess::failStart(const QString& reason)
{
    setErrorString(reason);
    emit startFail();
    return false;
}
