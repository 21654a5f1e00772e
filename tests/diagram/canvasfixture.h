#pragma once

#include "files/projectwriter.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "projectwindowdouble.h"

#include <QPen>

// A project as the canvas tests need it.
//
// The task: A (100,100, initial, its arrow from (0,100) to (60,100)),
// B (300,100) and C (300,300), all of radius 40; A has a self-loop on "go",
// A -> B on "stop" and B -> C on "go" are straight, and an edge on "loose"
// hangs from the placeholder, from (500,400) to (600,400).
//
// The connection view: boxes X (100,100), Y (300,100) and Z (300,300) for
// the tasks tx, ty and tz. tx uses the signal "sig", ty provides the slot
// "slt", tz does both; the connections X -> Y and Z -> Y carry slt / sig.
struct CanvasFixture
{
    explicit CanvasFixture(ProjectWindow* shownIn = nullptr)
    {
        project = new Project();
        project->setWindow(shownIn ? shownIn : &window);
        zarn = project->newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0,
                                       QString(), 0, QString(), Machine::defaultFont(),
                                       Machine::defaultFont(), 4, false);
        x = state(zarn, "X", 100, 100);
        y = state(zarn, "Y", 300, 100);
        z = state(zarn, "Z", 300, 300);
        tx = taskFor("tx", {}, {"sig"});
        ty = taskFor("ty", {"slt"}, {});
        tz = taskFor("tz", {"slt"}, {"sig"});
        xy = add(x, y, "slt", "sig");
        zy = add(z, y, "slt", "sig");

        task = project->newMachine("task", "1.0", "me", QString(), 0, 0, QString(), 3,
                                   "go,stop,loose", 0, QString(), Machine::defaultFont(),
                                   Machine::defaultFont(), 4, true);
        a = state(task, "A", 100, 100);
        b = state(task, "B", 300, 100);
        c = state(task, "C", 300, 300);
        loop = add(a, a, "go");
        ab = add(a, b, "stop");
        bc = add(b, c, "go");
        loose = new GTransition(task->phantomState, nullptr, condition("loose"), 500, 400, 600, 400,
                                QString(), true);
        task->phantomState->attachTransition(project, loose, false);
        project->currentMachine = task;
        project->changed = false;
    }
    ~CanvasFixture() { delete project; }

    static TransitionInfoBin* condition(const QString& in, const QString& out = QString())
    {
        const IOInfoBin input(1, in, 0);
        const IOInfoBin output(2, out, 0);
        return new TransitionInfoBin(&input, &output);
    }
    static GState* state(Machine* m, const QString& name, double px, double py)
    {
        return m->newState(name, QString(), m->firstFreeCode(), nullptr, px, py, 40, 1.0, QPen(),
                           false, false, {}, {});
    }
    GTransition* add(GState* from, GState* to, const QString& in, const QString& out = QString())
    {
        // Ends on the circles, facing each other; a self-loop leaves its
        // state to the upper right.
        const QPointF towards =
            from == to ? QPointF(from->xpos + 100, from->ypos - 100) : QPointF(to->xpos, to->ypos);
        const QPointF p =
            circleBorderPoint(from->xpos, from->ypos, from->radius, towards.x(), towards.y(), 0);
        const QPointF e =
            circleBorderPoint(to->xpos, to->ypos, to->radius, from->xpos, from->ypos, 0);
        from->addTransition(project, to, condition(in, out), p.x(), p.y(), e.x(), e.y(), 0, 0, 0, 0,
                            QString(), true, false);
        GTransition* t = from->outgoing.last();
        if (from == to)
            t->straighten();
        else
            t->setEnd(e.x(), e.y());
        return t;
    }
    Machine* taskFor(const QString& name, const QStringList& provided, const QStringList& used)
    {
        Machine* m =
            project->newMachine(name, "1.0", "me", QString(), 0, 0, QString(), 0, QString(), 0,
                                QString(), Machine::defaultFont(), Machine::defaultFont(), 4, true);
        for (const QString& f : provided) {
            auto* i = new Interface();
            i->funName = f;
            m->interface->providers.append(i);
        }
        for (const QString& f : used) {
            auto* i = new Interface();
            i->funName = f;
            m->interface->users.append(i);
        }
        return m;
    }
    void showConnections() { project->currentMachine = zarn; }
    // The shown machine as the project file writes it.
    QString text() const
    {
        return QString::fromUtf8(ProjectWriter::taskText(project, project->currentMachine, false,
                                                         ProjectWriter::Codes::KeepModel, 1));
    }
    int records() const { return int(project->undoLog->records.size()); }
    int lastRecordType() const
    {
        return project->undoLog->records.isEmpty() ? -1 : project->undoLog->records.last()->type;
    }
    static QPoint at(double px, double py) { return QPoint(int(px), int(py)); }

    ProjectWindowDouble window;
    Project* project;
    Machine* zarn;
    Machine* task;
    Machine* tx;
    Machine* ty;
    Machine* tz;
    GState *a, *b, *c, *x, *y, *z;
    GTransition *loop, *ab, *bc, *loose, *xy, *zy;
};
