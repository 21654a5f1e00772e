// The make-file project for real: the generator copies a platform folder into its work
// folder and writes link/, make and arm-none-eabi-gcc build it there, qemu runs the
// firmware and the trace decoder reads USART1. The messages are the ones the road project
// dictates in this dialect.
#include "emulatedboard.h"
#include "othergentest.h"
#include "trace/tracedecoder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using codegentest::dataPath;
using codegentest::endProcess;
using codegentest::tool;

namespace {
// Build limit for the whole make run with the cross compiler.
constexpr int BuildTimeoutMs = 80000;
// Upper bound on how long collect waits for the expected messages from qemu.
constexpr int RunTimeoutMs = 30000;
// Passed to collect as its quiet period alongside the run limit.
constexpr int QuietMs = 500;
} // namespace

class TestMakefileRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardTracesWhatTheDiagramSays();
};

void TestMakefileRoad::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestMakefileRoad::boardTracesWhatTheDiagramSays()
{
    // tool returns an empty path when the program is not found, which is what the checks below
    // report.
    const QString make = tool("make");
    const QString cc = tool("arm-none-eabi-gcc");
    const QString qemu = tool("qemu-system-arm");
    QVERIFY2(!make.isEmpty(), "make not found");
    QVERIFY2(!cc.isEmpty(), "arm-none-eabi-gcc not found");
    QVERIFY2(!qemu.isEmpty(), "qemu-system-arm not found");

    QTemporaryDir working;
    QVERIFY(working.isValid());
    // The platform folder: our Makefile with the test board's files and the board header.
    const QString platform = working.filePath(QStringLiteral("board"));
    QVERIFY(CodeGen::copyFolder(dataPath(QStringLiteral("../makeplatform/board")), platform, true));
    QVERIFY(CodeGen::copyFolder(dataPath(QStringLiteral("../board/Src")),
                                platform + QLatin1String("/Src"), true));
    QVERIFY(QFile::copy(dataPath(QStringLiteral("../board/stm32f100.ld")),
                        platform + QLatin1String("/stm32f100.ld")));
    QVERIFY(QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/images/stm.h"),
                        platform + QLatin1String("/stm.h")));
    // setPlatformDir is given the relative name "board", so the current directory is switched to
    // the temporary folder for the load and the copy. It is restored before the copy result is
    // checked.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(working.path()));
    std::unique_ptr<Project> project(othergentest::loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenMakefile generator(project.get());
    const bool copied = generator.setPlatformDir(QStringLiteral("board"));
    QVERIFY(QDir::setCurrent(previous));
    QVERIFY(copied);
    // generate returns an error text, and an empty string means success.
    QCOMPARE(generator.generate(), QString());

    const QString folder = generator.workFolder().absolutePath();
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.setWorkingDirectory(folder);
    // CC= on the command line overrides the compiler named in the Makefile with the cross compiler
    // that was found.
    build.start(make, {QStringLiteral("CC=") + cc});
    QVERIFY2(build.waitForStarted(10000), qPrintable(make));
    const bool finished = build.waitForFinished(BuildTimeoutMs);
    // The process is ended before its output is read, so a make that overran the limit is stopped.
    endProcess(build);
    const QString log = QString::fromLocal8Bit(build.readAll());
    QVERIFY2(finished, "make did not finish in time");
    QVERIFY2(build.exitStatus() == QProcess::NormalExit && build.exitCode() == 0, qPrintable(log));
    // Any occurrence of "warning" in the merged build log fails the test.
    QVERIFY2(!log.contains(QLatin1String("warning")), qPrintable(log));

    EmulatedBoard board(qemu);
    QVERIFY2(board.start(folder + QLatin1String("/build/fw.elf")), qPrintable(board.error()));
    const QStringList expected = othergentest::roadTrace();
    QStringList got;
    // collect is asked for exactly as many messages as the road trace holds.
    for (const TraceMessage& message : board.collect(int(expected.size()), RunTimeoutMs, QuietMs)) {
        got << message.summary();
    }
    QCOMPARE(got, expected);
    // Beyond matching messages, the decoder must have seen no checksum errors and dropped no
    // bytes.
    QCOMPARE(board.decoder().counters().checksumErrors, quint64(0));
    QCOMPARE(board.decoder().counters().droppedBytes, quint64(0));
}

QTEST_GUILESS_MAIN(TestMakefileRoad)
#include "tst_makefileroad.moc"
