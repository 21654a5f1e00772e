// The kernel templates on an emulated STM32F100: the test board firmware is built with make
// and arm-none-eabi-gcc, run under qemu-system-arm with USART1 connected to a TCP server of
// this test, and its trace frames must tell the ping-pong of its two tasks.
#include "emulatedboard.h"
#include "trace/tracedecoder.h"

#include <QtTest>

namespace {
constexpr int BuildTimeoutMs = 120000;
constexpr int RunTimeoutMs = 30000;

// The message as "TYPE:data bytes in hex", the way the firmware sent it.
QString frameText(const TraceMessage& message)
{
    QByteArray data;
    if (message.kind == TraceMessage::Kind::Trace) {
        const QByteArray name = message.name.toUtf8();
        data.append(char(message.id)).append(char(name.size())).append(name);
        data.append(message.text.toUtf8());
    } else {
        data.append(char(message.id)).append(char(message.value));
    }
    return QString::number(message.type) + QLatin1Char(':') + QString::fromLatin1(data.toHex(' '));
}

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Ends a child by its id (QProcess::kill signals its own child only) and waits, bounded.
void endProcess(QProcess& process)
{
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(10000);
    }
}
} // namespace

class TestBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void firmwareTracesPingPong();

private:
    QString m_make;
    QString m_qemu;
    QString m_buildDir;
};

void TestBoard::initTestCase()
{
    // The tool chain and the emulator are part of the set-up; their absence is a failure.
    m_make = tool("make");
    m_qemu = tool("qemu-system-arm");
    QVERIFY2(!m_make.isEmpty(), "make not found");
    QVERIFY2(!tool("arm-none-eabi-gcc").isEmpty(), "arm-none-eabi-gcc not found");
    QVERIFY2(!m_qemu.isEmpty(), "qemu-system-arm not found");

    m_buildDir = QStringLiteral(CORVANE_BOARD_BUILD_DIR);
    QVERIFY(QDir().mkpath(m_buildDir));
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(m_make, {QStringLiteral("-C"), QStringLiteral(CORVANE_TEST_DATA "/board"),
                        QStringLiteral("O=") + m_buildDir,
                        QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    QVERIFY2(make.waitForStarted(10000), qPrintable(m_make));
    const bool finished = make.waitForFinished(BuildTimeoutMs);
    endProcess(make);
    const QString log = QString::fromLocal8Bit(make.readAll());
    QVERIFY2(finished, "make did not finish in time");
    QVERIFY2(make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0, qPrintable(log));
    QVERIFY(QFile::exists(m_buildDir + QStringLiteral("/fw.elf")));
}

void TestBoard::firmwareTracesPingPong()
{
    EmulatedBoard board(m_qemu);
    QVERIFY2(board.start(m_buildDir + QStringLiteral("/fw.elf")), qPrintable(board.error()));

    // Start-up of both tasks, then three rounds: ping's timer posts go to itself, it sends
    // ping to pong, pong answers with pong and toggles its state, and ping traces the round.
    QStringList expected{QStringLiteral("5:00 00"), QStringLiteral("5:01 00")};
    for (int round = 1; round <= 3; ++round) {
        expected << QStringLiteral("4:00 00") << QStringLiteral("5:00 01")
                 << QStringLiteral("4:01 00")
                 << QStringLiteral("5:01 %1").arg(round % 2 ? QStringLiteral("01")
                                                            : QStringLiteral("00"))
                 << QStringLiteral("4:00 01") << QStringLiteral("5:00 00")
                 << QStringLiteral("6:00 06 72 6f 75 6e 64 73 %1").arg(0x30 + round, 0, 16);
    }

    // Nothing follows the last round.
    QStringList got;
    for (const TraceMessage& message : board.collect(int(expected.size()), RunTimeoutMs, 500))
        got << frameText(message);

    QVERIFY2(got.size() >= expected.size(),
             qPrintable(QStringLiteral("only %1 frames within %2 ms: %3\nqemu: %4")
                            .arg(got.size())
                            .arg(RunTimeoutMs)
                            .arg(got.join(QLatin1String(", ")), board.output())));
    QCOMPARE(board.decoder().counters().droppedBytes, quint64(0));
    QCOMPARE(board.decoder().counters().checksumErrors, quint64(0));
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestBoard)
#include "tst_board.moc"
