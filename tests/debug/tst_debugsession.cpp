// A real debug session: the hand-made board built with arm-none-eabi-gcc, the J-Link GDB
// server's stand-in running it under qemu-system-arm, gdb-multiarch in machine-interface mode,
// and a recording host in place of the window. Every child ends by its id; loopback only.
#include "debug/codereader.h"
#include "debug/gdbmanager.h"
#include "services/servicehost.h"

#include "freeports.h"
#include "processends.h"
#include "recordingdebughost.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {

// Replaces the service host's log line and status-bar message with empty bodies, so nothing the
// manager reports goes anywhere; no test here reads those.
class QuietServices : public ServiceHost
{
public:
    void logLine(const QString&) override {}
    void sbMessage(const QString&, int) override {}
};

// Builds the firmware once and lays out a project folder the way a session looks for it: the image
// under build/ and the link script at the project root.
struct Board
{
    // Owns every file the board makes; they are removed when the Board is destroyed along with the
    // test object.
    QTemporaryDir dir;
    QString project;
    QString log;
    // Holds make's merged output when the build fails, so initTestCase can show it through
    // QVERIFY2.
    QString error;

    // Returns false on a make error, on a build that outruns 60 s, or on a failed folder creation
    // or copy; the && chain stops at the first failing step.
    bool build()
    {
        // The folder name has a blank, so every path handed to the session contains a space.
        project = dir.filePath(QStringLiteral("pro ject"));
        // initTestCase hands this path to the server program through CORVANE_GDBSERVER_LOG, and
        // qemuPids reads it back.
        log = dir.filePath(QStringLiteral("standin.log"));
        QProcess make;
        // Merged channels put stdout and stderr into one stream, so error holds both.
        make.setProcessChannelMode(QProcess::MergedChannels);
        // Builds into O=, a folder under the temporary directory, so the test data folder stays
        // unchanged.
        make.start(QStringLiteral("make"),
                   {QStringLiteral("-C"), QStringLiteral(CORVANE_TEST_DATA "/board"),
                    QStringLiteral("O=") + dir.filePath(QStringLiteral("out")),
                    QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
        // If make outruns the wait it is killed and given a second to be reaped, so no make
        // outlives a failed build.
        if (!make.waitForFinished(60000) || make.exitCode() != 0) {
            error = QString::fromLocal8Bit(make.readAll());
            make.kill();
            make.waitForFinished(1000);
            return false;
        }
        // make takes no blank in a path; the project folder has one.
        return QDir().mkpath(project + QStringLiteral("/build")) &&
               QFile::copy(dir.filePath(QStringLiteral("out/fw.elf")),
                           project + QStringLiteral("/build/fw.elf")) &&
               QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/board/stm32f100.ld"),
                           project + QStringLiteral("/STM32F100RBTx_FLASH.ld"));
    }

    // qemu's pids the stand-in recorded.
    QList<qint64> qemuPids() const { return qemuPidsLogged(log); }
};

// One window's worth of debugger: a recording host, a code reader set as the host's viewer, and a
// GdbManager, all pointing at the same host. The members are built in declaration order, so host
// and services exist before reader and manager take their addresses.
struct Session
{
    RecordingDebugHost host;
    QuietServices services;
    CodeReader reader{nullptr, &host};
    GdbManager manager{nullptr, &host, &services};

    Session(const QString& project, quint16 port)
    {
        host.folder = project;
        host.viewer = &reader;
        host.settings.jlinkUrl = QStringLiteral(CORVANE_STANDIN).replace(' ', '?');
        // The gdbmanager test's command line puts -swoport one above -port, which is why the
        // caller asks freePortPair for a free pair.
        host.settings.jlinkPort = QString::number(port);
    }
};

} // namespace

class TestDebugSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sessionFollowsTheBoard();
    void endsLeaveNothingBehind_data();
    void endsLeaveNothingBehind();

private:
    // Built once in initTestCase and shared by every test function and data row.
    Board m_board;
};

// Skips the whole class if any tool is missing from PATH. The environment variable is set before
// any session starts, so every server process started later inherits it and writes its qemu pids
// to the board's log.
void TestDebugSession::initTestCase()
{
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    QVERIFY2(m_board.build(), qPrintable(m_board.error));
    qputenv("CORVANE_GDBSERVER_LOG", m_board.log.toLocal8Bit());
}

void TestDebugSession::sessionFollowsTheBoard()
{
    // A result of 0 means no free pair was found.
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    Session session(m_board.project, port);
    QByteArrayList written;
    // Each gdbMarkLine emission is recorded with the file at index 0 and the line, as text, at
    // index 1.
    QSignalSpy marked(&session.manager, &Debugger::gdbMarkLine);
    // startSession returns once the processes are launched; the session's progress is
    // asynchronous, hence the QTRY waits that follow.
    QVERIFY(session.manager.startSession());
    QCOMPARE(session.host.warnings, QStringList());

    // After "connected": the download, the refresh, the trace start and the register names;
    // the second refresh fills the register list.
    QTRY_COMPARE_WITH_TIMEOUT(session.host.registers.count(), 17, 30000);
    // The first row is the name "r0" padded with 12 blanks, then a tab.
    QVERIFY(session.host.registers.item(0)->text().startsWith(QStringLiteral("r0") +
                                                              QString(12, ' ') + '\t'));
    const QString main = QStringLiteral(CORVANE_TEST_DATA "/board/Src/main.c");
    session.manager.gdbAddBreakPoint(QDir(main).absolutePath(), 24);
    QTRY_COMPARE_WITH_TIMEOUT(session.reader.breakpoints().size(), 1, 10000);
    // The reader keys a breakpoint by a string ending in the file and line joined by '*', here
    // "main.c*24".
    QVERIFY(session.reader.breakpoints().firstKey().endsWith(QStringLiteral("main.c*24")));
    session.manager.gdbResume();
    QTRY_VERIFY_WITH_TIMEOUT(!marked.isEmpty() && marked.last().at(1).toString() == "24", 20000);
    QVERIFY(marked.last().at(0).toString().endsWith(QStringLiteral("Src/main.c")));
    QCOMPARE(session.manager.gdbState(), QStringLiteral("stopped"));
    QVERIFY(!session.host.disassembly.selectedItems().isEmpty());

    // Running on, the board's USART1 frames reach the live display through the SWO port.
    session.manager.gdbRemoveBreakPoint(session.reader.breakpoints().first());
    QTRY_VERIFY_WITH_TIMEOUT(session.reader.breakpoints().isEmpty(), 10000);
    session.manager.gdbResume();
    QTRY_VERIFY_WITH_TIMEOUT(!session.host.display.received.isEmpty(), 20000);
    QVERIFY(session.host.traceErrors.isEmpty());

    // The process states are checked right after toggle returns, without waiting, so toggle must
    // end both processes before it returns.
    session.manager.toggle();
    QVERIFY(!session.manager.sessionRunning());
    QCOMPARE(session.manager.gdbProcess().state(), QProcess::NotRunning);
    QCOMPARE(session.manager.serverProcess().state(), QProcess::NotRunning);
    // qemu is not started by the manager itself; its pids come only from the server program's log,
    // and each must be gone within 5 s.
    for (const qint64 pid : m_board.qemuPids())
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(portPairFree(port), 5000);
    QVERIFY(session.host.warnings.isEmpty());
}

// Each row names a way to end the session and the start of the warning expected afterward; an
// empty message means no warning at all.
void TestDebugSession::endsLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::newRow("Start Debug") << "toggle" << QString();
    QTest::newRow("stand-in killed") << "kill server"
                                     << "The GDB server exited with code";
    QTest::newRow("gdb killed") << "kill gdb"
                                << "GDB crashed.";
    QTest::newRow("gdb stopped") << "stop gdb"
                                 << "GDB did not answer within 1 s.";
    // The copied project's link script is named for STM32F999ZZ. The gdbmanager test shows the
    // device is taken from this name (STM32F100RBTx_FLASH.ld gives -device STM32F100RB).
    QTest::newRow("device refused")
        << "device"
        << "The GDB server exited with code 3: Unknown device STM32F999ZZ";
    // A first session already holds the same port, so this session's server exits with code 5.
    QTest::newRow("port taken") << "second window"
                                << "The GDB server exited with code 5: Port";
}

void TestDebugSession::endsLeaveNothingBehind()
{
    QFETCH(QString, end);
    QFETCH(QString, message);
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    // Lives until the end of the row, so the copied project outlasts the session that uses it.
    QTemporaryDir other;
    QString project = m_board.project;
    if (end == QLatin1String("device")) {
        project = other.filePath(QStringLiteral("board"));
        QDir().mkpath(project + QStringLiteral("/build"));
        QVERIFY(QFile::copy(m_board.project + QStringLiteral("/build/fw.elf"),
                            project + QStringLiteral("/build/fw.elf")));
        QVERIFY(QFile::copy(m_board.project + QStringLiteral("/STM32F100RBTx_FLASH.ld"),
                            project + QStringLiteral("/STM32F999ZZTx_FLASH.ld")));
    }
    // The log grows across rows and test functions, so only the pids after this count are checked
    // at the end.
    const qsizetype pidsBefore = m_board.qemuPids().size();
    // Always built on the board project, but started only in the "second window" row.
    Session first(m_board.project, port);
    Session session(project, port);
    if (end == QLatin1String("second window")) {
        QVERIFY(first.manager.startSession());
        // Waiting for the register list makes sure the first server holds the port before the
        // second session starts.
        QTRY_COMPARE_WITH_TIMEOUT(first.host.registers.count(), 17, 30000);
    }
    QSignalSpy ended(&session.manager, &Debugger::sessionEnded);
    QVERIFY(session.manager.startSession());
    // In the "device" and "second window" rows the server exits early, so the register list never
    // fills.
    if (end != QLatin1String("device") && end != QLatin1String("second window"))
        QTRY_COMPARE_WITH_TIMEOUT(session.host.registers.count(), 17, 30000);
    // The pids are read while the processes run; they are checked again after the end.
    const qint64 gdbPid = session.manager.gdbProcess().processId();
    const qint64 serverPid = session.manager.serverProcess().processId();
    if (end == QLatin1String("toggle"))
        session.manager.toggle();
    if (end == QLatin1String("kill server"))
        ::kill(pid_t(serverPid), SIGKILL);
    if (end == QLatin1String("kill gdb"))
        ::kill(pid_t(gdbPid), SIGKILL);
    if (end == QLatin1String("stop gdb")) {
        // Five short ticks: the answer is given up on within a second.
        session.manager.setTickInterval(200);
        ::kill(pid_t(gdbPid), SIGSTOP);
        // Sends a command that the stopped gdb cannot answer.
        session.manager.gdbGetPC();
    }
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15000);

    // The end clears every host flag the start set.
    QVERIFY(!session.host.session);
    QVERIFY(!session.host.checked);
    QVERIFY(!session.host.docksShown);
    QCOMPARE(session.manager.gdbProcess().state(), QProcess::NotRunning);
    QCOMPARE(session.manager.serverProcess().state(), QProcess::NotRunning);
    QVERIFY(processEnded(gdbPid));
    QVERIFY(processEnded(serverPid));
    if (message.isEmpty()) {
        // Gives a late warning time to arrive before asserting that there is none.
        QTest::qWait(100);
        QVERIFY(session.host.warnings.isEmpty());
    } else {
        // Polled because the warning is posted after sessionEnded, not inside it.
        QTRY_COMPARE(session.host.warnings.size(), 1);
        // A prefix match, because the warning continues with the server's own output, for example
        // after "Port".
        QVERIFY2(session.host.warnings.first().startsWith("The debug session ended: " + message),
                 qPrintable(session.host.warnings.first()));
    }
    if (end == QLatin1String("second window")) {
        // The first window's session goes on.
        QVERIFY(first.manager.sessionRunning());
        first.manager.toggle();
    }
    for (const qint64 pid : m_board.qemuPids().mid(pidsBefore))
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(portPairFree(port), 5000);
    // If no ticks are fed to the display during 600 ms, nothing is left running after the end.
    const int feeds = session.host.display.feeds;
    QTest::qWait(600);
    QCOMPARE(session.host.display.feeds, feeds);
    QCOMPARE(ended.count(), 1);
}

QTEST_MAIN(TestDebugSession)
#include "tst_debugsession.moc"
