#pragma once

// Helpers shared by the code generation tests: fixtures, goldens, bounded child processes
// and the trace the road project must produce.
#include "files/projectreader.h"
#include "model/project.h"
#include "trace/tracedecoder.h"
#include "trace/tracemessage.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace codegentest {

inline QString dataPath(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA "/codegen/") + name;
}

// The fixture read by our own reader; null when it does not read.
inline Project* loadProject(const QString& name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    ProjectReader reader;
    auto* project = new Project;
    if (!reader.readProjectText(project, file.readAll(), true)) {
        delete project;
        return nullptr;
    }
    return project;
}

// A golden text with its banner lines ("@long title", "@short title") written out.
inline QString golden(const QString& name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<missing golden %1>").arg(name);
    }
    QString out;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const bool isLong = line.startsWith(QLatin1String("@long "));
        const bool isShort = line.startsWith(QLatin1String("@short "));
        if (isLong || isShort) {
            const QString stars(isLong ? 138 : 70, QLatin1Char('*'));
            out += QLatin1Char('/') + stars + QLatin1Char('\n') + line.mid(line.indexOf(' ') + 1) +
                   QLatin1Char('\n') + stars + QLatin1String("/\n");
        } else {
            out += line;
            if (i + 1 < lines.size()) {
                out += QLatin1Char('\n');
            }
        }
    }
    return out;
}

// What the road project's diagram dictates: both initial states in task order, then per
// period blink's timer posting (7), its new state (5), the posting through the connection
// to counter (7), the traced value (6) and counter's new state (5) - only the first time,
// later postings take counter's self transition.
inline QStringList roadTrace(int periods = 4)
{
    QStringList expected{QStringLiteral("5:0 0"), QStringLiteral("5:1 0")};
    for (int k = 1; k <= periods; ++k) {
        expected << QStringLiteral("7:0 0") << QStringLiteral("5:0 %1").arg(k % 2)
                 << QStringLiteral("7:1 0") << QStringLiteral("6:0 periods=%1").arg(k);
        if (k == 1) {
            expected << QStringLiteral("5:1 1");
        }
    }
    return expected;
}

inline QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Ends a child by its own id and waits, bounded.
inline void endProcess(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program to its end within the time, or ends it.
inline Run run(const QString& program, const QStringList& args, int timeoutMs,
               const QString& folder = QString())
{
    Run result;
    QProcess process;
    // Plain ASCII diagnostics, whatever the locale.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    if (!folder.isEmpty()) {
        process.setWorkingDirectory(folder);
    }
    process.start(program, args);
    if (!process.waitForStarted(10000)) {
        result.err = "cannot start " + program.toLocal8Bit();
        return result;
    }
    result.finished = process.waitForFinished(timeoutMs);
    endProcess(process);
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    result.exitCode =
        result.finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// Links the objects into "firmware" in the folder, runs it to its end, bounded, and decodes
// what it sends on standard output: the messages' summaries, then a line for a failed link
// or run and for bytes the decoder dropped or frames it refused, so that one comparison
// with the expected messages sees every fault.
inline QStringList linkRunAndDecode(const QString& cc, const QStringList& objects,
                                    const QString& folder)
{
    const Run link = run(cc, QStringList{"-o", "firmware"} + objects, 60000, folder);
    if (link.exitCode != 0) {
        return {QStringLiteral("link failed: ") + QString::fromLocal8Bit(link.err)};
    }
    const Run firmware = run(folder + QLatin1String("/firmware"), {}, 10000, folder);
    TraceDecoder decoder;
    QStringList got;
    for (const TraceMessage& message : decoder.feed(firmware.out)) {
        got << message.summary();
    }
    if (firmware.exitCode != 0) {
        got << QStringLiteral("exit code %1").arg(firmware.exitCode);
    }
    if (decoder.counters().droppedBytes != 0 || decoder.counters().checksumErrors != 0) {
        got << QStringLiteral("dropped %1, checksum errors %2")
                   .arg(decoder.counters().droppedBytes)
                   .arg(decoder.counters().checksumErrors);
    }
    return got;
}

} // namespace codegentest
