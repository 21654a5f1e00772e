// The firmware build after a small edit: the cubeboard fixture with 8 tasks of 64 states.
// After one warm-up build, each of 7 rounds edits one transition (two texts in turn) and
// times (a) Build from the command to its end, with a recording host, and (b) the floor:
// the same task source written by hand, then make -f .rule in the same tree.
// Prints the medians and a/b. Aim: at most 1.2.

#include "codegen/sourcegenerator.h"
#include "firmware/stm32commands.h"
#include "largeproject.h"
#include "model/gtransition.h"
#include "process/toolpaths.h"
#include "services/boardhost.h"
#include "services/servicehost.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

// Times a firmware rebuild after a one-transition edit, two ways, on a copy of the cubeboard
// fixture. BenchHost stands in for the window: it collects errors and keeps the latest important
// message and status text, and the run reads these to tell whether Stm32Commands' asynchronous
// load and build succeeded. waitIdle runs an event loop until the commands are no longer busy.
// main loads the cube and does one untimed build. Each round then times a Build through the
// commands and, as the floor, the task's generated source written to m3.c followed by make in the
// same folder.
constexpr int Tasks = 8;
constexpr int States = 64;
constexpr int Rounds = 7;

// Every hook is empty or a fixed answer except four: logError and warningMessage append to errors,
// logImportant overwrites last and sbMessage overwrites status, so only the latest message of
// those two kinds survives. fileSave reports success without writing anything.
class BenchHost : public BoardHost, public ServiceHost
{
public:
    void log(const QString&) override {}
    void logError(const QString& text) override { errors << text; }
    void logImportant(const QString& text) override { last = text; }
    void showCleanOutput() override {}
    void sbMessage(const QString& text, int) override { status = text; }
    void logLine(const QString&) override {}
    void warningMessage(const QString& text) override { errors << text; }
    bool fileSave() override { return true; }
    QString projectFile() const override { return file; }
    void selectTaskNode(GState*) override {}
    void updateAll() override {}
    bool checkMachineFramework() override { return true; }
    void showDrivers(const QString&) override {}
    void offerTask(const QString&, const QString&) override {}
    void showBuildProgress(const std::function<void()>&) override {}
    void setBuildProgress(int) override {}
    void closeBuildProgress() override {}
    void showOutput() override {}
    void showPlatformProgress(const std::function<void()>&) override {}
    void setPlatformProgress(int, const QString&) override {}
    void closePlatformProgress() override {}
    QStringList platformNames() const override { return {}; }
    void updatePlatform() override {}
    bool trustMakeFolder(const QString&) override { return true; }
    bool trustPlatformFolder(const QString&) override { return false; }
    bool openDesktop(const QUrl&) override { return true; }
    ToolPaths toolPaths() const override { return tools; }

    QString file;
    ToolPaths tools;
    QStringList errors;
    QString last;
    QString status;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Copies every file under from, hidden ones included, to the same relative path under to: with
// from /x/cubeboard, /x/cubeboard/Core/main.c lands at to/Core/main.c. The first folder or copy
// failure ends it with false.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + source.mid(from.size());
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target)) {
            return false;
        }
    }
    return true;
}

// Sleeps in the event loop until make's end arrives: a busy wait would take a core from
// the compiler it times.
bool waitIdle(const Stm32Commands& commands)
{
    // Checks isBusy every 5 ms and gives up after 600,000 ms, which is ten minutes. If the
    // commands are already idle, the loop is never entered. The result is whether they ended idle,
    // so a run cut off by the limit returns false.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&loop, &commands] {
        if (!commands.isBusy()) {
            loop.quit();
        }
    });
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start(5);
    limit.start(600000);
    if (commands.isBusy()) {
        loop.exec();
    }
    return !commands.isBusy();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));
    const QString make = QStandardPaths::findExecutable(QStringLiteral("make"));
    const QString gcc = QStandardPaths::findExecutable(QStringLiteral("arm-none-eabi-gcc"));
    if (make.isEmpty() || gcc.isEmpty()) {
        std::fprintf(stderr, "make or arm-none-eabi-gcc not found\n");
        return 1;
    }
    QTemporaryDir dir;
    const QString folder = dir.path();
    if (!dir.isValid() ||
        !copyTree(QStringLiteral(CORVANE_SOURCE_DIR "/tests/data/cubeboard"), folder)) {
        std::fprintf(stderr, "cannot lay out the board project\n");
        return 1;
    }
    BenchHost host;
    host.file = folder + QStringLiteral("/bench.zarn");
    // An empty file at the path that projectFile reports, made before any command is started.
    QFile placeholder(host.file);
    if (!placeholder.open(QIODevice::WriteOnly)) {
        return 1;
    }
    placeholder.close();
    host.tools.setMake(make);
    // The arm folder is the one that holds the arm-none-eabi-gcc found on PATH; the same folder is
    // later put first on PATH for the floor's make.
    host.tools.setArmFolder(QFileInfo(gcc).absolutePath());

    auto project = largeproject::largeProject(Tasks, States);
    project->framework = QStringLiteral("F1");
    Stm32Commands commands(nullptr, &host, &host);
    commands.stm32Load(project.get(), true);
    // The load's outcome is read from the status text that sbMessage last stored; any other text
    // counts as failure.
    if (!waitIdle(commands) || host.status != QLatin1String("Load Cube ok.")) {
        std::fprintf(stderr, "load failed: %s\n", qPrintable(host.status));
        return 1;
    }
    project->changed = false;

    // last is cleared first so that a Build finished. left from the previous build cannot pass for
    // this one.
    const auto build = [&]() {
        host.last.clear();
        commands.stm32Build(project.get());
        return waitIdle(commands) && host.last == QLatin1String("Build finished.");
    };
    if (!build()) {
        std::fprintf(stderr, "warm-up build failed: %s\n", qPrintable(host.errors.join('\n')));
        return 1;
    }

    Machine* task = project->machineAt(3);
    GTransition* edited = task->states.at(5)->outgoingAt(0);
    // The two texts alternate so that each timed run compiles a real change. The command build
    // sets texts[0] after the floor built texts[1], and the floor sets texts[1] after the command
    // built texts[0]. The first round changes from the warm-up's original text.
    const QString texts[2] = {QStringLiteral("{\n    counter -= 2;\n}"),
                              QStringLiteral("{\n    counter -= 3;\n}")};
    const QString source = folder + QStringLiteral("/corvane/m3.c");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The floor's make finds the compiler through the host's arm folder put ahead of the inherited
    // PATH.
    environment.insert(QStringLiteral("PATH"), host.tools.armFolder() + QLatin1Char(':') +
                                                   environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));

    QList<double> commandTimes;
    QList<double> floorTimes;
    for (int round = 0; round < Rounds; ++round) {
        edited->description = texts[0];
        QElapsedTimer clock;
        clock.start();
        if (!build()) {
            std::fprintf(stderr, "build failed: %s\n", qPrintable(host.errors.join('\n')));
            return 1;
        }
        commandTimes << clock.nsecsElapsed() / 1e6;

        edited->description = texts[1];
        clock.restart();
        QFile file(source);
        // The floor's clock covers generating the task's code, writing it over m3.c and the whole
        // make run, so generation counts against the floor as well.
        const QByteArray bytes = SourceGenerator(project.get()).machineCode(task).toUtf8();
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            return 1;
        }
        file.close();
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(folder);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(make, {QStringLiteral("-f"), QStringLiteral(".rule")});
        // Up to ten minutes, as in waitIdle. On timeout the process is killed and briefly waited
        // on, and a timeout or a nonzero exit ends the benchmark with make's merged output.
        const bool finished = process.waitForFinished(600000);
        if (!finished) {
            process.kill();
            process.waitForFinished(10000);
        }
        if (!finished || process.exitCode() != 0) {
            std::fprintf(stderr, "make failed: %s\n", process.readAll().constData());
            return 1;
        }
        floorTimes << clock.nsecsElapsed() / 1e6;
    }

    const double a = median(commandTimes);
    const double b = median(floorTimes);
    std::printf("project: %d tasks x %d states, one transition edited per round, %d rounds\n",
                Tasks, States, Rounds);
    std::printf("Build command: %8.1f ms   hand-written source + make: %8.1f ms   ratio %.2f "
                "(aim <= 1.2)\n",
                a, b, a / b);
    return 0;
}
