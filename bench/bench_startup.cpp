// Start-up: from launch to the main window mapped (each program writes
// "shown" then). corvane is started with --quit-after-show, offscreen, in a
// private home folder; the floor is a minimal Qt widgets program
// (startup_floor) started the same way. Rounds
// alternate the two; prints the medians of 9 rounds each and corvane/floor.
// Aim: at most 1.5.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Rounds = 9;
constexpr int TimeoutMs = 60000;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds from the start until the program says its window is shown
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

    const QString corvane = QStringLiteral(CORVANE_PROGRAM);
    const QString floor = QStringLiteral(CORVANE_STARTUP_FLOOR);
    // One run of each first: the libraries come into the page cache.
    if (timeRun(corvane, {QStringLiteral("--quit-after-show")}, environment, home.path()) < 0 ||
        timeRun(floor, {}, environment, home.path()) < 0) {
        std::fprintf(stderr, "a warm-up run failed\n");
        return 1;
    }
    QList<double> program;
    QList<double> bare;
    for (int round = 0; round < Rounds; ++round) {
        const double a =
            timeRun(corvane, {QStringLiteral("--quit-after-show")}, environment, home.path());
        const double b = timeRun(floor, {}, environment, home.path());
        if (a < 0 || b < 0) {
            std::fprintf(stderr, "round %d failed\n", round + 1);
            return 1;
        }
        program << a;
        bare << b;
    }
    const double a = median(program);
    const double b = median(bare);
    std::printf("corvane to its window: %.1f ms (median of %d)\n", a, Rounds);
    std::printf("minimal Qt widgets program: %.1f ms (median of %d)\n", b, Rounds);
    std::printf("ratio corvane/floor: %.2f (aim: at most 1.5)\n", a / b);
    return 0;
}
