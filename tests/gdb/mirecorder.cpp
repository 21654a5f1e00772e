/*
 * Records a GDB/MI session against an emulated board so tests can compare it. record builds the
 * board's firmware with make into a temporary folder, starts qemu-system-arm halted with its debug
 * stub on a free local port, then drives gdb-multiarch in MI mode through a fixed sequence:
 * connect, download, set a breakpoint and run to it, create a variable, set a read watch,
 * continue, interrupt and exit. GdbDriver prefixes each command with a rising token, appends it to
 * the recorder's command list and scans gdb's output line by line for the matching result record.
 * Finally the temporary build and source paths in the transcript and commands are replaced by
 * fixed names, so a run's text does not depend on where it ran.
 */
#include "mirecorder.h"

#include "emulatedboard.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {

// Each waitFor call starts its own deadline of this length; it is separate from record's overall
// budget.
constexpr int ReplyTimeoutMs = 10000;

// A line of the board's sources that runs every millisecond: the SysTick handler's count.
constexpr int BreakLine = 24;
const char* const BreakFile = "/Src/main.c";
const char* const WatchExpression = "halTick";

// Kills a still-running process and waits up to 10 s for it, so each return path of record leaves
// no child behind; a finished process is left as it is.
void endProcess(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}

// Listening on port 0 lets the system pick a free local port; the probe closes on return, freeing
// the port for qemu.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Drives one GDB process: writes numbered commands and waits for their records.
class GdbDriver
{
public:
    // Holds references to gdb's process and the recorder's command list, so both must outlive the
    // driver.
    GdbDriver(QProcess& gdb, QByteArrayList& commands) : m_gdb(gdb), m_commands(commands) {}

    // Writes the command with the next token and waits for its result record; the record's line
    // (without its line end) or empty on time-out.
    QByteArray send(const QByteArray& command)
    {
        // Tokens start at 1; gdb echoes the token before '^' in the result record, so command 3 is
        // answered by a line starting "3^".
        const QByteArray token = QByteArray::number(++m_token);
        const QByteArray line = token + command;
        m_commands << line;
        m_gdb.write(line + '\n');
        return waitFor(token + '^');
    }

    // Waits for a line that starts with `prefix`, searching only what came after the last
    // line matched.
    QByteArray waitFor(const QByteArray& prefix)
    {
        QDeadlineTimer deadline(ReplyTimeoutMs);
        for (;;) {
            // Only complete lines are scanned; a partial tail stays in m_output until its newline
            // arrives. Matched and unmatched lines alike are consumed, so a later call never sees
            // them again.
            while (m_scanned < m_output.size()) {
                const qsizetype lineEnd = m_output.indexOf('\n', m_scanned);
                if (lineEnd < 0)
                    break;
                QByteArray line = m_output.mid(m_scanned, lineEnd - m_scanned);
                m_scanned = lineEnd + 1;
                if (line.endsWith('\r'))
                    line.chop(1);
                if (line.startsWith(prefix))
                    return line;
            }
            // Returns empty once the deadline passes or gdb is no longer running; reads wait at
            // most 200 ms so the deadline is checked at least that often.
            if (deadline.hasExpired() || m_gdb.state() != QProcess::Running)
                return QByteArray();
            if (m_gdb.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 200))))
                m_output += m_gdb.readAllStandardOutput();
        }
    }

    // Appends any unread output and returns everything gdb has written, scanned or not.
    QByteArray output()
    {
        m_output += m_gdb.readAllStandardOutput();
        return m_output;
    }

private:
    QProcess& m_gdb;
    QByteArrayList& m_commands;
    QByteArray m_output;
    // Index of the first byte of m_output not yet scanned for lines.
    qsizetype m_scanned = 0;
    int m_token = 0;
};

// The value of `field="..."` in a record line, without unescaping.
QByteArray fieldOf(const QByteArray& line, const QByteArray& field)
{
    // For `2^done,bkpt={number="1",...}` and field "number" this returns 1; the value ends at the
    // next quote and the first match in the line is taken.
    const QByteArray key = field + "=\"";
    const qsizetype at = line.indexOf(key);
    if (at < 0)
        return QByteArray();
    const qsizetype start = at + key.size();
    const qsizetype close = line.indexOf('"', start);
    return close < 0 ? QByteArray() : line.mid(start, close - start);
}

} // namespace

// The budget covers the firmware build and the final wait for gdb to exit; each reply has its own
// time-out.
bool MiRecorder::record(int budgetMs)
{
    QDeadlineTimer budget(budgetMs);
    const QString make = QStandardPaths::findExecutable(QStringLiteral("make"));
    const QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-system-arm"));
    const QString gdbPath = QStandardPaths::findExecutable(QStringLiteral("gdb-multiarch"));
    if (make.isEmpty() || qemu.isEmpty() || gdbPath.isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc")).isEmpty())
        return fail(QStringLiteral("make, qemu-system-arm, gdb-multiarch or arm-none-eabi-gcc "
                                   "not found"));

    QTemporaryDir folder;
    if (!folder.isValid())
        return fail(QStringLiteral("no temporary folder: ") + folder.errorString());
    const QString buildDir = folder.path();
    const QString sourceDir = QDir(QStringLiteral(CORVANE_TEST_DATA "/board")).absolutePath();

    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(make, {QStringLiteral("-C"), sourceDir, QStringLiteral("O=") + buildDir,
                       QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    // The remaining budget is raised to at least 1 ms, so a spent budget never becomes a zero or
    // negative time-out, which Qt takes as no limit.
    const bool built = build.waitForStarted(10000) &&
                       build.waitForFinished(int(qMax<qint64>(budget.remainingTime(), 1)));
    // A build that ran past its budget is killed here before its exit status is read.
    endProcess(build);
    if (!built || build.exitStatus() != QProcess::NormalExit || build.exitCode() != 0)
        return fail(QStringLiteral("make failed: ") + QString::fromLocal8Bit(build.readAll()));
    const QString elf = buildDir + QStringLiteral("/fw.elf");

    const quint16 port = freePort();
    EmulatedBoard board(qemu);
    // -S keeps the emulated CPU halted at reset until gdb continues it, and -gdb opens the stub on
    // the chosen port.
    if (!board.start(elf, {QStringLiteral("-S"), QStringLiteral("-gdb"),
                           QStringLiteral("tcp:127.0.0.1:%1").arg(port)}))
        return fail(board.error());

    QProcess gdb;
    gdb.start(gdbPath, {QStringLiteral("--interpreter=mi"), QStringLiteral("-nx"),
                        QStringLiteral("-q"), elf});
    if (!gdb.waitForStarted(10000))
        return fail(QStringLiteral("cannot start ") + gdbPath);

    GdbDriver driver(gdb, m_commands);
    QString failure;
    // Keeps only the first failure's text and returns whether a reply came, so each && chain stops
    // at the first missing reply.
    const auto expect = [&failure](const QByteArray& line, const QByteArray& what) {
        if (line.isEmpty() && failure.isEmpty())
            failure = QStringLiteral("no reply to ") + QString::fromLatin1(what);
        return !line.isEmpty();
    };
    // The breakpoint location is the absolute source path, which the transcript later replaces
    // with the fixed source name.
    const QByteArray path = QFile::encodeName(sourceDir) + BreakFile;

    bool ok = expect(driver.send("-enable-pretty-printing"), "-enable-pretty-printing") &&
              expect(driver.send("-gdb-set target-async 1"), "target-async") &&
              expect(driver.send("-gdb-set pagination off"), "pagination") &&
              expect(driver.send("-target-select remote localhost:" + QByteArray::number(port)),
                     "-target-select") &&
              expect(driver.send("-target-download"), "-target-download");
    QByteArray breakNumber;
    QByteArray watchNumber;
    // The five commands a session sends to refresh its views after a download or a stop.
    const auto refresh = [&] {
        return expect(driver.send("-data-disassemble -s \"$pc-16\" -e \"$pc+16\" -- 4"),
                      "-data-disassemble") &&
               expect(driver.send("-data-evaluate-expression $pc"), "$pc") &&
               expect(driver.send("-data-list-register-values x"), "register values") &&
               expect(driver.send("-stack-list-locals --all-values"), "locals") &&
               expect(driver.send("-var-update --all-values *"), "-var-update");
    };
    if (ok)
        ok = refresh() && expect(driver.send("-data-list-register-names"), "register names");
    if (ok) {
        // The location is quoted with escaped quotes inside the MI argument; the breakpoint's
        // number is taken from the reply for the later delete.
        const QByteArray inserted = driver.send("-break-insert \"\\\"" + path +
                                                "\\\":" + QByteArray::number(BreakLine) + '"');
        breakNumber = fieldOf(inserted, "number");
        ok = expect(inserted, "-break-insert") &&
             expect(driver.send("-exec-continue"), "-exec-continue") &&
             expect(driver.waitFor("*stopped"), "*stopped");
    }
    // At the reset the disassembly starts in the vector table, which has no lines; at the
    // breakpoint it has them, as after every stop of a session.
    if (ok)
        ok = refresh();
    if (ok) {
        ok = expect(driver.send(QByteArray("-var-create - * ") + WatchExpression), "-var-create") &&
             expect(driver.send("-var-update --all-values *"), "-var-update");
    }
    if (ok) {
        // The read watch's number may be missing, in which case -break-delete names only the
        // breakpoint.
        const QByteArray watch = driver.send(QByteArray("-break-watch -r ") + WatchExpression);
        watchNumber = fieldOf(watch, "number");
        ok = expect(watch, "-break-watch") &&
             expect(driver.send("-break-delete " + breakNumber +
                                (watchNumber.isEmpty() ? QByteArray() : ' ' + watchNumber)),
                    "-break-delete") &&
             expect(driver.send("-exec-continue"), "-exec-continue") &&
             expect(driver.send("-data-evaluate-expression $pc"), "$pc while running") &&
             expect(driver.send("-exec-interrupt"), "-exec-interrupt") &&
             expect(driver.waitFor("*stopped"), "*stopped after the interrupt") &&
             expect(driver.send("-data-evaluate-expression $pc"), "$pc") &&
             expect(driver.send("-gdb-exit"), "-gdb-exit");
    }
    // Only a session that reached -gdb-exit waits for gdb to end, for 1 to 5000 ms of what is left
    // of the budget.
    if (ok)
        gdb.waitForFinished(int(qBound(qint64(1), budget.remainingTime(), qint64(5000))));
    // The driver's output is taken before gdb is killed, and whatever gdb wrote after is appended.
    m_transcript = driver.output();
    endProcess(gdb);
    m_transcript += gdb.readAllStandardOutput();
    m_standardError = gdb.readAllStandardError();

    m_transcript.replace(QFile::encodeName(buildDir), FixedBuildFolder);
    m_transcript.replace(QFile::encodeName(sourceDir), FixedSourceFolder);
    // Only the source path is replaced in the commands, as the build folder appears only in gdb's
    // arguments, never in a command.
    for (QByteArray& command : m_commands)
        command.replace(QFile::encodeName(sourceDir), FixedSourceFolder);
    if (!ok)
        return fail(failure + QStringLiteral("\nstderr: ") +
                    QString::fromLocal8Bit(m_standardError));
    return true;
}
