#pragma once

// Whether a child a test started has ended, and whether the ports it listened on are free
// again: the e2e tests check that a session leaves nothing behind.
#include <QFile>
#include <QHostAddress>
#include <QRegularExpression>
#include <QTcpServer>

#include <cerrno>
#include <csignal>

// A pid whose process is a zombie still answers kill(0): its state is looked at too.
inline bool processEnded(qint64 pid)
{
    if (pid <= 0 || (::kill(pid_t(pid), 0) != 0 && errno == ESRCH))
        return true;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && close + 2 < text.size() && text.at(close + 2) == 'Z';
}

// The GDB port and the trace port above it can both be listened on.
inline bool portPairFree(quint16 port)
{
    QTcpServer first;
    QTcpServer second;
    return first.listen(QHostAddress::LocalHost, port) &&
           second.listen(QHostAddress::LocalHost, quint16(port + 1));
}

// The pids of qemu that the GDB server's stand-in wrote into its log.
inline QList<qint64> qemuPidsLogged(const QString& log)
{
    QFile file(log);
    QList<qint64> pids;
    if (!file.open(QIODevice::ReadOnly))
        return pids;
    static const QRegularExpression pid(QStringLiteral("qemu pid: (\\d+)"));
    for (auto it = pid.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();)
        pids << it.next().captured(1).toLongLong();
    return pids;
}
