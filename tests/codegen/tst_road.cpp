// The whole road from a diagram to a running board: our reader reads the road project, the
// writer generates its sources into the project folder, make and arm-none-eabi-gcc build
// them with the test board's startup, main source and link script, qemu runs the firmware
// and the trace decoder reads USART1. The messages must be the ones the diagram dictates.
#include "codegentest.h"
#include "sourcewriter.h"
#include "tracedecoder.h"

#include <QTcpServer>
#include <QTcpSocket>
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
    // The test listens and qemu connects to it, so the port is free by construction.
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));

    QProcess qemu;
    qemu.setProcessChannelMode(QProcess::MergedChannels);
    // Virtual time follows the instruction count, so a busy host cannot
    // bunch several timer ticks together and reorder what the board sends.
    qemu.start(m_qemu,
               {QStringLiteral("-M"), QStringLiteral("stm32vldiscovery"), QStringLiteral("-icount"),
                QStringLiteral("shift=0,sleep=off"), QStringLiteral("-nographic"),
                QStringLiteral("-monitor"), QStringLiteral("none"), QStringLiteral("-serial"),
                QStringLiteral("tcp:127.0.0.1:%1").arg(server.serverPort()),
                QStringLiteral("-kernel"), m_folder.filePath("build/fw.elf")});
    auto stopQemu = qScopeGuard([&qemu] { endProcess(qemu); });
    QVERIFY2(qemu.waitForStarted(10000), qPrintable(m_qemu));
    QVERIFY2(server.waitForNewConnection(10000),
             qPrintable(QStringLiteral("qemu did not connect its serial port: ") +
                        QString::fromLocal8Bit(qemu.readAll())));
    QTcpSocket* uart = server.nextPendingConnection();
    QVERIFY(uart);

    const QStringList expected = roadTrace();
    TraceDecoder decoder;
    QStringList got;
    const TraceDecoder::Sink collect = [&got](const TraceMessage& message) {
        got << message.summary();
    };
    QDeadlineTimer deadline(RunTimeoutMs);
    while (got.size() < expected.size() && !deadline.hasExpired() &&
           qemu.state() == QProcess::Running) {
        if (uart->waitForReadyRead(200)) {
            decoder.feed(uart->readAll(), collect);
        }
    }
    // After the last period the board falls quiet.
    QDeadlineTimer quiet(QuietMs);
    while (!quiet.hasExpired() && qemu.state() == QProcess::Running) {
        if (uart->waitForReadyRead(100)) {
            decoder.feed(uart->readAll(), collect);
        }
    }
    stopQemu.dismiss();
    endProcess(qemu);

    QVERIFY2(got.size() >= expected.size(),
             qPrintable(
                 QStringLiteral("only %1 messages within %2 ms: %3\nqemu: %4")
                     .arg(got.size())
                     .arg(RunTimeoutMs)
                     .arg(got.join(QLatin1String(", ")), QString::fromLocal8Bit(qemu.readAll()))));
    QCOMPARE(got, expected);
    QCOMPARE(decoder.counters().checksumErrors, quint64(0));
    QCOMPARE(decoder.counters().droppedBytes, quint64(0));
    QCOMPARE(decoder.counters().shortFrames, quint64(0));
}

QTEST_GUILESS_MAIN(TestRoad)
#include "tst_road.moc"
