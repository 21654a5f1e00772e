/*
 * Tests a single-use run of an external tool described by a Request, which carries the program,
 * arguments, time limit, name, extra environment and folders. The run passes printed bytes on
 * through output and finishes by emitting done with success, exit code and reason. The tests check
 * that done fires exactly once for every way a run ends, including a failure inside start itself.
 * The child leads its own process group, and every ending must leave no member of that group
 * alive. processGone and processgroups ask the system directly rather than trusting the run's own
 * state.
 */
#include "process/toolrun.h"
#include "processgroups.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

// True once no process with the id exists any more (a zombie counts as gone
// only after its parent reaped it, which QProcess does).
bool processGone(qint64 pid)
{
    // Signal 0 only tests whether the process exists, and kill fails once it does not. A pid of 0
    // or less is never reported as gone, because kill would then address a whole group.
    return pid > 0 && ::kill(pid_t(pid), 0) != 0;
}

ToolRun::Request shell(const QString& script, int limitMs = 10000)
{
    ToolRun::Request request;
    request.program = QStringLiteral("/bin/sh");
    request.arguments = {QStringLiteral("-c"), script};
    request.limitMs = limitMs;
    // name is the word used in reason strings, as in make exited with code 2.
    request.name = QStringLiteral("make");
    return request;
}

} // namespace

class TestToolRun : public QObject
{
    Q_OBJECT

private slots:
    void endsOnceWithItsReason_data();
    void endsOnceWithItsReason();
    void programThatCannotStartEndsAtOnce_data();
    void programThatCannotStartEndsAtOnce();
    void stopEndsTheChildAndSaysWhy();
    void destroyedMidRunEndsTheChildSilently();
    void noConnectionOutlivesItsRun();
    void extraEnvironmentReachesTheChild();
    void everyEndEndsTheWholeGroup_data();
    void everyEndEndsTheWholeGroup();
};

void TestToolRun::endsOnceWithItsReason_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<int>("limitMs");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QByteArray>("printed");

    // The reason is empty on success. The crash row ends the shell with SIGSEGV and the overtime
    // row hits its limit; both expect exit code -1, and the overtime limit of 1000 ms appears as 1
    // s in the reason.
    QTest::newRow("ok") << "echo one; echo two" << 10000 << true << 0 << QString()
                        << QByteArray("one\ntwo\n");
    QTest::newRow("code 2") << "echo bad; exit 2" << 10000 << false << 2
                            << "make exited with code 2" << QByteArray("bad\n");
    QTest::newRow("crash") << "echo going; kill -SEGV $$" << 10000 << false << -1 << "make crashed"
                           << QByteArray("going\n");
    QTest::newRow("overtime") << "echo slow; exec sleep 30" << 1000 << false << -1
                              << "make did not finish within 1 s" << QByteArray("slow\n");
}

void TestToolRun::endsOnceWithItsReason()
{
    QFETCH(QString, script);
    QFETCH(int, limitMs);

    ToolRun run;
    QSignalSpy done(&run, &ToolRun::done);
    QByteArray printed;
    connect(&run, &ToolRun::output, this,
            [&printed](const QByteArray& chunk) { printed += chunk; });
    QVERIFY(run.start(shell(script, limitMs)));
    const qint64 pid = run.processId();
    QVERIFY(pid > 0);
    QVERIFY(done.wait(15000));
    // The short wait lets any late second done arrive, so the count check really means exactly
    // once.
    QTest::qWait(50);

    QCOMPARE(done.count(), 1);
    QTEST(done.at(0).at(0).toBool(), "ok");
    QTEST(done.at(0).at(1).toInt(), "exitCode");
    QTEST(done.at(0).at(2).toString(), "reason");
    QTEST(printed, "printed");
    QVERIFY(!run.isRunning());
    // The pid was taken while the child ran; after done it must no longer exist.
    QVERIFY(processGone(pid));
}

void TestToolRun::programThatCannotStartEndsAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    QTest::newRow("missing") << "nothere" << false;
    // The not executable row writes a script but leaves its execute bit off.
    QTest::newRow("not executable") << "plain" << true;
}

void TestToolRun::programThatCannotStartEndsAtOnce()
{
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (executable) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\necho ran\n");
        // Written, but without the execute bit.
    }
    ToolRun run;
    QSignalSpy done(&run, &ToolRun::done);
    ToolRun::Request request;
    request.program = path;
    // A failed start returns false and has already emitted done by the time start returns, with a
    // reason that begins with cannot start and the path.
    QVERIFY(!run.start(request));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(0).toBool(), false);
    QVERIFY2(done.at(0).at(2).toString().startsWith("cannot start " + path + ": "),
             qPrintable(done.at(0).at(2).toString()));
    // The wait gives any queued second done a chance to arrive.
    QTest::qWait(50);
    QCOMPARE(done.count(), 1);
    QVERIFY(!run.isRunning());
}

void TestToolRun::stopEndsTheChildAndSaysWhy()
{
    ToolRun run;
    QSignalSpy done(&run, &ToolRun::done);
    QVERIFY(run.start(shell(QStringLiteral("exec sleep 30"))));
    const qint64 pid = run.processId();
    // stop emits done with the given reason and ends the child before it returns, with no turn of
    // the event loop.
    run.stop(QStringLiteral("cancelled"));
    QCOMPARE(done.count(), 1);
    QCOMPARE(done.at(0).at(2).toString(), QStringLiteral("cancelled"));
    QVERIFY(processGone(pid));
    // A second stop after the run has ended changes nothing.
    run.stop(QStringLiteral("again"));
    QTest::qWait(50);
    QCOMPARE(done.count(), 1);
}

// Destroying a running run must end its child while emitting neither done nor output to anyone
// listening.
void TestToolRun::destroyedMidRunEndsTheChildSilently()
{
    int heard = 0;
    qint64 pid = 0;
    {
        ToolRun run;
        connect(&run, &ToolRun::done, this, [&heard] { ++heard; });
        connect(&run, &ToolRun::output, this, [&heard] { ++heard; });
        QVERIFY(run.start(shell(QStringLiteral("exec sleep 30"))));
        pid = run.processId();
    }
    QTest::qWait(50);
    QCOMPARE(heard, 0);
    QVERIFY(processGone(pid));
}

void TestToolRun::noConnectionOutlivesItsRun()
{
    ToolRun first;
    int firstHeard = 0;
    connect(&first, &ToolRun::done, this, [&firstHeard] { ++firstHeard; });
    connect(&first, &ToolRun::output, this, [&firstHeard] { ++firstHeard; });
    QSignalSpy firstDone(&first, &ToolRun::done);
    QVERIFY(first.start(shell(QStringLiteral("exit 0"))));
    QVERIFY(firstDone.wait(10000));
    QCOMPARE(firstHeard, 1);

    // A run serves once; a second start on it does nothing.
    QVERIFY(!first.start(shell(QStringLiteral("echo again"))));
    // Each job needs a fresh run, and the second run's signals must not reach the first run's
    // listeners.
    ToolRun second;
    QSignalSpy secondDone(&second, &ToolRun::done);
    QVERIFY(second.start(shell(QStringLiteral("echo next"))));
    QVERIFY(secondDone.wait(10000));
    QCOMPARE(firstHeard, 1);
    QCOMPARE(firstDone.count(), 1);
}

void TestToolRun::extraEnvironmentReachesTheChild()
{
    ToolRun run;
    QSignalSpy done(&run, &ToolRun::done);
    QByteArray printed;
    connect(&run, &ToolRun::output, this,
            [&printed](const QByteArray& chunk) { printed += chunk; });
    ToolRun::Request request = shell(QStringLiteral("echo \"$LC_ALL|$PATH\""));
    // environment entries are NAME=value strings added to the child's environment.
    request.environment = {QStringLiteral("LC_ALL=C.UTF-8")};
    // A folder whose name contains a space must reach PATH as a single element, placed first.
    request.paths = {QStringLiteral("/opt/arm folder")};
    QVERIFY(run.start(request));
    QVERIFY(done.wait(10000));
    QVERIFY2(printed.startsWith("C.UTF-8|/opt/arm folder:"), printed.constData());
    // No empty element may appear anywhere in the resulting PATH.
    QVERIFY(!printed.contains("::"));
}

void TestToolRun::everyEndEndsTheWholeGroup_data()
{
    QTest::addColumn<QString>("end");
    QTest::newRow("stop") << "stop";
    QTest::newRow("limit") << "limit";
    QTest::newRow("destroyed") << "destroyed";
    // In this row the shell exits at once while its background child keeps running; the run must
    // still end the whole group.
    QTest::newRow("child ends, its own child lingers") << "lingers";
}

void TestToolRun::everyEndEndsTheWholeGroup()
{
    QFETCH(QString, end);
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("marker"));
    // A grandchild that ignores nothing and outlives its parent unless ended.
    const QString lingering =
        QStringLiteral("(sleep 2; echo late > '%1') & ").arg(marker) +
        (end == QLatin1String("lingers") ? QStringLiteral("exit 0") : QStringLiteral("wait"));
    auto run = std::make_unique<ToolRun>();
    QSignalSpy done(run.get(), &ToolRun::done);
    // The limit row uses 300 ms, so the time limit ends the run well before the grandchild's 2 s
    // sleep is over.
    QVERIFY(run->start(shell(lingering, end == QLatin1String("limit") ? 300 : 10000)));
    const qint64 group = run->processGroup();
    QVERIFY(group > 0);
    // The group id equals the child's pid, so the child leads a group of its own.
    QCOMPARE(group, run->processId());
    // Waits until both the shell and its background child show up in the group, or until the run
    // has already ended.
    QTRY_VERIFY(processgroups::runningMembers(group).size() >= 2 || !done.isEmpty());
    if (end == QLatin1String("stop")) {
        run->stop(QStringLiteral("cancelled"));
    } else if (end == QLatin1String("destroyed")) {
        run.reset();
    } else {
        // In the limit and lingers rows the run ends by itself, and done must arrive within 5 s.
        QTRY_COMPARE_WITH_TIMEOUT(done.count(), 1, 5000);
    }
    // The group is checked straight after the end with no wait, so it must already be gone by the
    // time done fires, stop returns or the run is destroyed.
    QVERIFY2(!processgroups::alive(group),
             qPrintable(QString::number(processgroups::runningMembers(group).size())));
    // 2.5 s outlasts the grandchild's 2 s sleep, so a grandchild that survived would have written
    // the marker by now.
    QTest::qWait(2500);
    QVERIFY(!QFile::exists(marker));
}

QTEST_GUILESS_MAIN(TestToolRun)
#include "tst_toolrun.moc"
