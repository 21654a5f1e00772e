#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Drives the host-compiled kernel through task.h from a small script, captures the trace
// output through sysRegisterInfoPath and describes the kernel's state as key=value texts,
// so that one data row can state a whole edge case.
//
// Commands, separated by ";": post <id> <event>, prior <id> <event>, run, tick <n>,
// timer <id> <n>, state <id> <state>, init, trace <id> <name> <int>, info <type> <len>,
// dumpstate, dumpevent, dumptimer, testready <id>, testprior <id>, check <id>, clear.
class KernelScript
{
public:
    KernelScript();
    ~KernelScript();

    // Runs the commands; false (with the reason in error()) for a command it does not know.
    bool run(const QString& script);
    QString error() const { return m_error; }

    // The keys named in "key=value key=value" that differ from the kernel's state, as
    // "key: expected X, got Y" lines; empty when all match.
    QString mismatches(const QString& expected) const;
    QString value(const QString& key) const;

    static QByteArray output();
    static QList<int> lockDepthAtSend();
    static void clearOutput();
    // The TYPE of each complete frame in the captured bytes, in order.
    static QList<int> frameTypes(const QByteArray& bytes);

private:
    QStringList m_runResults;
    QStringList m_checkResults;
    QString m_error;
};
