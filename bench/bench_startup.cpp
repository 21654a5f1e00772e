// Start-up: from launch to the main window's first paint done (each program
// writes "shown" then, after the paint's flush). corvane is started with
// --quit-after-show, offscreen, in a private home folder; the floor
// (startup_floor) is a bare QMainWindow with a menu bar, a tool bar and a
// status bar, started the same way. Each round times both, the order turned
// round every round, so a busy machine weighs on both sides alike. Prints the
// medians and ranges of both and, last, the median of the rounds' ratios.
// Goal: at most 1.5.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 41;
constexpr int TimeoutMs = 60000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

double lowest(const QList<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double highest(const QList<double>& values)
{
    return *std::max_element(values.begin(), values.end());
}

// Milliseconds from the start until the program says its window is painted
// (teardown is not timed); negative when the run failed.
double timeRun(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment, const QString& folder)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    double ms = -1;
    while (process.waitForReadyRead(TimeoutMs)) {
        if (process.readAllStandardOutput().contains("shown")) {
            ms = double(timer.nsecsElapsed()) / 1e6;
            break;
        }
    }
    if (!process.waitForFinished(TimeoutMs)) {
        process.kill();
        process.waitForFinished(5000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0 ? ms : -1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    if (!home.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));

    // Another build of the program may be named, to compare two builds.
    const QString corvane =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(CORVANE_PROGRAM);
    const QString floor = QStringLiteral(CORVANE_STARTUP_FLOOR);
    // One run of each first: the libraries come into the page cache.
    if (timeRun(corvane, {QStringLiteral("--quit-after-show")}, environment, home.path()) < 0 ||
        timeRun(floor, {}, environment, home.path()) < 0) {
        std::fprintf(stderr, "a warm-up run failed\n");
        return 1;
    }
    QList<double> program;
    QList<double> bare;
    QList<double> ratios;
    const QStringList corvaneArguments{QStringLiteral("--quit-after-show")};
    for (int round = 0; round < Rounds; ++round) {
        double a = 0;
        double b = 0;
        if (round % 2 == 0) {
            a = timeRun(corvane, corvaneArguments, environment, home.path());
            b = timeRun(floor, {}, environment, home.path());
        } else {
            b = timeRun(floor, {}, environment, home.path());
            a = timeRun(corvane, corvaneArguments, environment, home.path());
        }
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        program << a;
        bare << b;
        ratios << a / b;
    }
    std::printf("start-up to the first paint, %d interleaved rounds\n", Rounds);
    std::printf("corvane: %.1f ms median (%.1f-%.1f)\n", median(program), lowest(program),
                highest(program));
    std::printf("floor, QMainWindow with menu, tool and status bar: %.1f ms median (%.1f-%.1f)\n",
                median(bare), lowest(bare), highest(bare));
    std::printf("ratio of the medians: %.2f\n", median(program) / median(bare));
    std::printf("ratio %.2f (median of the rounds' ratios, %.2f-%.2f; goal <= 1.5)\n",
                median(ratios), lowest(ratios), highest(ratios));
    return 0;
}
