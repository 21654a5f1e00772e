/*
 * Builds a heap Project for view benchmarks: a zarn machine holding one state named pump, and a
 * task machine also named pump with 256 states and events a to d. The caller receives the only
 * pointer to it.
 */
#pragma once

#include "model/gstate.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QFont>
#include <QList>
#include <QPen>

// A project whose one task has 256 states in a 16 x 16 grid (pitch 120,
// radius 40) and four transitions a state, with one task box in the
// connection view, which is shown. Transition k of state i ends at state
// i + 1 + k * spread.
inline Project* largeTaskProject(int spread)
{
    constexpr int stateCount = 256;
    constexpr int transitionsPerState = 4;
    auto* project = new Project(nullptr);
    const QFont font(QStringLiteral("Helvetica"), 8);
    Machine* zarn =
        project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(), QString(),
                                0, 0, QString(), 0, QString(), 0, QString(), font, font, 4, false);
    zarn->newState(QStringLiteral("pump"), QString(), 0, nullptr, 50, 50, 40, 1.0, QPen(), false,
                   false, QString(), QString());
    Machine* task = project->newMachine(QStringLiteral("pump"), QStringLiteral("1.0"), QString(),
                                        QString(), 0, 0, QString(), 4, QStringLiteral("a,b,c,d"), 0,
                                        QString(), font, font, 4, true);
    QList<GState*> states;
    for (int i = 0; i < stateCount; ++i) {
        // Grid position: state 17 sits at column 1, row 1, so at (220, 220).
        states << task->newState(QStringLiteral("S%1").arg(i), QString(), i, nullptr,
                                 100 + (i % 16) * 120, 100 + (i / 16) * 120, 40, 1.0, QPen(), false,
                                 false, QString(), QString());
    }
    const char* events[] = {"a", "b", "c", "d"};
    for (int i = 0; i < stateCount; ++i) {
        for (int k = 0; k < transitionsPerState; ++k) {
            GState* from = states.at(i);
            // Wraps past the last state: with spread 16, state 250 and k 3 give (250 + 48 + 1) %
            // 256 = 43.
            GState* to = states.at((i + k * spread + 1) % stateCount);
            const IOInfoBin input(4, QString::fromLatin1(events[k]), 0);
            const IOInfoBin output(0, QString(), 0);
            // The transition's end points are taken from the two states' positions.
            from->addTransition(project, to, new TransitionInfoBin(&input, &output), from->xpos,
                                from->ypos, to->xpos, to->ypos, 0, 0, 0, 0, QString(), true, false);
        }
    }
    // The project opens on zarn, the machine holding the pump box.
    project->currentMachine = zarn;
    return project;
}
