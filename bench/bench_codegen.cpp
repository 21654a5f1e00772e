// Source generation on a large project: 32 tasks of 256 states with four transitions each,
// entry and exit code in every state (the shape of bench_projectxml).
//
// Times genSourceFilesOnly into an empty folder and again with nothing changed, against two
// floors measured in the same run, interleaved, median of several rounds: the same bytes
// written durably in one batch (each beside its target, one sync, renames; the fastest of
// plain writes, writes whose data is started to the disk at once, and those on several
// threads) and the same bytes written with plain QFile writes. The old way, a QSaveFile a file (a
// sync each), is printed beside them. Goals: at most 1.5x the durable floor and 3x the plain
// writes; the generation with nothing changed at most 0.2x the first. These lines come last, and
// last of all "ratio" with the generation against the plain writes.
//
// The same for the generators beside the kernel: CodeGenMakefile made and generate() run,
// CodeGenCmd made with every task source and the tables written, and CodeGenArduino made
// and generate() run with the project's and every task's trace on; there each round
// times the generator and then the plain writes, so both meet the same state of the disk.

#include "codegen/codegenarduino.h"
#include "codegen/codegencmd.h"
#include "codegen/codegenmakefile.h"
#include "codegen/parttext.h"
#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "codegen/tasktablestext.h"
#include "largeproject.h"
#include "model/gstate.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Tasks = 32;
constexpr int States = 256;
using largeproject::Events;
constexpr int Rounds = 7;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

using Files = QList<QPair<QString, QByteArray>>;

// The files of a folder, to be written again as the floor.
Files readFiles(const QString& folder)
{
    Files files;
    for (const QString& name : QDir(folder).entryList(QDir::Files, QDir::Name)) {
        QFile file(folder + QLatin1Char('/') + name);
        if (file.open(QIODevice::ReadOnly)) {
            files.append({name, file.readAll()});
        }
    }
    return files;
}

// The floor: the same bytes written file by file with QFile; the time in ms, -1 on failure.
double plainWrite(const Files& files, const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    for (const auto& [name, bytes] : files) {
        QFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size()) {
            return -1;
        }
    }
    return clock.nsecsElapsed() / 1e6;
}

// Runs write(name, bytes) for every file on several threads, a file at a time each; false
// when one failed.
bool onThreads(const Files& files,
               const std::function<bool(const QString&, const QByteArray&)>& write)
{
    std::atomic<qsizetype> next{0};
    std::atomic<bool> good{true};
    const auto writer = [&] {
        for (qsizetype i = next++; i < files.size(); i = next++) {
            if (!write(files.at(i).first, files.at(i).second)) {
                good = false;
            }
        }
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min(QThread::idealThreadCount(), int(files.size())));
    for (int t = 0; t < count; ++t) {
        threads.emplace_back(writer);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    return good;
}

// The same plain writes on several threads; the time in ms, -1 on failure. Printed beside
// the floor, without a goal.
double plainWriteOnThreads(const Files& files, const QString& folder)
{
    QElapsedTimer clock;
    clock.start();
    const bool good = onThreads(files, [&folder](const QString& name, const QByteArray& bytes) {
        QFile file(folder + QLatin1Char('/') + name);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
               file.write(bytes) == bytes.size();
    });
    return good ? clock.nsecsElapsed() / 1e6 : -1;
}

void clearFolder(const QString& folder)
{
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden)) {
        dir.remove(name);
    }
}

// The ways a durable batch can be written: every file and then the one sync; each file's
// data started to the disk as soon as it is written; and that on several threads at once,
// a file at a time each, as the generation stages its files.
enum class Way
{
    Plain,
    StartedEarly,
    OnThreads
};
constexpr Way Ways[] = {Way::Plain, Way::StartedEarly, Way::OnThreads};

bool writeStaged(const QString& folder, const QString& name, const QByteArray& bytes,
                 bool startedEarly)
{
    QFile file(folder + QLatin1String("/.") + name + QLatin1String(".new"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size() || !file.flush()) {
        return false;
    }
    if (startedEarly) {
        ::sync_file_range(file.handle(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    return true;
}

// The same bytes, put down the way a durable batch must: each written beside its target,
// the data synced once, then renamed into place. Whichever way is fastest in a run is the
// floor.
bool writeDurably(const QString& folder, const Files& files, Way way)
{
    if (way == Way::OnThreads) {
        const bool good = onThreads(files, [&folder](const QString& name, const QByteArray& bytes) {
            return writeStaged(folder, name, bytes, true);
        });
        if (!good) {
            return false;
        }
    } else {
        for (const auto& [name, bytes] : files) {
            if (!writeStaged(folder, name, bytes, way == Way::StartedEarly)) {
                return false;
            }
        }
    }
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0 || ::syncfs(fd) != 0) {
        return false;
    }
    for (const auto& [name, bytes] : files) {
        const QByteArray from =
            QFile::encodeName(folder + QLatin1String("/.") + name + QLatin1String(".new"));
        const QByteArray to = QFile::encodeName(folder + QLatin1Char('/') + name);
        if (std::rename(from.constData(), to.constData()) != 0) {
            return false;
        }
    }
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool writeSaveFiles(const QString& folder, const Files& files)
{
    for (const auto& [name, bytes] : files) {
        QSaveFile file(folder + QLatin1Char('/') + name);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
            !file.commit()) {
            return false;
        }
    }
    return true;
}

double timed(const std::function<bool()>& work, bool& good)
{
    QElapsedTimer clock;
    clock.start();
    good = work() && good;
    return clock.nsecsElapsed() / 1e6;
}

void report(const char* what, double made, double floor)
{
    std::printf("%s: %8.1f ms   QFile writes: %8.1f ms   ratio %.2f (aim <= 3)\n", what, made,
                floor, made / floor);
}

// One generator run: makes the generator and has it write its link folder; null on a
// failure. The generator goes (and its folder with it) after the clock stopped.
using GeneratorRun = std::function<std::unique_ptr<CodeGen>()>;

// A first run gives the bytes of the floor; then each round times a run and the floor.
bool compare(const char* what, const GeneratorRun& once, const QString& folder)
{
    const QString plain = folder + QLatin1String("/plain");
    if (!QDir().mkpath(plain)) {
        return false;
    }
    Files files;
    if (const std::unique_ptr<CodeGen> first = once()) {
        files = readFiles(first->sourceFolder());
    } else {
        return false;
    }
    QList<double> made;
    QList<double> floor;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<CodeGen> generator = once();
        made << clock.nsecsElapsed() / 1e6;
        if (!generator) {
            return false;
        }
        generator.reset();
        floor << plainWrite(files, plain);
        if (floor.last() < 0) {
            return false;
        }
    }
    report(what, median(made), median(floor));
    return true;
}

// CodeGenMakefile made and generate() run.
std::unique_ptr<CodeGen> makefileRun(Project* project)
{
    auto generator = std::make_unique<CodeGenMakefile>(project);
    const QString failure = generator->generate();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "make-file generation failed: %s\n", qPrintable(failure));
        return nullptr;
    }
    return generator;
}

// CodeGenArduino made, its src made as the window's command does, and generate() run.
std::unique_ptr<CodeGen> arduinoRun(Project* project)
{
    auto generator = std::make_unique<CodeGenArduino>(project);
    QDir().mkpath(generator->sourceFolder());
    const QString failure = generator->generate();
    if (!failure.isEmpty()) {
        std::fprintf(stderr, "sketch generation failed: %s\n", qPrintable(failure));
        return nullptr;
    }
    return generator;
}

// CodeGenCmd made, every task source written and the tables.
std::unique_ptr<CodeGen> commandRun(Project* project)
{
    auto generator = std::make_unique<CodeGenCmd>(project, CodeGen::CollectParts::Yes);
    for (PartText* parts : generator->parts()) {
        const QString failure = generator->writeTaskSource(parts);
        if (!failure.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(failure));
            return nullptr;
        }
    }
    QString error;
    const QByteArray tables =
        TaskTablesText::text(generator->parts(), project->debug, &error).toUtf8();
    QFile file(generator->sourceFolder() + QLatin1String("/task.c"));
    if (!error.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(tables) != tables.size()) {
        std::fprintf(stderr, "tables not written %s\n", qPrintable(error));
        return nullptr;
    }
    return generator;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    auto project = largeproject::largeProject(Tasks, States);
    QTemporaryDir dir;
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString projectFile = dir.filePath(QStringLiteral("bench.zarn"));
    const QString generated = dir.filePath(QStringLiteral("corvane"));

    const auto generate = [&] {
        const QStringList failures = SourceWriter(project.get()).genSourceFilesOnly(projectFile);
        if (!failures.isEmpty()) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(failures.join('\n')));
        }
        return failures.isEmpty();
    };
    bool good = generate();

    // The bytes of the floors are the generated files themselves.
    const Files files = readFiles(generated);
    qint64 total = 0;
    for (const auto& file : files) {
        total += file.second.size();
    }
    const QString durable[3] = {dir.filePath(QStringLiteral("durable")),
                                dir.filePath(QStringLiteral("early")),
                                dir.filePath(QStringLiteral("threads"))};
    const QString saved = dir.filePath(QStringLiteral("saved"));
    const QString plain = dir.filePath(QStringLiteral("plain"));
    for (const QString& folder : {durable[0], durable[1], durable[2], saved, plain}) {
        QDir().mkpath(folder);
    }

    QList<double> first;
    QList<double> again;
    QList<double> durableMs[3];
    QList<double> savedMs;
    QList<double> plainMs;
    QList<double> plainThreadsMs;
    const QString plainThreads = dir.filePath(QStringLiteral("plainthreads"));
    QDir().mkpath(plainThreads);
    for (int i = 0; i < Rounds; ++i) {
        for (const QString& folder :
             {generated, durable[0], durable[1], durable[2], saved, plain}) {
            clearFolder(folder);
        }
        ::sync();
        first << timed(generate, good);
        again << timed(generate, good);
        // The ways of the durable batch take turns at coming first.
        for (int k = 0; k < 3; ++k) {
            const int way = (i + k) % 3;
            durableMs[way] << timed([&] { return writeDurably(durable[way], files, Ways[way]); },
                                    good);
        }
        savedMs << timed([&] { return writeSaveFiles(saved, files); }, good);
        plainMs << plainWrite(files, plain);
        good = good && plainMs.last() >= 0;
        clearFolder(plainThreads);
        plainThreadsMs << plainWriteOnThreads(files, plainThreads);
        good = good && plainThreadsMs.last() >= 0;
    }

    {
        // Where the time goes: the texts alone, without files.
        QElapsedTimer clock;
        clock.start();
        SourceGenerator generator(project.get());
        qint64 n = 0;
        for (Machine* task : project->machines) {
            n += generator.machineSource(task).size();
        }
        n += generator.taskCpp().size();
        std::printf("texts alone: %.1f ms for %lld bytes\n", clock.nsecsElapsed() / 1e6,
                    static_cast<long long>(n));
    }

    if (!good) {
        return 1;
    }
    // Numbered by the writer above, so the make-file generator changes nothing.
    Project* shape = project.get();
    if (!compare(
            "CodeGenMakefile + generate", [shape] { return makefileRun(shape); },
            dir.filePath(QStringLiteral("makefile"))) ||
        !compare(
            "CodeGenCmd + task sources + tables", [shape] { return commandRun(shape); },
            dir.filePath(QStringLiteral("command")))) {
        return 1;
    }
    // The sketch with every task traced: the trace macro and the trace sender are written.
    shape->debug = true;
    for (GState* node : shape->zarnMachine->states) {
        node->vartrace = true;
    }
    if (!compare(
            "CodeGenArduino + generate (trace on)", [shape] { return arduinoRun(shape); },
            dir.filePath(QStringLiteral("arduino")))) {
        return 1;
    }

    // The generation's own figures last, the one against plain writes at the very end.
    const double g = median(first);
    const double a = median(again);
    const double floorMs =
        std::min({median(durableMs[0]), median(durableMs[1]), median(durableMs[2])});
    std::printf("project: %d tasks x %d states x %d transitions, %lld files, %.1f MB generated\n",
                Tasks, States, Events, static_cast<long long>(files.size()), total / 1e6);
    std::printf("median of %d interleaved rounds (first, again, durable three ways, QSaveFile, "
                "QFile)\n",
                Rounds);
    std::printf("durable batch %8.1f ms   started early %8.1f ms   on threads %8.1f ms (the "
                "fastest is the floor)\n",
                median(durableMs[0]), median(durableMs[1]), median(durableMs[2]));
    std::printf("generation %8.1f ms   QSaveFile a file         %8.1f ms   ratio %.2f\n", g,
                median(savedMs), g / median(savedMs));
    std::printf("nothing changed %8.1f ms   against the first: ratio %.2f (goal <= 0.2)\n", a,
                a / g);
    std::printf("generation %8.1f ms   durable batch (one sync) %8.1f ms   ratio %.2f (goal <= "
                "1.5)\n",
                g, floorMs, g / floorMs);
    std::printf("generation %8.1f ms   QFile writes             %8.1f ms   ratio %.2f (goal <= "
                "3)\n",
                g, median(plainMs), g / median(plainMs));
    std::printf("(the same QFile writes on several threads %8.1f ms: generation against them "
                "%.2f, no goal)\n",
                median(plainThreadsMs), g / median(plainThreadsMs));
    std::printf("ratio %.2f\n", g / median(plainMs));
    return 0;
}
