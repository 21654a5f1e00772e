#pragma once

// Whether a process group still has a running member, read from /proc: a
// member that has ended and waits for its parent to collect it does not count.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

namespace processgroups {

inline QList<qint64> runningMembers(qint64 group)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 2 && fields.at(2).toLongLong() == group && fields.at(0) != "Z") {
            found << pid;
        }
    }
    return found;
}

inline bool alive(qint64 group)
{
    return group > 0 && !runningMembers(group).isEmpty();
}

} // namespace processgroups
