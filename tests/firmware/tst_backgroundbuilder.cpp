/*
 * Checks BackgroundBuilder, which runs its Builder's command on another thread: logCommand, log
 * and buildFinished must reach the creating thread in order, and the action group must be disabled
 * during the build and enabled again on the GUI thread. A second start while running is refused
 * with a failed finish, destroying the object mid-build must end the child process quickly, and a
 * program that cannot start or a board with no builder each give exactly one buildFinished.
 */
#include "firmware/backgroundbuilder.h"
#include "firmware/buildercmd.h"

#include <QAction>
#include <QActionGroup>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

// Command words that run the script through /bin/sh -c.
QStringList shell(const QString& script)
{
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
}

} // namespace

class TestBackgroundBuilder : public QObject
{
    Q_OBJECT

private slots:
    void messagesArriveInOrderOnTheMakersThread();
    void startWhileRunningIsRefused();
    void destroyedMidBuildEndsTheChild();
    void failedStartEndsOnce();
    void noBuilderEndsAtOnce();
};

void TestBackgroundBuilder::messagesArriveInOrderOnTheMakersThread()
{
    QTemporaryDir dir;
    // "stm32f103C6" yields a builder, unlike "makefile" in noBuilderEndsAtOnce.
    BackgroundBuilder background(nullptr, QStringLiteral("stm32f103C6"), 3);
    QVERIFY(background.builder());
    background.builder()->setCommand({}, shell("echo one; echo two"), dir.path());
    QActionGroup actions(nullptr);
    QAction* action = actions.addAction(QStringLiteral("Build"));
    background.setActionGroup(&actions);

    QThread* gui = QThread::currentThread();
    QStringList delivered;
    QList<QThread*> deliveryThreads;
    QList<QThread*> emissionThreads;
    const auto note = [&](const QString& what) {
        delivered << what;
        deliveryThreads << QThread::currentThread();
    };
    connect(&background, &BackgroundBuilder::logCommand, this,
            [&](const QStringList& words) { note("command " + words.last()); });
    connect(&background, &BackgroundBuilder::log, this, [&](const QString& l) { note(l); });
    connect(&background, &BackgroundBuilder::buildFinished, this,
            [&](bool ok) { note(ok ? "finished ok" : "finished failed"); });
    // DirectConnection runs the lambda in whatever thread emits Builder::log, so emissionThreads
    // records where the build actually runs.
    connect(
        background.builder(), &Builder::log, background.builder(),
        [&](const QString&) { emissionThreads << QThread::currentThread(); }, Qt::DirectConnection);
    QList<QThread*> actionThreads;
    connect(action, &QAction::enabledChanged, this,
            [&](bool) { actionThreads << QThread::currentThread(); });

    QSignalSpy finished(&background, &BackgroundBuilder::buildFinished);
    background.startBuild(false);
    QVERIFY(!action->isEnabled());
    // Waits for the finish signal, then the re-enabled action, then the thread's end;
    // processEvents flushes any queued deliveries before the comparisons.
    QVERIFY(finished.wait(10000));
    QTRY_VERIFY(action->isEnabled());
    QVERIFY(background.wait(5000));
    QCoreApplication::processEvents();

    // logCommand's last word is the whole script, since the command is /bin/sh -c script.
    QCOMPARE(delivered, (QStringList{"command echo one; echo two", "one", "two", "finished ok"}));
    QCOMPARE(finished.size(), 1);
    for (QThread* thread : deliveryThreads + actionThreads) {
        QCOMPARE(thread, gui);
    }
    // Two changes: disabled at start, enabled at the end.
    QCOMPARE(actionThreads.size(), 2);
    // One emission for each echoed line.
    QCOMPARE(emissionThreads.size(), 2);
    QVERIFY(emissionThreads.first() != gui);

    // Built again: one more end, not one per build so far.
    background.startBuild(false);
    QVERIFY(finished.wait(10000));
    QVERIFY(background.wait(5000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 2);
}

void TestBackgroundBuilder::startWhileRunningIsRefused()
{
    QTemporaryDir dir;
    BackgroundBuilder background(nullptr, QStringLiteral("stm32"), 0);
    background.builder()->setCommand({}, shell("sleep 0.5"), dir.path());
    QSignalSpy finished(&background, &BackgroundBuilder::buildFinished);
    background.startBuild(false);
    // Refused while the first build is still sleeping: the refusal is a synchronous
    // buildFinished(false), and the running build later adds a true one.
    background.startBuild(true);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    QVERIFY(background.isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 2, 10000);
    QCOMPARE(finished.last().first().toBool(), true);
}

void TestBackgroundBuilder::destroyedMidBuildEndsTheChild()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    auto background = std::make_unique<BackgroundBuilder>(nullptr, QStringLiteral("stm32"), 0);
    background->builder()->setCommand(
        {}, shell(QStringLiteral("echo $$ > '%1'; exec sleep 30").arg(pidFile)), dir.path());
    background->startBuild(false);
    QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, 10000);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().trimmed().toLongLong();
    QElapsedTimer clock;
    clock.start();
    // Destruction must return long before the 30 s sleep would end.
    background.reset();
    QVERIFY(clock.elapsed() < 10000);
    // kill with signal 0 fails once no process with that pid remains.
    QVERIFY(pid > 0 && ::kill(pid_t(pid), 0) != 0);
}

void TestBackgroundBuilder::failedStartEndsOnce()
{
    BackgroundBuilder background(nullptr, QStringLiteral("stm32"), 0);
    // The program does not exist, so the start itself fails.
    background.builder()->setCommand({}, {QStringLiteral("no-such-program-here")}, QString());
    QSignalSpy finished(&background, &BackgroundBuilder::buildFinished);
    QSignalSpy errors(&background, &BackgroundBuilder::logError);
    background.startBuild(false);
    QVERIFY(finished.wait(10000));
    QVERIFY(background.wait(5000));
    QCoreApplication::processEvents();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), false);
    // Exactly one error naming the program, alongside the single failed finish.
    QCOMPARE(errors.size(), 1);
    QCOMPARE(errors.first().first().toString(),
             QStringLiteral("Cannot start program no-such-program-here"));
}

void TestBackgroundBuilder::noBuilderEndsAtOnce()
{
    // The "makefile" board has no builder, so startBuild finishes synchronously and no thread is
    // started.
    BackgroundBuilder background(nullptr, QStringLiteral("makefile"), 0);
    QVERIFY(!background.builder());
    QSignalSpy finished(&background, &BackgroundBuilder::buildFinished);
    background.startBuild(false);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!background.isRunning());
}

QTEST_MAIN(TestBackgroundBuilder)
#include "tst_backgroundbuilder.moc"
