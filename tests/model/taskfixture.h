/*
 * Builds a small project for model tests: a ProjectWindowDouble stands in as the window, the
 * project is made its child, and one task gets states A and B joined by transitions made through
 * addTransition. add hands back the transition it appended, and log and last read the project's
 * undo log, so tests can check what a change recorded.
 */
#pragma once

#include "gstate.h"
#include "gtransition.h"
#include "ioinfobin.h"
#include "machine.h"
#include "project.h"
#include "projectwindowdouble.h"
#include "transitioninfobin.h"
#include "undolog.h"
#include "undorecord.h"

#include <QPen>

namespace taskfixture {

// Makes a transition condition whose input, of type 1, holds the event text, with an empty output
// of type 2.
TransitionInfoBin* condition(const QString& in)
{
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, QString(), 0);
    return new TransitionInfoBin(&input, &output);
}

// A project with one task: A (initial) with a self-loop, A -> B, B -> A.
struct Fixture
{
    Fixture()
    {
        project = new Project(&window);
        project->setWindow(&window);
        task =
            project->newMachine("task", "1.0", "me", QString(), 0, 0, QString(), 2, "go,stop", 0,
                                QString(), Machine::defaultFont(), Machine::defaultFont(), 4, true);
        a = task->newState("A", "first", 0, new IOInfoBin(3, QStringLiteral("1"), 0), 100, 100, 40,
                           1.0, QPen(), false, false, "in", "out");
        b = task->newState("B", QString(), 1, nullptr, 300, 100, 40, 1.0, QPen(), false, false, {},
                           {});
        // add returns outgoing.last(), so it relies on addTransition appending the new transition
        // to from's outgoing list.
        loop = add(a, a, "go");
        ab = add(a, b, "go");
        ba = add(b, a, "stop");
    }
    // The project is deleted here, while window, declared before it and so destroyed after it,
    // still exists.
    ~Fixture() { delete project; }
    GTransition* add(GState* from, GState* to, const QString& event)
    {
        from->addTransition(project, to, condition(event), from->xpos, from->ypos, to->xpos,
                            to->ypos, 0, 0, 0, 0, QString(), true, false);
        return from->outgoing.last();
    }
    UndoLog* log() const { return project->undoLog; }
    UndoRecord* last() const { return project->undoLog->records.last(); }

    ProjectWindowDouble window;
    Project* project = nullptr;
    Machine* task = nullptr;
    GState* a = nullptr;
    GState* b = nullptr;
    GTransition* loop = nullptr;
    GTransition* ab = nullptr;
    GTransition* ba = nullptr;
};

} // namespace taskfixture
