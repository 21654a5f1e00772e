/*
 * Builds a benchmark Project of one zarn machine plus taskCount task machines, each task also
 * placed as a state of zarn. Each task gets stateCount states carrying code, Events transitions
 * per state, a static counter block, timer code that calls evt0 and one provided slot.
 * largeProject is the entry point and calls addTask once per task with the shared list of event
 * names.
 */
#pragma once

// The large project the benchmarks generate from: tasks of many states, each with four
// transitions, entry and exit code in every state, a slot and a timer.
#include "model/gstate.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QPen>

#include <memory>

namespace largeproject {

// Transitions per state; events must hold at least this many names, as events.at(k) reads them.
constexpr int Events = 4;

// One task of the shape: states s0..s(n-1), event k of state s leads to s + 1 + 7k.
inline void addTask(Project* project, Machine* zarn, int index, const QStringList& events,
                    int stateCount)
{
    const QFont font(QStringLiteral("Helvetica"), 8);
    const QString name = QStringLiteral("task%1").arg(index);
    // The zarn states sit in rows of eight, 100 apart: task 9 lands at (100, 100).
    zarn->newState(name, QString(), index, nullptr, 100.0 * (index % 8), 100.0 * (index / 8), 50,
                   1.0, QPen(Qt::black), false, false, QString(), QString());
    Machine* task = project->newMachine(
        name, QStringLiteral("1.0"), QStringLiteral("bench"), QString(), 0, 0, QString(), Events,
        events.join(QLatin1Char(',')), 0, QString(), font, font, 4, true);
    task->block = QStringLiteral("static int counter;\n");
    task->interface->timer.code = QStringLiteral("{\n    evt0();\n}");
    QList<GState*> states;
    states.reserve(stateCount);
    for (int s = 0; s < stateCount; ++s) {
        const QString code = QStringLiteral("{\n    /* state %1 */\n    counter += %1;\n}").arg(s);
        // Rows of sixteen, 50 apart: s17 lands at (50, 50); the same code string is passed for
        // both trailing code arguments.
        states << task->newState(QStringLiteral("s%1").arg(s), QString(), s, nullptr,
                                 50.0 * (s % 16), 50.0 * (s / 16), 20, 1.0, QPen(Qt::black), false,
                                 false, code, code);
    }
    for (int s = 0; s < stateCount; ++s) {
        for (int k = 0; k < Events; ++k) {
            // The modulo wraps targets around: with stateCount 10, s 8 and k 2 give (8 + 1 + 14) %
            // 10 = 3.
            GState* to = states.at((s + 1 + 7 * k) % stateCount);
            const IOInfoBin in(1, events.at(k), 0);
            const IOInfoBin out(2, QString(), 0);
            states.at(s)->addTransition(project, to, new TransitionInfoBin(&in, &out), 0, 0, 0, 0,
                                        0, 0, 0, 0, QStringLiteral("{\n    counter--;\n}"), true,
                                        false);
        }
    }
    // A void sloSet(int v) provider whose body sets the task's counter.
    auto* slot = new Interface;
    slot->funType = QStringLiteral("void");
    slot->funName = QStringLiteral("sloSet");
    slot->parameterTypes = QStringList{QStringLiteral("int")};
    slot->parameterNames = QStringList{QStringLiteral("v")};
    slot->code = QStringLiteral("{\n    counter = v;\n}");
    task->interface->providers << slot;
}

// With taskCount 0 the project holds only the zarn machine; the caller owns the result.
inline std::unique_ptr<Project> largeProject(int taskCount, int stateCount)
{
    auto project = std::make_unique<Project>();
    const QFont font(QStringLiteral("Helvetica"), 8);
    Machine* zarn =
        project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(), QString(),
                                0, 0, QString(), 0, QString(), 0, QString(), font, font, 4, false);
    zarn->block = QStringLiteral("typedef int count_t;\n");
    QStringList events;
    for (int k = 0; k < Events; ++k) {
        events << QStringLiteral("evt%1").arg(k);
    }
    for (int t = 0; t < taskCount; ++t) {
        addTask(project.get(), zarn, t, events, stateCount);
    }
    return project;
}

} // namespace largeproject
