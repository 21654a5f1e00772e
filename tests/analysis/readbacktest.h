#pragma once

// Helpers of the read-back tests: a temporary copy of a fixture project, the parse of a
// task's text with the copy's flags, and a field-by-field picture of a task.
#include "analysis/blockcode.h"
#include "analysis/clangparse.h"
#include "analysis/slotprototypes.h"
#include "codegen/sourcegenerator.h"
#include "files/projectreader.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <memory>

namespace readbacktest {

inline QString dataPath(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA "/") + name;
}

// A fixture read by our own reader; null when it does not read.
inline std::unique_ptr<Project> loadProject(const QString& name)
{
    QFile file(dataPath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    auto project = std::make_unique<Project>();
    ProjectReader reader;
    if (!reader.readProjectText(project.get(), file.readAll(), true)) {
        return nullptr;
    }
    return project;
}

// The code-view fixture's folder copied: Inc/board.h and, unless left out, a
// .clang_complete with the copy's folder for "@DIR@".
inline bool copyCodeview(const QTemporaryDir& dir, bool withFlags = true)
{
    const QString source = dataPath(QStringLiteral("codeview"));
    if (!QDir().mkpath(dir.path() + QStringLiteral("/Inc")) ||
        !QFile::copy(source + QStringLiteral("/Inc/board.h"),
                     dir.path() + QStringLiteral("/Inc/board.h"))) {
        return false;
    }
    if (!withFlags) {
        return true;
    }
    QFile in(source + QStringLiteral("/clang_complete.in"));
    QFile out(dir.path() + QStringLiteral("/.clang_complete"));
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        return false;
    }
    out.write(
        QString::fromUtf8(in.readAll()).replace(QStringLiteral("@DIR@"), dir.path()).toUtf8());
    return true;
}

// Parses a task's text as the code view does, with the flags of `folder`.
inline std::unique_ptr<ClangParse> parseText(Project* project, Machine* task, const QString& folder,
                                             const QString& text)
{
    auto parse = std::make_unique<ClangParse>();
    parse->setClangCompletePath(folder + QStringLiteral("/.clang_complete"));
    parse->setProject(project);
    parse->setTask(task);
    parse->parse(text);
    return parse;
}

// The lines of `text` as the compiler counts them: "\n", "\r\n" and a lone "\r" end one.
inline QStringList compilerLines(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
}

// The line of `text` where `what` first stands, counted from 1; -1 when it is not there.
inline int lineOf(const QString& text, const QString& what)
{
    const int at = int(text.indexOf(what));
    return at < 0 ? -1 : int(compilerLines(text.left(at)).size());
}

inline QString messages(const ClangParse& parse)
{
    QStringList lines;
    for (const ClangParse::Message& m : parse.failure().messages) {
        lines << QStringLiteral("%1:%2 %3").arg(m.line).arg(m.column).arg(m.text);
    }
    return lines.join(QLatin1Char('\n'));
}

inline QString functionText(const Interface* f)
{
    return f->funType + QLatin1Char(' ') + f->funName + QLatin1Char('(') +
           f->parameterTypes.join(QLatin1Char(',')) + QLatin1Char('|') +
           f->parameterNames.join(QLatin1Char(',')) + QStringLiteral(") ") + f->code;
}

// Everything the read-back writes, a line per field, deleted objects marked.
inline QStringList picture(const Machine* task, bool normalise = false)
{
    QStringList lines;
    lines << QStringLiteral("block=") + (normalise ? normalBlock(task->block) : task->block);
    lines << QStringLiteral("events=") + task->inputNames.join(QLatin1Char(',')) +
                 QStringLiteral(" #%1").arg(task->numin);
    lines << QStringLiteral("timer=") + task->interface->timer.code;
    for (const Interface* f : task->interface->users) {
        lines << QStringLiteral("signal=") + functionText(f);
    }
    for (const Interface* f : task->interface->providers) {
        lines << QStringLiteral("slot=") + functionText(f);
    }
    for (const GState* state : task->states) {
        const QString mark = state->deleted ? QStringLiteral(" (deleted)") : QString();
        lines << QStringLiteral("entry ") + state->name + mark + QLatin1Char('=') +
                     state->entry_actions;
        lines << QStringLiteral("exit ") + state->name + mark + QLatin1Char('=') +
                     state->exit_actions;
        for (const GTransition* t : state->outgoing) {
            lines << QStringLiteral("transition %1 %2%3=%4")
                         .arg(state->name, t->info ? t->info->inputText() : QString(),
                              t->deleted ? QStringLiteral(" (deleted)") : QString(),
                              t->description);
        }
    }
    lines << QStringLiteral("dirty=%1").arg(task->dirty);
    return lines;
}

// clang-14 -fsyntax-only on the text with the parse's flags, the headers written where the
// parse had them in memory. The exit code and the first error line ("file:line:..."); -1
// when clang-14 did not finish in time.
struct ClangRun
{
    int exitCode = -1;
    int firstErrorLine = 0;
};

inline ClangRun runClang(const ClangParse& parse, Project* project, const QString& text)
{
    const QString source = parse.sourcePath();
    const QString folder = QFileInfo(source).absolutePath();
    QDir().mkpath(folder);
    const auto write = [](const QString& path, const QString& content) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(content.toUtf8()) >= 0;
    };
    if (!write(source, text) ||
        !write(folder + QStringLiteral("/task.h"), partialTaskHeader(project->headerText, text)) ||
        !write(folder + QStringLiteral("/globaltype.h"),
               SourceGenerator(project).globalTypeText())) {
        return {};
    }
    QProcess clang;
    clang.start(QStringLiteral("/usr/bin/clang-14"), QStringList{QStringLiteral("-fsyntax-only")} +
                                                         parse.arguments() + QStringList{source});
    if (!clang.waitForFinished(30000)) {
        clang.kill();
        clang.waitForFinished(5000);
        return {};
    }
    ClangRun run;
    run.exitCode = clang.exitCode();
    const QStringList lines =
        QString::fromUtf8(clang.readAllStandardError()).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (line.contains(QLatin1String(" error: ")) ||
            line.contains(QLatin1String(" fatal error: "))) {
            run.firstErrorLine = line.section(QLatin1Char(':'), 1, 1).toInt();
            break;
        }
    }
    return run;
}

} // namespace readbacktest
