#pragma once

#include "canvaswindowdouble.h"
#include "companionanswers.h"
#include "diagram/machinemanager.h"
#include "diagram/statemanager.h"
#include "diagram/transitionmanager.h"
#include "dialogs/componentpropertiesdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/statepropertiesdlgimpl.h"
#include "dialogs/transitionproperties.h"
#include "dialogs/zarnpropertiesdlgimpl.h"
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

#include <QPen>

#include <memory>

// A project for the editing companions, shown in a window double.
//
// The task "task" has the events e[0] to e[3] and the states A (initial,
// 100,100), B (300,100) and C (300,300), radius 40: A -> B on e[0] and B -> C
// on e[2] are curved, A has a curved self-loop on e[1].
//
// The connection view has the boxes X, Y, Z and T of the tasks tx, ty, tz
// and task; the first three have the signals sig and sig2 and the slots slt
// and slt2 (all void (int)). X -> Y routes sig to slt.
struct CompanionFixture
{
    CompanionFixture()
    {
        project = new Project();
        project->setWindow(&window);
        window.project = project;
        const QFont font = Machine::defaultFont();
        zarn = project->newZarnMachine("zarn", "1.0", QString(), "corvane", 0, 0, QString(), 0,
                                       QString(), 0, QString(), font, font, 4, false);
        x = node(zarn, "X", 100, 100);
        y = node(zarn, "Y", 300, 100);
        z = node(zarn, "Z", 300, 300);
        t = node(zarn, "T", 100, 300);
        for (const char* name : {"tx", "ty", "tz"})
            withFunctions(project->newMachine(name, "1.0", QString(), QString(), 0, 0, QString(), 0,
                                              QString(), 0, QString(), font, font, 4, true));
        xy = edge(x, y, "slt", "sig");

        task = project->newMachine("task", "1.0", QString(), QString(), 0, 0, QString(), 4,
                                   "e[3..0]", 0, QString(), font, font, 4, true);
        task->inputNames = QStringList{"e[0]", "e[1]", "e[2]", "e[3]"};
        a = node(task, "A", 100, 100);
        b = node(task, "B", 300, 100);
        c = node(task, "C", 300, 300);
        ab = curve(a, b, "e[0]");
        loop = curve(a, a, "e[1]");
        bc = curve(b, c, "e[2]");
        showTask();
        project->changed = false;

        states = std::make_unique<StateManager>(&window);
        transitions = std::make_unique<TransitionManager>(&window);
        machines = std::make_unique<MachineManager>(&window);
    }

    ~CompanionFixture()
    {
        states.reset();
        transitions.reset();
        machines.reset();
        project->setWindow(nullptr);
        delete project;
    }

    void showTask()
    {
        project->currentMachine = task;
        window.viewKind = ViewKind::States;
    }

    void showConnections()
    {
        project->currentMachine = zarn;
        window.viewKind = ViewKind::Connections;
    }

    // The whole project as the file would hold it; the model keeps its codes.
    QByteArray text() const
    {
        return ProjectWriter::projectText(project, false, false, nullptr,
                                          ProjectWriter::Codes::KeepModel, 2);
    }

    int undoRecords() const { return int(project->undoLog->records.size()); }

    GState* node(Machine* machine, const char* name, double px, double py)
    {
        auto* state = new GState(machine, name, QString(), 0, nullptr, px, py, 40, QPen(Qt::black),
                                 false, QString(), QString());
        machine->addState(state, false);
        return state;
    }

    static TransitionInfoBin* condition(const QString& in, const QString& out)
    {
        const IOInfoBin input(1, in, 0);
        const IOInfoBin output(2, out, 0);
        return new TransitionInfoBin(&input, &output);
    }

    GTransition* edge(GState* from, GState* to, const QString& in, const QString& out)
    {
        auto* t = new GTransition(from, to, condition(in, out), from->xpos + 40, from->ypos,
                                  to->xpos - 40, to->ypos, QString(), true);
        from->attachTransition(project, t, false);
        return t;
    }

    // Bent away from the straight line, so that straightening shows.
    GTransition* curve(GState* from, GState* to, const QString& event)
    {
        auto* t = new GTransition(from, to, condition(event, QString()), from->xpos + 40,
                                  from->ypos, from->xpos + 60, from->ypos - 90, to->xpos - 60,
                                  to->ypos - 90, to->xpos - 40, to->ypos, QString(), false);
        from->attachTransition(project, t, false);
        return t;
    }

    static Interface* function(const char* name)
    {
        auto* f = new Interface();
        f->funName = name;
        f->funType = "void";
        f->parameterTypes = QStringList{"int"};
        f->parameterNames = QStringList{"value"};
        return f;
    }

    static void withFunctions(Machine* machine)
    {
        machine->interface->users = {function("sig"), function("sig2")};
        machine->interface->providers = {function("slt"), function("slt2")};
    }

    CanvasWindowDouble window;
    Project* project = nullptr;
    Machine* zarn = nullptr;
    Machine* task = nullptr;
    GState* x = nullptr;
    GState* y = nullptr;
    GState* z = nullptr;
    GState* t = nullptr;
    GState* a = nullptr;
    GState* b = nullptr;
    GState* c = nullptr;
    GTransition* xy = nullptr;
    GTransition* ab = nullptr;
    GTransition* loop = nullptr;
    GTransition* bc = nullptr;
    std::unique_ptr<StateManager> states;
    std::unique_ptr<TransitionManager> transitions;
    std::unique_ptr<MachineManager> machines;
};
