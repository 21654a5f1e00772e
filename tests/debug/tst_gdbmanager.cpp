// The debug session's start and its ends, with a recording host and small programs in place
// of the J-Link GDB server and GDB, so every refusal and every end is seen without a board.
#include "debug/gdbmanager.h"
#include "gdb/tokencounter.h"
#include "services/servicehost.h"

#include "recordingdebughost.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Replaces the service host's log line and status-bar message with empty bodies, so the manager's
// output goes nowhere.
class QuietServices : public ServiceHost
{
public:
    void logLine(const QString&) override {}
    void sbMessage(const QString&, int) override {}
};

// Writes script as a /bin/sh program and adds the owner's execute bit. Returns false only if the
// file cannot be opened or its permissions cannot be set.
bool writeProgram(const QString& path, const QByteArray& script)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("#!/bin/sh\n" + script);
    file.close();
    return file.setPermissions(file.permissions() | QFile::ExeOwner);
}

// Creates the parent folders, then creates or empties the file; returns whether it could be opened
// for writing.
bool touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

// A project folder with its image and link script, a server and a GDB that keep still and
// write down what they were given.
struct SessionFixture
{
    QTemporaryDir dir;
    QString project;
    QString tools;
    RecordingDebugHost host;
    QuietServices services;
    // Declared before manager so it exists when manager is constructed with it.
    TokenCounter tokens;
    GdbManager manager{nullptr, &host, &services, tokens};

    // By default the gdb program copies everything it is sent into "<its path>.in", and the server
    // program writes its arguments to "<its path>.args", then sleeps 60 s, so it stays running
    // until the session ends it.
    explicit SessionFixture(const QByteArray& gdbScript = "cat > \"$0.in\"\n",
                            const QByteArray& serverScript = "echo \"$@\" > \"$0.args\"\n"
                                                             "exec sleep 60\n")
    {
        project = dir.filePath(QStringLiteral("pro ject"));
        tools = dir.filePath(QStringLiteral("tools"));
        QDir().mkpath(tools);
        // Empty files are enough here, because the manager only looks for their presence before
        // starting.
        touch(project + QStringLiteral("/build/fw.elf"));
        touch(project + QStringLiteral("/STM32F100RBTx_FLASH.ld"));
        writeProgram(tools + QStringLiteral("/arm-none-eabi-gdb"), gdbScript);
        writeProgram(tools + QStringLiteral("/JLinkGDBServerCLExe"), serverScript);
        host.folder = project;
        // The ARM folder is the tools folder, so arm-none-eabi-gdb is found there.
        host.tools.setArmFolder(tools);
        host.settings.jlinkUrl = tools + QStringLiteral("/JLinkGDBServerCLExe");
    }

    // Returns an empty array until the gdb program has created its file, so callers poll with
    // QTRY_COMPARE.
    QByteArray gdbInput() const
    {
        QFile file(tools + QStringLiteral("/arm-none-eabi-gdb.in"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

} // namespace

class TestGdbManager : public QObject
{
    Q_OBJECT

private slots:
    void refusalsStartNothing_data();
    void refusalsStartNothing();
    void gdbIsFoundOnlyThroughToolPaths_data();
    void gdbIsFoundOnlyThroughToolPaths();
    void startFillsCommandLinesAndWritesDefaultsBack();
    void endsReturnToModeZero_data();
    void endsReturnToModeZero();
    void commandsAfterTheEndAreDropped();
};

// Each row breaks one precondition and lists the exact warnings expected, in order.
void TestGdbManager::refusalsStartNothing_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("warnings");

    const QString elf = QStringLiteral("Open elf error.");
    QTest::newRow("no project") << "project" << QStringList();
    // The trace warning comes first, and the image check still runs after it, so both warnings
    // appear.
    QTest::newRow("trace off") << "trace"
                               << QStringList{"menu:\"project->enable trace\" for enable trace!",
                                              elf};
    QTest::newRow("no folder") << "folder" << QStringList{elf};
    QTest::newRow("no image") << "elf" << QStringList{elf};
    QTest::newRow("no link script") << "ld" << QStringList{"Open link script error."};
    QTest::newRow("no server path")
        << "url" << QStringList{"Error: not found jlink server. Menu: Board-Jlink Configure"};
    QTest::newRow("blank server path") << "url?" << QStringList{"Open gdb server error."};
    QTest::newRow("port 65535")
        << "port"
        << QStringList{"Error: jlink port 65535 is not valid. Menu: Board-Jlink Configure"};
    // %1 is filled with the tools folder by the test.
    QTest::newRow("no gdb") << "gdb"
                            << QStringList{"open gdb error\nCannot find arm-none-eabi-gdb "
                                           "(looked in %1 and on the search path)."};
}

void TestGdbManager::refusalsStartNothing()
{
    QFETCH(QString, change);
    QFETCH(QStringList, warnings);
    SessionFixture fixture;
    RecordingDebugHost& host = fixture.host;
    // Set first so the test can see whether a refusal clears it. Only the no-project refusal
    // leaves it set.
    host.checked = true;
    if (change == QLatin1String("project"))
        host.project = false;
    if (change == QLatin1String("trace")) {
        host.trace = false;
        QFile::remove(fixture.project + QStringLiteral("/build/fw.elf"));
    }
    if (change == QLatin1String("folder"))
        host.folder.clear();
    if (change == QLatin1String("elf"))
        QFile::remove(fixture.project + QStringLiteral("/build/fw.elf"));
    if (change == QLatin1String("ld"))
        QFile::remove(fixture.project + QStringLiteral("/STM32F100RBTx_FLASH.ld"));
    if (change == QLatin1String("url"))
        host.settings.jlinkUrl.clear();
    if (change == QLatin1String("url?"))
        host.settings.jlinkUrl = QStringLiteral("?");
    if (change == QLatin1String("port"))
        host.settings.jlinkPort = QStringLiteral("65535");
    if (change == QLatin1String("gdb")) {
        // No GDB in the ARM folder nor on the tool paths' search path.
        QFile::remove(fixture.tools + QStringLiteral("/arm-none-eabi-gdb"));
        // A tools paths object whose search path is the project folder, where there is no gdb.
        host.tools = ToolPaths(QString(), fixture.project);
        host.tools.setArmFolder(fixture.tools);
        warnings[0] = warnings[0].arg(fixture.tools);
    }

    QVERIFY(!fixture.manager.startSession());
    QCOMPARE(host.warnings, warnings);
    QVERIFY(!fixture.manager.sessionRunning());
    QCOMPARE(host.checked, change == QLatin1String("project"));
    QVERIFY(!host.session);
    QCOMPARE(fixture.manager.serverProcess().state(), QProcess::NotRunning);
    QCOMPARE(fixture.manager.gdbProcess().state(), QProcess::NotRunning);
    // A refused start has not reset the display even once.
    QCOMPARE(host.display.resets, 0);
}

void TestGdbManager::gdbIsFoundOnlyThroughToolPaths_data()
{
    // Where a GDB lies: "arm" (the ARM folder's arm-none-eabi-gdb), "tools" (the program's
    // tools folder), "search" (a folder on the tool paths' search path), "process" (a folder
    // only on the process's PATH), "working" (the working folder, "." on every path).
    QTest::addColumn<QStringList>("placed");
    QTest::addColumn<QString>("found");
    // An empty "found" means gdbProgram returns an empty string.
    QTest::newRow("ARM folder first") << QStringList{"arm", "tools", "search"} << "arm";
    QTest::newRow("tools folder before the search path")
        << QStringList{"tools", "search", "process"} << "tools";
    QTest::newRow("the tool paths' search path") << QStringList{"search", "process"} << "search";
    QTest::newRow("only on the process's PATH") << QStringList{"process"} << QString();
    QTest::newRow("only in the working folder") << QStringList{"working"} << QString();
}

void TestGdbManager::gdbIsFoundOnlyThroughToolPaths()
{
    QFETCH(QStringList, placed);
    QFETCH(QString, found);
    QTemporaryDir dir;
    const QMap<QString, QString> programs{{"arm", dir.filePath("arm/arm-none-eabi-gdb")},
                                          {"tools", dir.filePath("tools/gdb-multiarch")},
                                          {"search", dir.filePath("search/gdb-multiarch")},
                                          {"process", dir.filePath("process/gdb-multiarch")},
                                          {"working", dir.filePath("working/gdb-multiarch")}};
    for (const char* folder : {"arm", "tools", "search", "process", "working"})
        QVERIFY(QDir().mkpath(dir.filePath(folder)));
    for (const QString& where : placed)
        QVERIFY(writeProgram(programs.value(where), "exit 0\n"));

    // The search path ends in "."; the current folder is set to "working", and the "only in the
    // working folder" row expects no result, so "." is not resolved against the current folder.
    ToolPaths tools(dir.filePath("tools"), dir.filePath("search") + QStringLiteral(":."));
    tools.setArmFolder(dir.filePath("arm"));
    // Restored before QCOMPARE, so a failed comparison does not leave the folder and PATH changed
    // for later tests.
    const QString savedFolder = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QVERIFY(QDir::setCurrent(dir.filePath("working")));
    qputenv("PATH", ".:" + dir.filePath("process").toUtf8());
    const QString program = GdbManager::gdbProgram(tools);
    qputenv("PATH", savedPath);
    QDir::setCurrent(savedFolder);
    QCOMPARE(program, programs.value(found));
}

void TestGdbManager::startFillsCommandLinesAndWritesDefaultsBack()
{
    SessionFixture fixture;
    // The first image by name, ignoring case.
    touch(fixture.project + QStringLiteral("/build/B.elf"));
    touch(fixture.project + QStringLiteral("/build/a.elf"));
    RecordingDebugHost& host = fixture.host;
    // Set here so the end can be seen clearing it.
    host.codeView = true;
    QVERIFY(fixture.manager.startSession());

    // Empty settings are filled with defaults that are written back into the host's settings.
    QCOMPARE(host.settings.jlinkPort, QStringLiteral("2331"));
    QCOMPARE(host.settings.jlinkSpeed, QStringLiteral("4000"));
    QCOMPARE(host.settings.jlinkFrequency, QStringLiteral("64000"));
    // The list starts with the program path itself. The device comes from the link script's name,
    // and the SWO port is 2332, one above the port.
    QCOMPARE(fixture.manager.serverProcess().arguments,
             QStringList({fixture.tools + "/JLinkGDBServerCLExe", "-device", "STM32F100RB",
                          "-endian", "little", "-if", "SWD", "-speed", "4000", "-port", "2331",
                          "-swoport", "2332", "-singlerun"}));
    QCOMPARE(fixture.manager.serverProcess().workingFolder, fixture.project);
    QCOMPARE(fixture.manager.gdbProcess().arguments,
             QStringList({fixture.tools + "/arm-none-eabi-gdb", "--interpreter=mi", "--args",
                          fixture.project + "/build/a.elf"}));
    QVERIFY(fixture.manager.sessionRunning());
    QVERIFY(host.session);
    QVERIFY(host.checked);
    QVERIFY(host.docksShown);
    QVERIFY(host.traceLogActive);
    QCOMPARE(host.page, 2);
    QCOMPARE(host.display.resets, 1);
    QCOMPARE(host.calls, QStringList({"mode 5", "showSwitch"}));
    // The connect command waits for its answer, so it is the last line written.
    QCOMPARE(fixture.manager.queue().pendingToken(), 4);

    // Stopping adds an untokened -gdb-exit after the four startup commands.
    fixture.manager.toggle();
    QVERIFY(!fixture.manager.sessionRunning());
    QTRY_COMPARE(fixture.gdbInput(),
                 QByteArray("1-enable-pretty-printing\n2-gdb-set target-async 1\n"
                            "3-gdb-set pagination off\n4-target-select remote localhost:2331\n"
                            "-gdb-exit\n"));
    QCOMPARE(host.page, 0);
    QVERIFY(!host.codeView);
    QVERIFY(host.warnings.isEmpty());
}

void TestGdbManager::endsReturnToModeZero_data()
{
    QTest::addColumn<QByteArray>("gdb");
    QTest::addColumn<QByteArray>("server");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");

    // Reads its input and never answers, so gdb neither exits nor replies.
    const QByteArray keepsStill = "cat > /dev/null\n";
    const QByteArray serverStill = "exec sleep 60\n";
    QTest::newRow("Start Debug") << keepsStill << serverStill << "toggle" << QString();
    QTest::newRow("server refuses the device")
        << keepsStill << QByteArray("echo 'Unknown device STM32F100RB'\nexit 3\n") << ""
        << "The GDB server exited with code 3: Unknown device STM32F100RB";
    QTest::newRow("gdb exits") << QByteArray("exit 7\n") << serverStill << ""
                               << "GDB exited with code 7.";
    QTest::newRow("gdb killed") << keepsStill << serverStill << "kill"
                                << "GDB crashed.";
    // The unanswered connect command is given up on once 1 s has passed at the 200 ms tick set
    // below.
    QTest::newRow("gdb silent") << keepsStill << serverStill << ""
                                << "GDB did not answer within 1 s.";
}

void TestGdbManager::endsReturnToModeZero()
{
    QFETCH(QByteArray, gdb);
    QFETCH(QByteArray, server);
    QFETCH(QString, end);
    QFETCH(QString, message);
    SessionFixture fixture(gdb, server);
    RecordingDebugHost& host = fixture.host;
    fixture.manager.setTickInterval(200);
    QSignalSpy ended(&fixture.manager, &Debugger::sessionEnded);
    // -1 means sessionEnded never fired; the lambda records how many warnings existed at that
    // moment.
    qsizetype warningsAtEnd = -1;
    connect(&fixture.manager, &Debugger::sessionEnded, this,
            [&] { warningsAtEnd = host.warnings.size(); });
    QVERIFY(fixture.manager.startSession());
    if (end == QLatin1String("toggle"))
        fixture.manager.toggle();
    if (end == QLatin1String("kill"))
        fixture.manager.gdbProcess().kill();
    QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 5000);

    QVERIFY(!fixture.manager.sessionRunning());
    QVERIFY(!host.session);
    QVERIFY(!host.checked);
    QVERIFY(!host.docksShown);
    QVERIFY(!host.traceLogActive);
    // The first two calls, "mode 5" and "showSwitch", come from the start; only the calls made by
    // the end are compared.
    QCOMPARE(host.calls.mid(2), QStringList({"hideSwitch", "mode 0"}));
    QCOMPARE(host.display.ends, 1);
    QCOMPARE(fixture.manager.serverProcess().state(), QProcess::NotRunning);
    QCOMPARE(fixture.manager.gdbProcess().state(), QProcess::NotRunning);
    // The message comes once the handler that saw the end has returned.
    QCOMPARE(warningsAtEnd, 0);
    const QStringList expected =
        message.isEmpty() ? QStringList() : QStringList{"The debug session ended: " + message};
    QTRY_COMPARE(host.warnings, expected);
    // No tick after the end: the display is fed no more, nothing ends twice.
    const int feeds = host.display.feeds;
    QTest::qWait(500);
    QCOMPARE(host.display.feeds, feeds);
    QCOMPARE(ended.count(), 1);
    QCOMPARE(host.warnings, expected);
}

// A command sent after the end is not queued, and a second stopSession does nothing, so the
// display is ended only once.
void TestGdbManager::commandsAfterTheEndAreDropped()
{
    SessionFixture fixture;
    QVERIFY(fixture.manager.startSession());
    fixture.manager.stopSession();
    fixture.manager.gdbResume();
    fixture.manager.stopSession();
    QVERIFY(fixture.manager.queue().queued().isEmpty());
    QVERIFY(fixture.manager.queue().sent().isEmpty());
    QCOMPARE(fixture.host.display.ends, 1);
}

QTEST_MAIN(TestGdbManager)
#include "tst_gdbmanager.moc"
