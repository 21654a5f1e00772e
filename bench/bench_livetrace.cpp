// The live trace chain under a board's full rate: a real window offscreen in blink's state
// view with a serial session on a pty, fed through the link's decoding entry from a
// recorded stream of the live fixture's USART1 (tests/data/trace), looped for 60 s of
// input at 11,520 bytes a second (115200 baud) in 10 ms slices, as fast as it goes, the
// events processed after each slice.
//
// Prints, as medians of 5 rounds: the process CPU per second of input (goal under 5% of
// one core), the worst lag from a slice's feed to its refresh done plus the 10 ms poll
// (goal 100 ms), the frames per CPU second of the whole chain and of TraceDecoder alone on
// the same bytes (the floor, measured in the same run), and their ratio.

#include "livetrace/simulator.h"
#include "model/project.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "trace/serialtracelink.h"
#include "trace/tracedecoder.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Rounds = 5;
constexpr int InputSeconds = 60;
constexpr int SliceMs = 10;
constexpr int BytesPerSecond = 11520;
constexpr int PollMs = SerialTraceLink::PollMs;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// 60 s of input: the recording looped.
QByteArray inputStream(const QByteArray& recording)
{
    QByteArray input;
    const int size = BytesPerSecond * InputSeconds;
    input.reserve(size);
    while (input.size() < size) {
        input += recording.left(size - input.size());
    }
    return input;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));

    QFile file(QStringLiteral(CORVANE_TEST_DATA "/trace/live-usart1.bin"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
        return 1;
    }
    const QByteArray input = inputStream(file.readAll());

    // The board's port: a pty whose far side stays quiet; the feed stands for its bytes.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::fprintf(stderr, "no pty\n");
        return 1;
    }
    const QString pty = QString::fromLocal8Bit(ptsname(master));
    qputenv("CORVANE_SERIAL_PORTS", pty.toLocal8Bit());

    MainControl control(QStringLiteral("English"), programServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    MainWindow& w = *window;
    w.fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/live.zarn"));
    if (!w.project()) {
        std::fprintf(stderr, "live fixture not read\n");
        return 1;
    }
    w.show();
    w.setViewKind(ViewKind::States);
    w.project()->currentMachine = w.project()->machineAt(0);
    w.updateAll();
    w.serial().portName = pty;
    w.serial().baudRate = QStringLiteral("115200");
    w.actions()->traceAct->trigger();
    auto* simulator = qobject_cast<Simulator*>(w.traceDisplay());
    if (int(w.canvasInputMode()) != 5 || !simulator) {
        std::fprintf(stderr, "no trace session\n");
        return 1;
    }
    SerialTraceLink* link = simulator->link();

    std::vector<double> cpuShare, worstLag, chainRate, floorRate, ratio;
    const int slices = InputSeconds * 1000 / SliceMs;
    for (int round = 0; round < Rounds; ++round) {
        const quint64 framesBefore = link->counters().frames;
        QElapsedTimer clock;
        clock.start();
        qint64 worstNs = 0;
        const double cpuBefore = cpuSeconds();
        qsizetype done = 0;
        for (int k = 1; k <= slices; ++k) {
            const qsizetype upTo = qsizetype(qint64(input.size()) * k / slices);
            const qint64 start = clock.nsecsElapsed();
            link->dataArrived(input.mid(done, upTo - done));
            QCoreApplication::processEvents();
            worstNs = std::max(worstNs, clock.nsecsElapsed() - start);
            done = upTo;
        }
        const double chainCpu = cpuSeconds() - cpuBefore;
        const double frames = double(link->counters().frames - framesBefore);

        TraceDecoder decoder;
        quint64 floorFrames = 0;
        const double floorBefore = cpuSeconds();
        done = 0;
        for (int k = 1; k <= slices; ++k) {
            const qsizetype upTo = qsizetype(qint64(input.size()) * k / slices);
            decoder.feed(input.constData() + done, upTo - done,
                         [&floorFrames](const TraceMessage&) { ++floorFrames; });
            done = upTo;
        }
        const double floorCpu = std::max(cpuSeconds() - floorBefore, 1e-6);

        cpuShare.push_back(100.0 * chainCpu / InputSeconds);
        worstLag.push_back(double(worstNs) / 1e6 + PollMs);
        chainRate.push_back(frames / std::max(chainCpu, 1e-6));
        floorRate.push_back(double(floorFrames) / floorCpu);
        ratio.push_back(chainRate.back() / floorRate.back());
        std::fprintf(stderr, "round %d: %.2f %% CPU, worst lag %.1f ms\n", round + 1,
                     cpuShare.back(), worstLag.back());
    }
    w.actions()->traceAct->trigger();
    ::close(master);

    std::printf("live trace chain, %d s of input at %d bytes/s in %d ms slices, median of %d\n",
                InputSeconds, BytesPerSecond, SliceMs, Rounds);
    std::printf("  CPU per second of input: %.2f %% of one core (goal < 5)\n", median(cpuShare));
    std::printf("  worst lag: %.1f ms (goal <= 100)\n", median(worstLag));
    std::printf("  frames per CPU second: chain %.0f, TraceDecoder alone %.0f\n", median(chainRate),
                median(floorRate));
    std::printf("  ratio chain / decoder: %.4f\n", median(ratio));
    return 0;
}
