/*
 * Builds machines, states and transitions by hand through the model constructors, with no window
 * involved, for the painting tests. `newTask` makes a free-standing task that stores the event
 * names it is given. `addState`, `addCurve` and `addEdge` then attach live states and transitions
 * to such a task. `addEdge` puts the two control points on the thirds of its straight segment and
 * passes them on to `addCurve`. `newProject` builds a whole project with one task per framework
 * text and one matching box in the connection machine, which it leaves current.
 */
#include "drawfixture.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QPen>

namespace fixture {

QFont font()
{
    // One fixed family and point size, so every fixture measures its labels the same way; the
    // SansSerif hint lets Qt pick a sans-serif face when Helvetica is not installed.
    QFont f(QStringLiteral("Helvetica"), 8);
    f.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return f;
}

Machine* newTask(const QStringList& events, int arrowType)
{
    // No parent project, and the event count comes from the list, so newTask({"e[0]", "e[1]"})
    // builds a task sized for two events whose names are stored just after.
    auto* task = new Machine(nullptr, QStringLiteral("task"), QStringLiteral("1.0"), QString(),
                             QString(), 0, 0, QString(), int(events.size()), QString(), 0,
                             QString(), font(), font(), arrowType);
    task->inputNames = events;
    return task;
}

GState* addState(Machine* task, const QString& name, double x, double y, int radius,
                 bool finalState)
{
    auto* state = new GState(task, name, QString(), 0, nullptr, x, y, radius, QPen(Qt::black),
                             finalState, QString(), QString());
    task->addState(state, false);
    return state;
}

TransitionInfoBin* condition(const QString& in, const QString& out)
{
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, out, 0);
    return new TransitionInfoBin(&input, &output);
}

GTransition* addCurve(Machine* task, GState* from, GState* to, TransitionInfoBin* info,
                      QPointF start, QPointF c1, QPointF c2, QPointF end)
{
    // A null `from` hangs the transition on the task's phantomState, which then owns it like any
    // state owns its outgoing transitions.
    GState* owner = from ? from : task->phantomState;
    auto* transition = new GTransition(owner, to, info, start.x(), start.y(), c1.x(), c1.y(),
                                       c2.x(), c2.y(), end.x(), end.y(), QString(), false);
    owner->attachTransition(nullptr, transition, false);
    return transition;
}

GTransition* addEdge(Machine* task, GState* from, GState* to, TransitionInfoBin* info,
                     QPointF start, QPointF end, bool straight)
{
    // Control points at the thirds keep the cubic on the straight segment: start (0,0), end
    // (90,30) gives d = (90,30), c1 = (30,10), c2 = (60,20).
    const QPointF d = end - start;
    GTransition* transition =
        addCurve(task, from, to, info, start, start + d / 3.0, start + 2.0 * d / 3.0, end);
    // Set after the geometry is built, so `straight` can be false while the curve still lies on
    // the line.
    transition->straight = straight;
    return transition;
}

Project* newProject(const QStringList& frameworks)
{
    auto* project = new Project(nullptr);
    Machine* zarn = project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"),
                                            QString(), QString(), 0, 0, QString(), 0, QString(), 0,
                                            QString(), font(), font(), 4, false);
    // Task i is named "task<i>" and its box is placed at x = 100 + 200·i, y = 100, radius 50; the
    // third task (i = 2) gets a box at (500, 100).
    for (int i = 0; i < frameworks.size(); ++i) {
        Machine* task = project->newMachine(QStringLiteral("task%1").arg(i), QStringLiteral("1.0"),
                                            QString(), QString(), 0, 0, QString(), 0, QString(), 0,
                                            QString(), font(), font(), 4, true);
        task->board = frameworks.at(i);
        // The final flag is set only for a non-empty framework text other than "All": frameworks
        // {"", "All", "b1"} make only the third box final.
        addState(zarn, QStringLiteral("task%1").arg(i), 100.0 + 200.0 * i, 100.0, 50,
                 !frameworks.at(i).isEmpty() && frameworks.at(i) != QLatin1String("All"));
    }
    project->currentMachine = zarn;
    return project;
}

} // namespace fixture
