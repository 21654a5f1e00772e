/*
 * Qt Test cases for Project: its defaults, machine lookup, the live-task index driven by the zarn
 * machine's undeleted states, which machine becomes current as machines enter, how entering
 * machines reach a ProjectWindowDouble, and teardown. Counted state and transition subclasses move
 * global counters in their constructors and destructors. The teardown test can then compare
 * objects made with objects freed after one delete of a project holding deleted states, unlinked
 * transitions, interface functions and undo records. newTask fixes every newMachine argument
 * except the name and the arrow flag.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "projectwindowdouble.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Live counts rise in constructors and fall in destructors, while freed counts only rise, so an
// object freed twice shows as freed exceeding made even when the live count ends at zero.
int g_statesAlive = 0;
int g_transitionsAlive = 0;
int g_statesFreed = 0;
int g_transitionsFreed = 0;

// Counted objects show that every state and transition is freed exactly once.
class CountedState : public GState
{
public:
    CountedState(Machine* machine, double x, double y) : GState(machine)
    {
        setPosition(x, y);
        ++g_statesAlive;
    }
    ~CountedState() override
    {
        --g_statesAlive;
        ++g_statesFreed;
    }
};

class CountedTransition : public GTransition
{
public:
    // Start comes from the source state; with a null target the end is placed 100 to the right of
    // the source at the same height. The source is read unconditionally, so it must not be null.
    CountedTransition(GState* from, GState* to)
        : GTransition(from, to, condition(), from->xpos, from->ypos, 0, 0, 0, 0,
                      to ? to->xpos : from->xpos + 100, to ? to->ypos : from->ypos, QString(), true)
    {
        ++g_transitionsAlive;
    }
    ~CountedTransition() override
    {
        --g_transitionsAlive;
        ++g_transitionsFreed;
    }
    // Builds a new heap condition on each call, so no two counted transitions are given the same
    // one.
    static TransitionInfoBin* condition()
    {
        const IOInfoBin in(1, QStringLiteral("ev"), 0);
        const IOInfoBin out(2, QString(), 0);
        return new TransitionInfoBin(&in, &out);
    }
};

CountedState* addCountedState(Machine* m, double x, double y)
{
    auto* s = new CountedState(m, x, y);
    m->addState(s, false);
    return s;
}

// Links the transition into the source's outgoing list; self-loops, a null target and the phantom
// source all go through this one path.
CountedTransition* addCountedTransition(GState* from, GState* to)
{
    auto* t = new CountedTransition(from, to);
    from->attachTransition(nullptr, t, false);
    return t;
}

// Arrow type 4 and the default fonts are fixed here; newMachineBecomesCurrentAndLast checks that 4
// and type 0 come through and that drawArrow lands in draw_it.
Machine* newTask(Project& p, const QString& name, bool drawArrow = true)
{
    return p.newMachine(name, "1.0", "me", QString(), 0, 0, QString(), 0, QString(), 0, QString(),
                        Machine::defaultFont(), Machine::defaultFont(), 4, drawArrow);
}

} // namespace

class TstProject : public QObject
{
    Q_OBJECT

private slots:
    void newProjectIsEmpty();
    void machineLookups();
    void liveTaskCountsUndeletedNodes();
    void newMachineBecomesCurrentAndLast_data();
    void newMachineBecomesCurrentAndLast();
    void zarnMachineIsNotATask();
    void nullMachinesAreIgnored();
    void enteringMachinesAreConnectedToTheCanvas();
    void projectWithoutWindowStillWorks();
    void destructionFreesEverythingExactlyOnce();
    void destroyingAnEmptyProject();
};

// The project is parented to the window, yet its window field stays null until setWindow; the undo
// log exists from construction and points back at the project.
void TstProject::newProjectIsEmpty()
{
    ProjectWindowDouble window;
    auto* p = new Project(&window, "p");
    QCOMPARE(p->parent(), &window);
    QCOMPARE(p->objectName(), QStringLiteral("p"));
    QVERIFY(!p->window);
    p->setWindow(&window);
    QCOMPARE(p->window, static_cast<ProjectWindow*>(&window));
    QVERIFY(p->undoLog);
    QCOMPARE(p->undoLog->project, p);
    QVERIFY(!p->currentMachine && !p->zarnMachine && !p->codeMachine);
    QVERIFY(p->machines.isEmpty() && p->codeFiles.isEmpty());
    QVERIFY(!p->changed && !p->debug && !p->codeEdited);
    QCOMPARE(p->taskCount(), 0);
    delete p;
}

// machineAt answers null past either end. The zarn machine is kept out of the task list, so
// indexOfMachine gives -1 for it as for a foreign machine, and taskCount counts only a and b.
void TstProject::machineLookups()
{
    Project p;
    Machine* a = newTask(p, "a");
    Machine* b = newTask(p, "b");
    Machine* zarn =
        p.newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0, QString(), 0,
                         QString(), Machine::defaultFont(), Machine::defaultFont(), 4, false);
    QCOMPARE(p.machineAt(0), a);
    QCOMPARE(p.machineAt(1), b);
    QVERIFY(!p.machineAt(2));
    QVERIFY(!p.machineAt(-1));
    QCOMPARE(p.indexOfMachine(b), 1);
    QCOMPARE(p.indexOfMachine(zarn), -1);
    Machine stranger;
    QCOMPARE(p.indexOfMachine(&stranger), -1);
    QCOMPARE(p.taskCount(), 2);
}

// liveTaskAt answers null until a zarn machine exists; each zarn state created below stands for
// one task.
void TstProject::liveTaskCountsUndeletedNodes()
{
    Project p;
    Machine* a = newTask(p, "A");
    Machine* b = newTask(p, "B");
    Machine* c = newTask(p, "C");
    Q_UNUSED(b);
    QVERIFY(!p.liveTaskAt(0)); // no connection machine yet
    Machine* zarn = new Machine(&p);
    p.setZarnMachine(zarn);
    GState* nodes[3];
    for (int i = 0; i < 3; ++i)
        nodes[i] = zarn->newState(QString::number(i), QString(), i, nullptr, 100 * i, 0, 40, 1.0,
                                  QPen(), false, false, {}, {});
    QCOMPARE(p.liveTaskAt(0), a);
    // With node 0 deleted, nodes 1 and 2 remain; live index 1 is node 2, which the test pairs with
    // task C at list index 2, and live index 2 runs past the two live nodes.
    zarn->deleteState(nodes[0]);
    QCOMPARE(p.liveTaskAt(1), c);
    QVERIFY(!p.liveTaskAt(2));
    QVERIFY(!p.liveTaskAt(-1));
}

void TstProject::newMachineBecomesCurrentAndLast_data()
{
    QTest::addColumn<bool>("drawArrow");
    QTest::newRow("arrow drawn") << true;
    QTest::newRow("arrow hidden") << false;
}

// The second machine, not the first, must end up current and last in the list.
void TstProject::newMachineBecomesCurrentAndLast()
{
    QFETCH(bool, drawArrow);
    Project p;
    newTask(p, "first");
    Machine* m = newTask(p, "second", drawArrow);
    QCOMPARE(p.currentMachine, m);
    QCOMPARE(p.machines.last(), m);
    QCOMPARE(m->draw_it, drawArrow);
    QCOMPARE(m->project, &p);
    QCOMPARE(m->parent(), &p);
    QCOMPARE(m->arrowtype, 4);
    QCOMPARE(m->type, 0);
}

// setZarnMachine returns its argument and makes it current without adding it to machines;
// addMachine restores a cleared project pointer, appends and makes the machine current.
void TstProject::zarnMachineIsNotATask()
{
    Project p;
    Machine* task = newTask(p, "t");
    auto* zarn = new Machine(&p);
    QCOMPARE(p.setZarnMachine(zarn), zarn);
    QCOMPARE(p.currentMachine, zarn);
    QCOMPARE(p.zarnMachine, zarn);
    QCOMPARE(p.machines, QList<Machine*>{task});
    QCOMPARE(zarn->project, &p);

    auto* reader = new Machine(&p);
    reader->project = nullptr;
    p.addMachine(reader);
    QCOMPARE(reader->project, &p);
    QCOMPARE(p.currentMachine, reader);
    QCOMPARE(p.machines.size(), 2);
}

// Null arguments leave the current machine, the list and the zarn machine as they were.
void TstProject::nullMachinesAreIgnored()
{
    Project p;
    Machine* task = newTask(p, "t");
    p.addMachine(nullptr);
    QVERIFY(!p.setZarnMachine(nullptr));
    QCOMPARE(p.currentMachine, task);
    QCOMPARE(p.machines.size(), 1);
    QVERIFY(!p.zarnMachine);
}

// Machines enter before setWindow, so this checks that the window still receives their resize and
// repaint signals once it is set.
void TstProject::enteringMachinesAreConnectedToTheCanvas()
{
    ProjectWindowDouble window;
    auto* p = new Project(&window);
    Machine* task = newTask(*p, "t");
    auto* read = new Machine(p);
    p->addMachine(read);
    auto* zarn = new Machine(p);
    p->setZarnMachine(zarn);
    // The window takes the project after its machines entered.
    p->setWindow(&window);

    task->setCanvasSize(300, 200);
    QCOMPARE(window.resizes, QList<QSize>{QSize(300, 200)});

    // All three widths become 500, while the task keeps its height of 200 although 100 was passed.
    p->updateCanvasSize(500, 100, 1.0);
    for (Machine* m : {task, read, zarn})
        QCOMPARE(m->canvasWidth, 500);
    QCOMPARE(task->canvasHeight, 200);

    emit zarn->repaint();
    emit read->repaint();
    QCOMPARE(window.repaints, 2);
    delete p;
}

// With no window the call still updates the machine: asking for width 10 is expected to give 100.
void TstProject::projectWithoutWindowStillWorks()
{
    QObject parent;
    auto* p = new Project(&parent);
    QVERIFY(!p->window);
    Machine* m = newTask(*p, "t");
    m->setCanvasSize(10, 10);
    QCOMPARE(m->canvasWidth, 100);
    delete p;
}

// Counters are globals shared with any earlier run, so they are reset before counting.
void TstProject::destructionFreesEverythingExactlyOnce()
{
    g_statesAlive = g_transitionsAlive = g_statesFreed = g_transitionsFreed = 0;
    int statesMade = 0;
    int transitionsMade = 0;
    // Each QPointer goes null when its object is destroyed, so every entry checks one machine,
    // state or interface function.
    QList<QPointer<QObject>> watched;

    ProjectWindowDouble window;
    auto* p = new Project(&window);
    p->setWindow(&window);
    // Spies on the project's destroy signal to count its emissions during delete.
    QSignalSpy destroying(p, &Project::signalDestory);
    Machine* zarn =
        p->newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0, QString(), 0,
                          QString(), Machine::defaultFont(), Machine::defaultFont(), 4, false);
    watched.append(zarn);

    // Task 1: live and deleted states, a self-loop, a transition that ends
    // nowhere, one without start state, and interface functions.
    Machine* t1 = newTask(*p, "one");
    watched.append(t1);
    CountedState* a = addCountedState(t1, 100, 100);
    CountedState* b = addCountedState(t1, 300, 100);
    CountedState* c = addCountedState(t1, 500, 100);
    statesMade += 3;
    addCountedTransition(a, b);
    addCountedTransition(a, a);
    addCountedTransition(b, nullptr);
    addCountedTransition(b, c);
    // A transition whose source is the machine's phantom state, rather than a real state.
    addCountedTransition(t1->phantomState, a);
    addCountedTransition(c, c);
    transitionsMade += 6;
    for (int i = 0; i < 2; ++i) {
        auto* f = new Interface;
        t1->interface->providers.append(f);
        watched.append(f);
    }
    auto* used = new Interface;
    t1->interface->users.append(used);
    watched.append(used);

    // Undo records hold pointers to live objects and own their copies.
    UndoLog* log = p->undoLog;
    // The undo calls below refer to the current machine and the selection, so both are set first.
    p->currentMachine = t1;
    window.selection->selectState(c, true);
    log->recordStateChange(a, a, t1->initialTransition);
    log->recordTransitionChange(b->outgoing.first());
    log->recordStraighten(c->outgoing);
    log->recordMove(5, 5);
    log->recordDelete({a, b}, {c->outgoing.first()});
    log->recordStateDelete(b);
    log->recordInitialMove(t1->initialTransition);
    log->recordInitialStateChange(t1->initialTransition);
    log->recordMachineChange(t1);
    log->recordStateAdd(t1, a);
    // deleteState does not free anything: the live count checked further down still includes a and
    // b, so the project delete must free them exactly once despite the undo records that refer to
    // them.
    t1->deleteState(a);
    t1->deleteState(b);

    // Task 2 filled the way the readers do, plus a state taken out of the
    // list again, as undoing an addition does.
    auto* t2 = new Machine(p);
    p->addMachine(t2);
    watched.append(t2);
    CountedState* d = addCountedState(t2, 100, 100);
    CountedState* e = addCountedState(t2, 300, 300);
    statesMade += 2;
    CountedTransition* de = addCountedTransition(d, e);
    transitionsMade += 1;
    // e and de are unlinked from the machine and from both of their ends, yet the counts still
    // expect the project delete to free them.
    t2->states.removeAll(e);
    e->incoming.removeAll(de);
    d->outgoing.removeAll(de);
    watched.append(t2->phantomState);

    for (GState* s : {static_cast<GState*>(a), static_cast<GState*>(d)})
        watched.append(s);
    QCOMPARE(g_statesAlive, statesMade);
    QCOMPARE(g_transitionsAlive, transitionsMade);

    // One delete must free everything made above and emit the destroy signal once.
    delete p;
    QCOMPARE(destroying.size(), 1);
    QCOMPARE(g_statesAlive, 0);
    QCOMPARE(g_transitionsAlive, 0);
    QCOMPARE(g_statesFreed, statesMade);
    QCOMPARE(g_transitionsFreed, transitionsMade);
    for (const QPointer<QObject>& o : watched)
        QVERIFY(o.isNull());
}

// Even with no machines, deleting a project emits its destroy signal once.
void TstProject::destroyingAnEmptyProject()
{
    auto* p = new Project;
    QSignalSpy destroying(p, &Project::signalDestory);
    delete p;
    QCOMPARE(destroying.size(), 1);
}

QTEST_MAIN(TstProject)
#include "tst_project.moc"
