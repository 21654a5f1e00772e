/*
 * Builds the looped task in a project that is owned by and shown in a ProjectWindowDouble, adding
 * transitions through GState::addTransition. log and last give the project's undo log and its
 * newest record.
 */
#pragma once

#include "loopedtask.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "projectwindowdouble.h"

#include <QPen>

namespace taskfixture {

using ::condition;

// The looped task in a project shown in a window double; A (initial) has a
// description, code and a Moore-output value.
struct Fixture : LoopedTask
{
    Fixture()
    {
        // The window is both the project's QObject parent and, through setWindow, the window it
        // talks to.
        project = new Project(&window);
        project->setWindow(&window);
        buildTask(
            project, QString(),
            [](Machine* m, const QString& name, int code, double x, double y) {
                // Only A, code 0, gets the description, the Moore output and the in and out texts.
                const bool first = code == 0;
                return m->newState(name, first ? QStringLiteral("first") : QString(), code,
                                   first ? new IOInfoBin(3, QStringLiteral("1"), 0) : nullptr, x, y,
                                   40, 1.0, QPen(), false, false,
                                   first ? QStringLiteral("in") : QString(),
                                   first ? QStringLiteral("out") : QString());
            },
            [this](GState* from, GState* to, const QString& event, const QString&) {
                return add(from, to, event);
            });
    }
    // Runs before the window member is destroyed, so the project is gone before its parent.
    ~Fixture() { delete project; }
    GTransition* add(GState* from, GState* to, const QString& event)
    {
        from->addTransition(project, to, condition(event), from->xpos, from->ypos, to->xpos,
                            to->ypos, 0, 0, 0, 0, QString(), true, false);
        // Takes the last of from's outgoing list as the transition just added.
        return from->outgoing.last();
    }
    UndoLog* log() const { return project->undoLog; }
    UndoRecord* last() const { return project->undoLog->records.last(); }

    ProjectWindowDouble window;
    Project* project = nullptr;
};

} // namespace taskfixture
