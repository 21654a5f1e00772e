#pragma once

// Helpers shared by the tests of the generators beside the kernel: their fixtures, the trace
// their road project must produce, and a whole link folder made in either dialect.
#include "codegen/codegencmd.h"
#include "codegen/codegenmakefile.h"
#include "codegen/parttext.h"
#include "codegen/sourcewriter.h"
#include "codegen/tasktablestext.h"
#include "codegentest.h"
#include "model/gstate.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QDir>
#include <QFile>
#include <QPen>

namespace othergentest {

inline Project* loadOther(const QString& name)
{
    return codegentest::loadProject(QStringLiteral("../othergen/") + name);
}

// What the road project dictates in these dialects: the inits in task order, then per
// period blink's timer posting, the posting through the connection to counter and the
// traced value (both from the transition's code, which runs before the state changes),
// blink's new state; counter's first posting changes its state, later ones take its self
// transition.
inline QStringList roadTrace(int periods = 4)
{
    QStringList expected{QStringLiteral("5:0 0"), QStringLiteral("5:1 0")};
    for (int k = 1; k <= periods; ++k) {
        expected << QStringLiteral("4:0 0") << QStringLiteral("4:1 0")
                 << QStringLiteral("6:0 periods=%1").arg(k) << QStringLiteral("5:0 %1").arg(k % 2);
        if (k == 1) {
            expected << QStringLiteral("5:1 1");
        }
    }
    return expected;
}

// One task with 32 events whose timer posts the last one; the transition on it is the only
// one. Its trace: the init, the posting of event 31, the new state.
inline Project* wideProject()
{
    auto* project = new Project;
    project->debug = true;
    const QFont font(QStringLiteral("Helvetica"), 8);
    Machine* zarn =
        project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(), QString(),
                                0, 0, QString(), 0, QString(), 0, QString(), font, font, 4, false);
    zarn->newState(QStringLiteral("wide"), QString(), 0, nullptr, 100, 100, 50, 1.0,
                   QPen(Qt::black), false, false, QString(), QString());
    QStringList events;
    for (int k = 0; k < 32; ++k) {
        events << QStringLiteral("evt%1").arg(k);
    }
    Machine* task = project->newMachine(
        QStringLiteral("wide"), QStringLiteral("1.0"), QStringLiteral("me"), QString(), 0, 0,
        QString(), 32, events.join(QLatin1Char(',')), 0, QString(), font, font, 4, true);
    task->inputNames = events;
    task->interface->timer.code = QStringLiteral("{\n    evt31();\n}");
    GState* first = task->newState(QStringLiteral("first"), QString(), 0, nullptr, 100, 100, 20,
                                   1.0, QPen(Qt::black), false, false,
                                   QStringLiteral("{\n    timerStart(1);\n}"), QString());
    GState* last = task->newState(QStringLiteral("last"), QString(), 1, nullptr, 200, 100, 20, 1.0,
                                  QPen(Qt::black), false, false, QString(), QString());
    task->initialState = first;
    const IOInfoBin in(1, events.last(), 0);
    const IOInfoBin out(2, QString(), 0);
    first->addTransition(project, last, new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0, 0, 0,
                         QString(), true, false);
    return project;
}

inline QStringList wideTrace()
{
    return {QStringLiteral("5:0 0"), QStringLiteral("4:0 31"), QStringLiteral("5:0 1")};
}

inline bool writeText(const QString& path, const QString& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.toUtf8()) == text.toUtf8().size();
}

// The command-line generator writes the task sources; the link-level files are the ones
// the make-file generator writes. The failures, empty when all was written.
inline QString writeCommandLink(CodeGenCmd& generator)
{
    QStringList failures;
    for (PartText* parts : generator.parts()) {
        const QString failure = generator.writeTaskSource(parts);
        if (!failure.isEmpty()) {
            failures << failure;
        }
    }
    QString error;
    const QString folder = generator.sourceFolder() + QLatin1Char('/');
    if (!writeText(folder + QLatin1String("task.h"), TaskTablesText::taskHeader(&error)) ||
        !writeText(folder + QLatin1String("task.c"),
                   TaskTablesText::text(generator.parts(), generator.project()->debug, &error)) ||
        !writeText(folder + QLatin1String("globaltype.h"),
                   TaskTablesText::globalTypes(generator.project()))) {
        failures << QStringLiteral("link files not written");
    }
    return (failures + QStringList{error}).join(QLatin1Char('\n')).trimmed();
}

} // namespace othergentest
