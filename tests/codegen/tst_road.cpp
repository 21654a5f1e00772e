// The whole road from a diagram to a running board: our reader reads the road project, the
// writer generates its sources into the project folder, make and arm-none-eabi-gcc build
// them with the test board's startup, main source and link script, qemu runs the firmware
// and the trace decoder reads USART1. The messages must be the ones the diagram dictates.
#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "emulatedboard.h"
#include "trace/tracedecoder.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
constexpr int BuildTimeoutMs = 120000;
constexpr int RunTimeoutMs = 30000;
constexpr int QuietMs = 500;
} // namespace

class TestRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardTracesWhatTheDiagramSays();

private:
    QString m_make;
    QString m_qemu;
    QTemporaryDir m_folder;
};

void TestRoad::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    m_make = tool("make");
    m_qemu = tool("qemu-system-arm");
    QVERIFY2(!m_make.isEmpty(), "make not found");
    QVERIFY2(!tool("arm-none-eabi-gcc").isEmpty(), "arm-none-eabi-gcc not found");
    QVERIFY2(!m_qemu.isEmpty(), "qemu-system-arm not found");
    QVERIFY(m_folder.isValid());

    std::unique_ptr<Project> project(loadProject(QStringLiteral("road.zarn")));
    QVERIFY(project);
    QVERIFY(QFile::copy(dataPath(QStringLiteral("road.zarn")), m_folder.filePath("road.zarn")));
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(m_folder.filePath("road.zarn")),
             QStringList());

    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(m_make, {QStringLiteral("-f"), dataPath(QStringLiteral("road.mk")),
                        QStringLiteral("GEN=") + m_folder.filePath("corvane"),
                        QStringLiteral("O=") + m_folder.filePath("build"),
                        QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    QVERIFY2(make.waitForStarted(10000), qPrintable(m_make));
    const bool finished = make.waitForFinished(BuildTimeoutMs);
    endProcess(make);
    const QString log = QString::fromLocal8Bit(make.readAll());
    QVERIFY2(finished, "make did not finish in time");
    QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0, qPrintable(log));
    QVERIFY(QFile::exists(m_folder.filePath("build/fw.elf")));
}

void TestRoad::boardTracesWhatTheDiagramSays()
{
    EmulatedBoard board(m_qemu);
    QVERIFY2(board.start(m_folder.filePath("build/fw.elf")), qPrintable(board.error()));

    // After the last period the board falls quiet.
    const QStringList expected = roadTrace();
    QStringList got;
    for (const TraceMessage& message : board.collect(int(expected.size()), RunTimeoutMs, QuietMs))
        got << message.summary();

    QVERIFY2(got.size() >= expected.size(),
             qPrintable(QStringLiteral("only %1 messages within %2 ms: %3\nqemu: %4")
                            .arg(got.size())
                            .arg(RunTimeoutMs)
                            .arg(got.join(QLatin1String(", ")), board.output())));
    QCOMPARE(got, expected);
    QCOMPARE(board.decoder().counters().checksumErrors, quint64(0));
    QCOMPARE(board.decoder().counters().droppedBytes, quint64(0));
    QCOMPARE(board.decoder().counters().shortFrames, quint64(0));
}

QTEST_GUILESS_MAIN(TestRoad)
#include "tst_road.moc"
