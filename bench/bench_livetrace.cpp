// The live trace chain at a board's rate: a real window offscreen in blink's state view
// with a serial session on a pty. A feeder thread stands for the board: it writes a
// recorded stream of the live fixture's USART1 (tests/data/trace), looped, into the pty's
// far side at 11,520 bytes a second (115200 baud) in real time, a slice every 10 ms, so the
// window reads the port, decodes and paints as it does for a user.
//
// Each round feeds 15 s of input, then runs the floor on the same bytes: TraceDecoder
// alone. Prints the medians and ranges of 5 rounds: the process CPU per second of input
// without the feeder thread's own (goal under 5% of one core), the worst lag from a
// slice's write to the port to the end of the first paint begun after its bytes were
// decoded (goal under 100 ms), the paint passes of the canvas or the log per second (goal
// at most 25), and last the ratio of the chain's CPU to the floor's.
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
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <stdlib.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Rounds = 5;
constexpr int InputSeconds = 15;
constexpr int SliceMs = 10;
constexpr int BytesPerSecond = 11520;
// After the last slice: time for its paint.
constexpr int LastFrameMs = 100;

using Clock = std::chrono::steady_clock;

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

qint64 nsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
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

// Notes when the trace's widgets paint, and how many bytes the link had
// decoded when the latest paint began: what those bytes brought is shown once
// that paint has ended, that is when the event loop next waits.
class PaintWatch : public QObject
{
public:
    // Watches the canvas, the log and the log's own widgets (its viewport and
    // bars) only: a filter on the whole application would add its own cost
    // to every event of the program.
    PaintWatch(QWidget* canvas, QWidget* log, const SerialTraceLink* link) : m_link(link)
    {
        canvas->installEventFilter(this);
        log->installEventFilter(this);
        for (QWidget* part : log->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            part->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            painted = true;
            decodedAtPaint = m_link->counters().bytes;
        }
        return QObject::eventFilter(watched, event);
    }

    bool painted = false;
    quint64 decodedAtPaint = 0;

private:
    const SerialTraceLink* m_link;
};

// The board: writes slice k of the input into the pty's far side 10 ms * k
// after the start, notes when each write ended, and measures its own CPU,
// which is not the program's.
class Feeder
{
public:
    Feeder(int master, const QByteArray& input, int slices)
        : m_master(master), m_input(input), m_slices(slices), m_fedAt(size_t(slices))
    {
    }

    void start(Clock::time_point origin, std::function<void()> done)
    {
        m_thread = std::thread([this, origin, done = std::move(done)] {
            const double cpuBefore = threadCpuSeconds();
            qsizetype from = 0;
            for (int k = 1; k <= m_slices; ++k) {
                std::this_thread::sleep_until(origin + std::chrono::milliseconds(SliceMs * k));
                const qsizetype upTo = sliceEnd(k);
                while (from < upTo) {
                    const ssize_t n =
                        ::write(m_master, m_input.constData() + from, size_t(upTo - from));
                    if (n > 0) {
                        from += n;
                    } else if (n < 0 && errno != EINTR && errno != EAGAIN) {
                        std::fprintf(stderr, "pty write failed\n");
                        std::abort();
                    } else {
                        std::this_thread::sleep_for(std::chrono::microseconds(200));
                    }
                }
                m_fedAt[size_t(k - 1)].store(nsSince(origin), std::memory_order_relaxed);
                m_fed.store(k, std::memory_order_release);
            }
            m_cpu = threadCpuSeconds() - cpuBefore;
            done();
        });
    }

    // Joins the thread; its CPU from then on.
    double finish()
    {
        m_thread.join();
        return m_cpu;
    }

    // The byte count after slice k (1-based).
    qsizetype sliceEnd(int k) const { return qsizetype(qint64(m_input.size()) * k / m_slices); }
    int fed() const { return m_fed.load(std::memory_order_acquire); }
    qint64 fedAt(int k) const { return m_fedAt[size_t(k - 1)].load(std::memory_order_relaxed); }

private:
    int m_master;
    const QByteArray& m_input;
    int m_slices;
    std::vector<std::atomic<qint64>> m_fedAt;
    std::atomic<int> m_fed{0};
    double m_cpu = 0;
    std::thread m_thread;
};

// 15 s of input: the recording looped.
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

    // The board's port: a pty; the feeder writes into its far side.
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

    PaintWatch watch(w.canvasView()->drawArea(), w.docks()->traceLog(), link);

    std::vector<double> cpuShare, worstLag, frameRate, ratio;
    const int slices = InputSeconds * 1000 / SliceMs;
    for (int round = 0; round < Rounds; ++round) {
        qint64 worstNs = 0;
        int shown = 0; // slices shown so far
        int frames = 0;
        const quint64 decodedBefore = link->counters().bytes;
        QEventLoop loop;
        Feeder feeder(master, input, slices);
        // The loop waits: the slices decoded before a paint that has ended are shown.
        const auto noteShown = [&](quint64 decoded, qint64 now) {
            const int fed = feeder.fed();
            while (shown < fed && decodedBefore + quint64(feeder.sliceEnd(shown + 1)) <= decoded) {
                ++shown;
                worstNs = std::max(worstNs, now - feeder.fedAt(shown));
            }
        };
        Clock::time_point origin;
        const QMetaObject::Connection waits =
            QObject::connect(QAbstractEventDispatcher::instance(),
                             &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                                 if (!watch.painted) {
                                     return;
                                 }
                                 watch.painted = false;
                                 ++frames;
                                 noteShown(watch.decodedAtPaint, nsSince(origin));
                             });
        watch.painted = false;
        const double cpuBefore = cpuSeconds();
        origin = Clock::now();
        // After the last slice, the last frame's time, then the round ends.
        feeder.start(origin, [&loop] {
            QMetaObject::invokeMethod(
                &loop, [&loop] { QTimer::singleShot(LastFrameMs, &loop, &QEventLoop::quit); });
        });
        loop.exec();
        const double feederCpu = feeder.finish();
        const double chainCpu = cpuSeconds() - cpuBefore - feederCpu;
        const double wallSeconds = double(nsSince(origin)) / 1e9;
        QObject::disconnect(waits);
        if (link->counters().bytes - decodedBefore != quint64(input.size())) {
            std::fprintf(stderr, "round %d: the link decoded %llu of %lld bytes\n", round + 1,
                         (unsigned long long)(link->counters().bytes - decodedBefore),
                         (long long)input.size());
            return 1;
        }

        TraceDecoder decoder;
        quint64 floorFrames = 0;
        const double floorBefore = cpuSeconds();
        qsizetype done = 0;
        for (int k = 1; k <= slices; ++k) {
            const qsizetype upTo = qsizetype(qint64(input.size()) * k / slices);
            decoder.feed(input.constData() + done, upTo - done,
                         [&floorFrames](const TraceMessage&) { ++floorFrames; });
            done = upTo;
        }
        const double floorCpu = std::max(cpuSeconds() - floorBefore, 1e-6);

        cpuShare.push_back(100.0 * chainCpu / InputSeconds);
        // Slices never shown count from their write to the end.
        const qint64 end = nsSince(origin);
        for (int k = shown + 1; k <= slices; ++k) {
            worstNs = std::max(worstNs, end - feeder.fedAt(k));
        }
        worstLag.push_back(double(worstNs) / 1e6);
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
