/*
 * Tests a process runner whose child gets a search path built from the given folders plus the
 * inherited PATH, with empty and relative elements dropped, so a bare program name never resolves
 * in the current folder. Each test fills the runner's public fields (arguments, paths,
 * workingFolder, mergeErrorOutput) and then calls startProcess. A refused start is expected to
 * return false and emit startFail exactly once. init and cleanup save and restore PATH and the
 * current folder around every test, because several tests change both. The last test checks that
 * destroying a runner ends, within a time bound, even a child that ignores SIGTERM.
 */
#include "process/helpprocess.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs a shell command line through a runner and returns what it printed.
QString runShell(HelpProcess& runner, const QString& script)
{
    // arguments holds the program first and its arguments after it; sh is given by bare name, so
    // it is found through the child's search path.
    runner.arguments = {QStringLiteral("sh"), QStringLiteral("-c"), script};
    // A refused start and a child still running after 5 s both yield the marker text, so the
    // comparison fails visibly instead of hanging.
    if (!runner.startProcess() || !runner.waitForFinished(5000)) {
        return QStringLiteral("<not run>");
    }
    return QString::fromLocal8Bit(runner.readAllStandardOutput());
}

// QVERIFY inside this void helper returns only from the helper, so a failure here is recorded but
// the calling test keeps going.
void writeScript(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    // Only the owner's execute bit is added, which is enough for the test user to run the script.
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

} // namespace

class TestHelpProcess : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Tests below change PATH and the current folder for the whole test process; cleanup
        // restores both so one row cannot leak into the next.
        m_savedPath = qgetenv("PATH");
        m_savedCurrent = QDir::currentPath();
    }

    void cleanup()
    {
        qputenv("PATH", m_savedPath);
        QDir::setCurrent(m_savedCurrent);
    }

    // Rows pair the runner's folders with an inherited PATH string, and the given folders come
    // first. For example, the third row keeps only /a from its folders and turns
    // /usr/bin::.:tools:/bin: into /usr/bin:/bin, because empty, dot and relative elements are all
    // dropped.
    void childSearchPathHasNoEmptyOrRelativeElement_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QString>("inherited");
        QTest::addColumn<QString>("expected");
        QTest::newRow("two folders first") << QStringList{"/a", "/b"} << "/usr/bin:/bin"
                                           << "/a:/b:/usr/bin:/bin";
        QTest::newRow("no folders") << QStringList{} << "/usr/bin:/bin"
                                    << "/usr/bin:/bin";
        QTest::newRow("empty and relative dropped")
            << QStringList{"", "rel", "/a", "./x"} << "/usr/bin::.:tools:/bin:"
            << "/a:/usr/bin:/bin";
        QTest::newRow("nothing inherited") << QStringList{"/a"} << ""
                                           << "/a";
        // With nothing left, the result is an empty string, not a lone colon.
        QTest::newRow("nothing at all") << QStringList{} << ""
                                        << "";
    }

    void childSearchPathHasNoEmptyOrRelativeElement()
    {
        QFETCH(QStringList, paths);
        QFETCH(QString, inherited);
        QFETCH(QString, expected);
        // childSearchPath is called as a static member, so no runner instance is needed.
        QCOMPARE(HelpProcess::childSearchPath(paths, inherited), expected);
    }

    void childGetsTheSearchPathAndTheOtherVariables()
    {
        QTemporaryDir a;
        QTemporaryDir b;
        // A fixed PATH makes the expected string exact: the two temporary folders, then
        // /usr/bin:/bin.
        qputenv("PATH", "/usr/bin:/bin");
        // A second variable checks that only PATH is rewritten and the rest of the environment
        // passes through unchanged.
        qputenv("CORVANE_PROBE", "kept as it is");
        HelpProcess runner;
        runner.paths = {a.path(), b.path()};
        QCOMPARE(runShell(runner, QStringLiteral("printf '%s|%s' \"$PATH\" \"$CORVANE_PROBE\"")),
                 a.path() + ":" + b.path() + ":/usr/bin:/bin|kept as it is");
        qunsetenv("CORVANE_PROBE");
    }

    void programsFoundFirstInTheGivenFolders()
    {
        QTemporaryDir tools;
        // A script named sh in the given folder prints a marker; the system sh would instead run
        // the script argument, which here is just the word ignored.
        writeScript(tools.filePath(QStringLiteral("sh")), "#!/bin/sh\necho planted-first\n");
        HelpProcess runner;
        runner.paths = {tools.path()};
        // The bare name resolves in the given folder ahead of the system's.
        QCOMPARE(runShell(runner, QStringLiteral("ignored")).trimmed(),
                 QStringLiteral("planted-first"));
    }

    // Each row is a PATH that, if used as it is, would let a program in the current folder be
    // found: an empty element, a dot, or an empty PATH.
    void programInTheCurrentFolderNeverStarts_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("empty element") << QByteArray("/usr/bin::/bin");
        QTest::newRow("dot element") << QByteArray(".:/usr/bin");
        QTest::newRow("empty PATH") << QByteArray("");
    }

    void programInTheCurrentFolderNeverStarts()
    {
        QFETCH(QByteArray, path);
        QTemporaryDir here;
        const QString marker = here.filePath(QStringLiteral("ran"));
        // The planted program creates a marker file when run, so the file's absence proves that it
        // never ran, not merely that a failure was reported.
        writeScript(here.filePath(QStringLiteral("corvane-planted")),
                    "#!/bin/sh\ntouch '" + marker.toLocal8Bit() + "'\n");
        // The current folder is the one holding the planted program; cleanup restores it
        // afterwards.
        QVERIFY(QDir::setCurrent(here.path()));
        qputenv("PATH", path);
        HelpProcess runner;
        QSignalSpy failures(&runner, &HelpProcess::startFail);
        runner.arguments = {QStringLiteral("corvane-planted")};
        // No folders are given and every element of these PATH values that points here is dropped,
        // so the bare name must not be found.
        QVERIFY(!runner.startProcess());
        QCOMPARE(failures.count(), 1);
        QVERIFY(!QFile::exists(marker));
    }

    void missingProgramFailsOnce_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("unknown name") << QStringList{"corvane-no-such-tool"};
        QTest::newRow("missing path") << QStringList{"/nonexistent/tool", "-x"};
        // An empty argument list means there is no program at all; this too must be refused with
        // exactly one signal.
        QTest::newRow("no program") << QStringList{};
    }

    void missingProgramFailsOnce()
    {
        QFETCH(QStringList, arguments);
        HelpProcess runner;
        QSignalSpy failures(&runner, &HelpProcess::startFail);
        runner.arguments = arguments;
        QVERIFY(!runner.startProcess());
        QCOMPARE(failures.count(), 1);
        // A failed start leaves arguments exactly as the caller set them.
        QCOMPARE(runner.arguments, arguments);
        QCOMPARE(runner.state(), QProcess::NotRunning);
    }

    void workingFolderIsTheChildsOwn()
    {
        QTemporaryDir folder;
        HelpProcess runner;
        // With no working folder set, the child starts in the test's current folder.
        QCOMPARE(runShell(runner, QStringLiteral("pwd")).trimmed(), QDir::currentPath());
        runner.workingFolder = folder.path();
        // The expected value is the folder's canonical path, because the temporary path may pass
        // through a symbolic link that pwd in the child does not show.
        QCOMPARE(runShell(runner, QStringLiteral("pwd")).trimmed(),
                 QFileInfo(folder.path()).canonicalFilePath());
    }

    // When merged, both lines arrive on standard output in the order they were written, and
    // standard error reads empty.
    void errorOutputKeptApartOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("merge");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errors");
        QTest::newRow("merged by default") << true << QByteArray("out\nerr\n") << QByteArray();
        QTest::newRow("apart") << false << QByteArray("out\n") << QByteArray("err\n");
    }

    void errorOutputKeptApartOnlyWhenAsked()
    {
        QFETCH(bool, merge);
        QFETCH(QByteArray, output);
        QFETCH(QByteArray, errors);
        HelpProcess runner;
        // The default is checked before the row overrides it.
        QVERIFY(runner.mergeErrorOutput);
        runner.mergeErrorOutput = merge;
        runner.arguments = {QStringLiteral("sh"), QStringLiteral("-c"),
                            QStringLiteral("echo out; echo err >&2")};
        QVERIFY(runner.startProcess());
        QVERIFY(runner.waitForFinished(5000));
        QCOMPARE(runner.readAllStandardOutput(), output);
        QCOMPARE(runner.readAllStandardError(), errors);
    }

    // Calling startProcess again after a finished run must start the same command again, keep
    // arguments untouched and emit no failure.
    void sameRequestStartsAgain()
    {
        HelpProcess runner;
        QSignalSpy failures(&runner, &HelpProcess::startFail);
        QCOMPARE(runShell(runner, QStringLiteral("echo one")).trimmed(), QStringLiteral("one"));
        const QStringList first = runner.arguments;
        QVERIFY(runner.startProcess());
        QVERIFY(runner.waitForFinished(5000));
        QCOMPARE(runner.arguments, first);
        QCOMPARE(runner.readAllStandardOutput().trimmed(), QByteArray("one"));
        QCOMPARE(failures.count(), 0);
    }

    // A second start while the first child still runs is refused and leaves that child running;
    // stop has ended it by the time it returns.
    void startWhileRunningIsRefused()
    {
        HelpProcess runner;
        runner.arguments = {QStringLiteral("sleep"), QStringLiteral("30")};
        QVERIFY(runner.startProcess());
        // The spy is created after the first start, so it counts only the refused second start.
        QSignalSpy failures(&runner, &HelpProcess::startFail);
        QVERIFY(!runner.startProcess());
        QCOMPARE(failures.count(), 1);
        QCOMPARE(runner.state(), QProcess::Running);
        runner.stop();
        QCOMPARE(runner.state(), QProcess::NotRunning);
    }

    // The child shell ignores SIGTERM, so a polite end request is not enough; destroying the
    // runner at the closing brace must still remove it.
    void childIgnoringTheEndRequestIsGoneWithinTheBound()
    {
        QElapsedTimer clock;
        qint64 pid = 0;
        {
            HelpProcess runner;
            runner.arguments = {
                QStringLiteral("sh"), QStringLiteral("-c"),
                QStringLiteral("trap '' TERM; echo ready; while :; do sleep 1; done")};
            QVERIFY(runner.startProcess());
            QVERIFY(runner.waitForReadyRead(5000));
            pid = runner.processId();
            QVERIFY(pid > 0);
            // The clock starts just before the runner's destructor runs, so the elapsed time
            // measures destruction alone.
            clock.start();
        }
        // Destruction, including any wait before a hard kill, must take under 4500 ms.
        QVERIFY2(clock.elapsed() < 4500, qPrintable(QString::number(clock.elapsed())));
        // This reads /proc, so it relies on Linux; the entry stays for a zombie and disappears
        // only once the process has been reaped.
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1/cmdline").arg(pid)));
    }

private:
    // These values are saved by init and restored by cleanup.
    QByteArray m_savedPath;
    QString m_savedCurrent;
};

QTEST_GUILESS_MAIN(TestHelpProcess)
#include "tst_helpprocess.moc"
