// Reading a task's code-view text back: one task of bench_codegen's shape (256 states,
// four transitions each, entry and exit code), about half a megabyte of C.
//
// Prints the medians, after a warm-up, of (a) ClangParse::parse plus ReadBack::apply,
// (b) libclang's bare parse of the same text in this process and (c) clang-14
// -fsyntax-only on the same text with the same flags, and the ratios a/b and a/c. Aim:
// both at most 1.5; a/b is the real bound, as c carries a process start.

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

namespace {

constexpr int Rounds = 7;

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// Milliseconds of each round after one warm-up run; nothing when a run failed.
QList<double> timed(const std::function<bool()>& run)
{
    QList<double> times;
    if (!run()) {
        return times;
    }
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run()) {
            return {};
        }
        times << double(timer.nsecsElapsed()) / 1e6;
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
    const QList<double> a = timed([&] {
        ClangParse parse;
        parse.setClangCompletePath(dir.path() + QStringLiteral("/.clang_complete"));
        parse.setProject(project.get());
        parse.setTask(task);
        if (!parse.parse(text)) {
            return false;
        }
        ReadBack::apply(task, parse.result(), checks);
        return true;
    });

    const QStringList arguments =
        CompileFlags::withResourceDir({QStringLiteral("-I") + generated, QStringLiteral("-xc")});
    const QList<double> b = timed([&] {
        UnsavedFiles unsaved;
        unsaved.add(source, text);
        ClangIndex index(clang_createIndex(1, 0));
        TranslationUnit unit =
            parseUnit(index.get(), source, arguments, unsaved, CXTranslationUnit_None);
        return bool(unit);
    });

    const QList<double> c = timed([&] {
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
    });

    if (a.isEmpty() || b.isEmpty() || c.isEmpty()) {
        std::fprintf(stderr, "a run failed (a %d, b %d, c %d rounds)\n", int(a.size()),
                     int(b.size()), int(c.size()));
        return 1;
    }
    const double ma = median(a);
    const double mb = median(b);
    const double mc = median(c);
    std::printf("(a) parse + apply: %.1f ms\n(b) libclang parse: %.1f ms\n(c) clang-14: %.1f ms\n",
                ma, mb, mc);
    std::printf("a/b: %.2f (goal <= 1.5)\na/c: %.2f (goal <= 1.5)\n", ma / mb, ma / mc);
    return 0;
}
