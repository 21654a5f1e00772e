// The live trace chain at a board's rate: a real window offscreen in blink's state view
// with a serial session on a pty, fed through the link's decoding entry from a recorded
// stream of the live fixture's USART1 (tests/data/trace), looped, at 11,520 bytes a second
// (115200 baud) in real time: a slice every 10 ms (the port's poll), from the event loop,
// so the window paints as it does for a user.
//
// Each round feeds 15 s of input, then runs the floor on the same bytes: TraceDecoder
// alone. Prints the medians and ranges of 5 rounds: the process CPU per second of input
// (goal under 5% of one core), the worst lag from a slice's arrival at the port to the end
// of the paint that shows it, plus the poll (goal under 100 ms), the paint passes of the
// canvas or the log per second (goal at most 25), and last the ratio of the chain's CPU
// to the floor's.

#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "livetrace/simulator.h"
#include "model/project.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "trace/serialtracelink.h"
#include "trace/tracedecoder.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Rounds = 5;
constexpr int InputSeconds = 15;
constexpr int SliceMs = 10;
constexpr int BytesPerSecond = 11520;
constexpr int PollMs = SerialTraceLink::PollMs;
// After the last slice: time for its paint.
constexpr int LastFrameMs = 100;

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

void printFigure(const char* what, const std::vector<double>& values, const char* unit,
                 const char* goal)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("%s: %.2f%s median (%.2f-%.2f)%s\n", what, median(values), unit, *low, *high, goal);
}

// Notes when the trace's widgets paint: a slice counts as shown once a paint
// of the canvas or the log after its feed has ended, that is when the event
// loop next waits.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget* canvas, QWidget* log) : m_canvas(canvas), m_log(log) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint &&
            (watched == m_canvas || watched == m_log || watched->parent() == m_log)) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }

    bool painted = false;

private:
    QWidget* m_canvas;
    QWidget* m_log;
};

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

    PaintWatch watch(w.canvasView()->drawArea(), w.docks()->traceLog());
    app.installEventFilter(&watch);

    std::vector<double> cpuShare, worstLag, frameRate, ratio;
    const int slices = InputSeconds * 1000 / SliceMs;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer clock;
        std::vector<qint64> fedAt; // the feed time of each slice not yet shown
        qint64 worstNs = 0;
        int fed = 0;
        qsizetype done = 0;
        int frames = 0;
        QEventLoop loop;
        // A slice is due every 10 ms from the start; a late tick feeds all that are due.
        QTimer feeder;
        feeder.setTimerType(Qt::PreciseTimer);
        feeder.setInterval(SliceMs);
        QObject::connect(&feeder, &QTimer::timeout, &loop, [&] {
            const qint64 now = clock.nsecsElapsed();
            const int due = std::min(slices, int(now / (SliceMs * 1000000LL)));
            while (fed < due) {
                ++fed;
                const qsizetype upTo = qsizetype(qint64(input.size()) * fed / slices);
                link->dataArrived(input.mid(done, upTo - done));
                done = upTo;
                fedAt.push_back(clock.nsecsElapsed());
            }
            if (fed == slices) {
                feeder.stop();
                // The last frame's time, then the round ends.
                QTimer::singleShot(LastFrameMs, &loop, &QEventLoop::quit);
            }
        });
        // The loop waits: whatever was fed before a paint that has ended is shown.
        const QMetaObject::Connection waits =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                                 if (!watch.painted) {
                                     return;
                                 }
                                 watch.painted = false;
                                 ++frames;
                                 const qint64 now = clock.nsecsElapsed();
                                 for (const qint64 at : fedAt) {
                                     worstNs = std::max(worstNs, now - at);
                                 }
                                 fedAt.clear();
                             });
        watch.painted = false;
        const double cpuBefore = cpuSeconds();
        clock.start();
        feeder.start();
        loop.exec();
        const double chainCpu = cpuSeconds() - cpuBefore;
        const double wallSeconds = double(clock.nsecsElapsed()) / 1e9;
        QObject::disconnect(waits);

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
        // Slices never followed by a paint count from their feed to the end.
        for (const qint64 at : fedAt) {
            worstNs = std::max(worstNs, clock.nsecsElapsed() - at);
        }
        worstLag.push_back(double(worstNs) / 1e6 + PollMs);
        frameRate.push_back(frames / wallSeconds);
        ratio.push_back(chainCpu / floorCpu);
        std::fprintf(stderr, "round %d: %.2f %% CPU, worst lag %.1f ms, %.1f frames/s\n", round + 1,
                     cpuShare.back(), worstLag.back(), frameRate.back());
    }
    w.actions()->traceAct->trigger();
    ::close(master);

    std::printf("live trace chain, %d s of input at %d bytes/s in real time, %d ms slices, "
                "%d rounds\n",
                InputSeconds, BytesPerSecond, SliceMs, Rounds);
    printFigure("CPU per second of input", cpuShare, " % of one core", " (goal < 5)");
    printFigure("worst lag, port to painted", worstLag, " ms", " (goal < 100)");
    printFigure("paint passes per second", frameRate, "", " (goal <= 25)");
    const auto [low, high] = std::minmax_element(ratio.begin(), ratio.end());
    std::printf("ratio %.1f (chain CPU / TraceDecoder alone on the same bytes, %.1f-%.1f; "
                "no goal of its own, the goals are the lines above)\n",
                median(ratio), *low, *high);
    return 0;
}
