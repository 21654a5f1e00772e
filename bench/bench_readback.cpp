// Reading a task's code-view text back: one task of bench_codegen's shape (256 states,
// four transitions each, entry and exit code), about half a megabyte of C.
//
// Prints the medians, after a warm-up, of (a) ClangParse::parse plus ReadBack::apply,
// (n) the same without the preprocessing record, (b) libclang's bare parse of the same text
// in this process, the floor, and (c) clang-14 -fsyntax-only on the same text with the same
// flags; a, n, b and c alternate round by round. Then the ratios: a/n (what the record
// costs), a/b (goal at most 1.5) and a/c (no goal: c carries a process start), and "ratio"
// (a/b) last. An argument sets the number of rounds (7).
//
// Timings are noisy on a shared machine; instruction counts are not. Under
// `valgrind --tool=callgrind`, each run dumps its counts apart, named after its letter
// ("callgrind_annotate" on each dump gives its total).

#include "analysis/clangholders.h"
#include "analysis/clangparse.h"
#include "analysis/compileflags.h"
#include "analysis/readback.h"
#include "analysis/slotprototypes.h"
#include "codegen/generationchecks.h"
#include "codegen/sourcegenerator.h"
#include "largeproject.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

namespace {

int Rounds = 7;
const char* const Names[] = {"a", "n", "b", "c"};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds of each run of each, in rounds that run each once, after one warm-up run of
// each; nothing when a run failed.
QList<QList<double>> timed(const QList<std::function<bool()>>& runs)
{
    QList<QList<double>> times(runs.size());
    CALLGRIND_DUMP_STATS_AT("start");
    for (qsizetype k = 0; k < runs.size(); ++k) {
        if (!runs.at(k)()) {
            return {};
        }
        CALLGRIND_DUMP_STATS_AT(Names[k]);
    }
    for (int i = 0; i < Rounds; ++i) {
        for (qsizetype k = 0; k < runs.size(); ++k) {
            QElapsedTimer timer;
            timer.start();
            if (!runs.at(k)()) {
                return {};
            }
            times[k] << double(timer.nsecsElapsed()) / 1e6;
            CALLGRIND_DUMP_STATS_AT(Names[k]);
        }
    }
    return times;
}

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1) {
        Rounds = qMax(1, QByteArray(argv[1]).toInt());
    }
    auto project = largeproject::largeProject(1, 256);
    Machine* task = project->machineAt(0);
    const QString text = SourceGenerator(project.get()).machineCode(task, true);
    QTemporaryDir dir;
    const QString generated = ClangParse::generatedFolder(dir.path());
    QDir().mkpath(generated);
    const QString source = generated + QStringLiteral("/m0.c");
    if (!writeFile(source, text) ||
        !writeFile(generated + QStringLiteral("/task.h"),
                   partialTaskHeader(project->headerText, text)) ||
        !writeFile(generated + QStringLiteral("/globaltype.h"),
                   SourceGenerator(project.get()).globalTypeText())) {
        std::fprintf(stderr, "cannot write into %s\n", qPrintable(generated));
        return 1;
    }
    std::printf("text: %lld bytes\n", static_cast<long long>(text.toUtf8().size()));

    GenerationChecks checks(project.get());
    const auto readBack = [&](bool record) {
        ClangParse parse;
        parse.setClangCompletePath(dir.path() + QStringLiteral("/.clang_complete"));
        parse.setProject(project.get());
        parse.setTask(task);
        parse.setPreprocessingRecord(record);
        if (!parse.parse(text)) {
            return false;
        }
        ReadBack::apply(task, parse.result(), checks);
        return true;
    };
    const auto a = [&] { return readBack(true); };
    const auto n = [&] { return readBack(false); };

    const QStringList arguments =
        CompileFlags::withResourceDir({QStringLiteral("-I") + generated, QStringLiteral("-xc")});
    const auto b = [&] {
        UnsavedFiles unsaved;
        unsaved.add(source, text);
        ClangIndex index(clang_createIndex(1, 0));
        TranslationUnit unit =
            parseUnit(index.get(), source, arguments, unsaved, CXTranslationUnit_None);
        return bool(unit);
    };

    const auto c = [&] {
        QProcess clang;
        clang.start(QStringLiteral("/usr/bin/clang-14"),
                    QStringList{QStringLiteral("-fsyntax-only"), QStringLiteral("-I") + generated,
                                QStringLiteral("-xc"), source});
        const bool done = clang.waitForFinished(60000);
        if (!done) {
            clang.kill();
            clang.waitForFinished(5000);
        }
        return done && clang.exitStatus() == QProcess::NormalExit && clang.exitCode() == 0;
    };

    const QList<QList<double>> times = timed({a, n, b, c});
    if (times.isEmpty()) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    const double ma = median(times.at(0));
    const double mn = median(times.at(1));
    const double mb = median(times.at(2));
    const double mc = median(times.at(3));
    std::printf("median of %d interleaved rounds\n", Rounds);
    std::printf("(a) parse + apply: %.1f ms\n(n) the same without the preprocessing record: "
                "%.1f ms\n(b) floor, libclang parse in process: %.1f ms\n"
                "(c) clang-14 child: %.1f ms\n",
                ma, mn, mb, mc);
    std::printf("a/n: %.2f (what the record costs)\n", ma / mn);
    std::printf("a/c: %.2f (no goal: c carries a process start)\n", ma / mc);
    std::printf("a/b: %.2f (goal <= 1.5)\n", ma / mb);
    std::printf("ratio %.2f\n", ma / mb);
    return 0;
}
