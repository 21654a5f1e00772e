// Debug session start: (a) Start Debug to the register list filled after the download, through
// the J-Link GDB server's stand-in and gdb-multiarch with a recording host; (b), the floor, the
// stand-in started alike and gdb-multiarch in batch mode connecting, downloading and showing
// the instruction at the program counter, to its exit. The hand-made test board, median of 7
// rounds each, in the same run.
//
// Prints the medians in ms and the ratio a/b; the goal is a/b at most 1.5.

#include "debug/gdbmanager.h"
#include "services/servicehost.h"

#include "freeports.h"
#include "recordingdebughost.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 7;
constexpr int RoundLimitMs = 30000;

class QuietServices : public ServiceHost
{
public:
    void logLine(const QString&) override {}
    void sbMessage(const QString&, int) override {}
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

void endProcess(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(1000);
    }
}

// Start Debug to the register list of the second refresh; -1 when it did not come.
double sessionRound(const QString& project, quint16 port)
{
    RecordingDebugHost host;
    QuietServices services;
    host.folder = project;
    host.settings.jlinkUrl = QStringLiteral(CORVANE_STANDIN).replace(' ', '?');
    host.settings.jlinkPort = QString::number(port);
    GdbManager manager(nullptr, &host, &services);
    QElapsedTimer clock;
    clock.start();
    manager.toggle();
    QDeadlineTimer limit(RoundLimitMs);
    while (manager.sessionRunning() && host.registers.count() == 0 && !limit.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const double elapsed = host.registers.count() > 0 ? clock.nsecsElapsed() / 1e6 : -1;
    manager.toggle();
    return elapsed;
}

// The stand-in and GDB in batch mode to GDB's exit; -1 when it failed.
double floorRound(const QString& project, const QString& elf, quint16 port)
{
    QProcess server;
    server.setWorkingDirectory(project);
    server.start(QStringLiteral(CORVANE_STANDIN),
                 {QStringLiteral("-device"), QStringLiteral("STM32F100RB"),
                  QStringLiteral("-endian"), QStringLiteral("little"), QStringLiteral("-if"),
                  QStringLiteral("SWD"), QStringLiteral("-speed"), QStringLiteral("4000"),
                  QStringLiteral("-port"), QString::number(port), QStringLiteral("-swoport"),
                  QString::number(port + 1), QStringLiteral("-singlerun")});
    QElapsedTimer clock;
    clock.start();
    if (!server.waitForStarted(10000))
        return -1;
    QProcess gdb;
    gdb.start(QStringLiteral("gdb-multiarch"),
              {QStringLiteral("-nx"), QStringLiteral("-batch"), QStringLiteral("-ex"),
               QStringLiteral("target remote localhost:%1").arg(port), QStringLiteral("-ex"),
               QStringLiteral("load"), QStringLiteral("-ex"), QStringLiteral("x/i $pc"), elf});
    const bool done = gdb.waitForFinished(RoundLimitMs) && gdb.exitCode() == 0;
    const double elapsed = clock.nsecsElapsed() / 1e6;
    endProcess(gdb);
    endProcess(server);
    return done ? elapsed : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*=false"));
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty()) {
            std::fprintf(stderr, "bench_debugstart: %s is not installed\n", tool);
            return 1;
        }
    }
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("board"));
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral("make"),
               {QStringLiteral("-C"), QStringLiteral(CORVANE_SOURCE_DIR "/tests/data/board"),
                QStringLiteral("O=") + project + QStringLiteral("/build"),
                QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    if (!make.waitForFinished(120000) || make.exitCode() != 0 ||
        !QFile::copy(QStringLiteral(CORVANE_SOURCE_DIR "/tests/data/board/stm32f100.ld"),
                     project + QStringLiteral("/STM32F100RBTx_FLASH.ld"))) {
        std::fprintf(stderr, "bench_debugstart: the board did not build\n%s\n",
                     make.readAll().constData());
        return 1;
    }
    const QString elf = project + QStringLiteral("/build/fw.elf");

    QList<double> session;
    QList<double> floor;
    for (int round = 0; round < Rounds; ++round) {
        const double a = sessionRound(project, freePortPair());
        const double b = floorRound(project, elf, freePortPair());
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "bench_debugstart: round %d failed (%.0f, %.0f)\n", round, a, b);
            return 1;
        }
        session << a;
        floor << b;
    }
    const double a = median(session);
    const double b = median(floor);
    std::printf("debug start: %.0f ms, floor (gdb batch load): %.0f ms, ratio a/b %.2f "
                "(goal <= 1.5)\n",
                a, b, a / b);
    return 0;
}
