#pragma once

// The looped two-state task of the undo tests: states A (code 0, at 100,100)
// and B (code 1, at 300,100), A with a self-loop on "go", A -> B on "go" and
// B -> A on "stop"; the task's events are "go,stop". How a state or a
// transition is made (texts, labels, undo) stays each test's own.

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QString>

// A new condition on the input text, with the output text.
inline TransitionInfoBin* condition(const QString& in, const QString& out = QString())
{
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, out, 0);
    return new TransitionInfoBin(&input, &output);
}

struct LoopedTask
{
    // makeState(task, name, code, x, y) returns a new state of task;
    // add(from, to, event, label) a new transition between two of them.
    template <typename MakeState, typename Add>
    void buildTask(Project* project, const QString& description, MakeState makeState, Add add)
    {
        task =
            project->newMachine("task", "1.0", "me", description, 0, 0, QString(), 2, "go,stop", 0,
                                QString(), Machine::defaultFont(), Machine::defaultFont(), 4, true);
        a = makeState(task, QStringLiteral("A"), 0, 100.0, 100.0);
        b = makeState(task, QStringLiteral("B"), 1, 300.0, 100.0);
        loop = add(a, a, QStringLiteral("go"), QStringLiteral("loop"));
        ab = add(a, b, QStringLiteral("go"), QStringLiteral("ab"));
        ba = add(b, a, QStringLiteral("stop"), QStringLiteral("ba"));
    }

    Machine* task = nullptr;
    GState* a = nullptr;
    GState* b = nullptr;
    GTransition* loop = nullptr;
    GTransition* ab = nullptr;
    GTransition* ba = nullptr;
};
