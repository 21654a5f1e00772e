// Source generation on a large project: 32 tasks of 256 states with four transitions each,
// entry and exit code in every state (the shape of bench_projectxml).
//
// Prints the time of genSourceFilesOnly next to writing the same bytes with QFile into the
// same kind of folder, median of several rounds. Aim: at most 3 times the plain writes.

#include "codegen/sourcegenerator.h"
#include "codegen/sourcewriter.h"
#include "largeproject.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>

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

    QList<double> generate;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        const QStringList failures = SourceWriter(project.get()).genSourceFilesOnly(projectFile);
        generate << clock.nsecsElapsed() / 1e6;
        if (!failures.isEmpty()) {
            std::fprintf(stderr, "generation failed: %s\n", qPrintable(failures.join('\n')));
            return 1;
        }
    }

    {
        // Where the time goes: the texts alone, without files.
        QElapsedTimer clock;
        clock.start();
        SourceGenerator generator(project.get());
        qint64 n = 0;
        for (Machine* task : project->machines) {
            n += generator.machineCode(task).toUtf8().size();
        }
        n += generator.taskCpp().size();
        std::printf("texts alone: %.1f ms for %lld bytes\n", clock.nsecsElapsed() / 1e6,
                    static_cast<long long>(n));
    }

    // The floor: the same bytes written file by file with QFile.
    QList<QPair<QString, QByteArray>> files;
    qint64 total = 0;
    for (const QString& name : QDir(generated).entryList(QDir::Files, QDir::Name)) {
        QFile file(generated + QLatin1Char('/') + name);
        if (!file.open(QIODevice::ReadOnly)) {
            return 1;
        }
        files.append({name, file.readAll()});
        total += files.last().second.size();
    }
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QDir().mkpath(plain);
    QList<double> write;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer clock;
        clock.start();
        for (const auto& [name, bytes] : files) {
            QFile file(plain + QLatin1Char('/') + name);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                file.write(bytes) != bytes.size()) {
                return 1;
            }
        }
        write << clock.nsecsElapsed() / 1e6;
    }

    const double g = median(generate);
    const double w = median(write);
    std::printf("project: %d tasks x %d states x %d transitions, %lld files, %.1f MB generated\n",
                Tasks, States, Events, static_cast<long long>(files.size()), total / 1e6);
    std::printf("genSourceFilesOnly: %8.1f ms   QFile writes: %8.1f ms   ratio %.2f (aim <= 3)\n",
                g, w, g / w);
    return 0;
}
