// A project begun in the window gets its tasks' interfaces from the Task
// menu alone: events, a signal, a slot, the timer, a block and entry code,
// so that transitions and a connection can then be drawn. Everything is
// done through actions, menus, clicks and dialog answers.
#include "codeanswers.h"
#include "companionanswers.h"
#include "dialogs/actionproperties.h"
#include "dialogs/blockproperties.h"
#include "dialogs/timerproperties.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "objectwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QtTest>

#include <memory>

using namespace objects;

class TestInterfaceFromScratch : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        answer::enterSeams(nullptr);
        DialogRunner::clear();
    }

    void cleanup()
    {
        QCOMPARE(DialogRunner::pending(), 0);
        answer::leaveSeams();
    }

    void newTasksGetTheirInterfaceFromTheTaskMenu();
};

void TestInterfaceFromScratch::newTasksGetTheirInterfaceFromTheTaskMenu()
{
    MainControl control(QStringLiteral("English"), shellTestServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    MainWindow& w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.actions->newAct->trigger();
    QVERIFY(w.project);

    // Two task boxes.
    for (const int x : {100, 300}) {
        w.actions->newObjectAct->trigger();
        leftClick(w, pixel(w, x, 100));
    }
    QCOMPARE(w.project->taskCount(), 2);
    Machine* blink = w.project->machineAt(0);
    Machine* counter = w.project->machineAt(1);
    QVERIFY(blink->inputNames.isEmpty() && blink->interface->users.isEmpty());

    // The first task: an event, a signal, two states, a transition on the
    // event, entry code, the timer and a block.
    rightClick(w, node(w, "task0"));
    w.actions->boxViewEntry->trigger();
    QCOMPARE(shown(w), blink);
    QVERIFY(w.actions->eventsEntry->isEnabled());
    answer::addEvent(QStringLiteral("Toggle"));
    w.actions->eventsEntry->trigger();
    answer::addFunction(QStringLiteral("void sigToggled(int value)\n{\n}"));
    w.actions->signalsEntry->trigger();
    for (const int x : {100, 300}) {
        w.actions->newObjectAct->trigger();
        answer::node({x == 100 ? QStringLiteral("off") : QStringLiteral("on")});
        leftClick(w, pixel(w, x, 100));
    }
    QStringList offered;
    link("off", "on", [&offered] { answer::event(0, &offered); })(w);
    QCOMPARE(offered, QStringList{"evtToggle"});
    QVERIFY(edge(w, QStringLiteral("evtToggle")));
    w.setMode(0);
    select(w, {node(w, "off")});
    answer::typeCode<ActionProperties>(
        QStringLiteral("void taskEntryAction()\n{\n    timerStart(5);\n}"), &ActionProperties::ok);
    w.actions->entryActionEntry->trigger();
    QCOMPARE(node(w, "off")->entry_actions, QStringLiteral("{\n    timerStart(5);\n}"));
    answer::typeCode<TimerProperties>(
        QStringLiteral("void taskTimerAction()\n{\n    evtToggle();\n}"),
        &TimerProperties::PushButton19);
    w.actions->timerEntry->trigger();
    answer::typeCode<BlockProperties>(QStringLiteral("static int periods = 0;"),
                                      &BlockProperties::PushButton19);
    w.actions->blockEntry->trigger();
    QCOMPARE(blink->interface->timer.code, QStringLiteral("{\n    evtToggle();\n}"));
    QCOMPARE(blink->block, QStringLiteral("static int periods = 0;"));

    // The second task: an event and a slot.
    w.actions->connectionViewAct->trigger();
    rightClick(w, node(w, "task1"));
    w.actions->boxViewEntry->trigger();
    QCOMPARE(shown(w), counter);
    answer::addEvent(QStringLiteral("Count"));
    w.actions->eventsEntry->trigger();
    answer::addFunction(QStringLiteral("void sloToggled(int value)\n{\n    evtCount();\n}"));
    w.actions->slotsEntry->trigger();
    QCOMPARE(counter->inputNames, QStringList{"evtCount"});
    QCOMPARE(counter->interface->providers.size(), 1);
    QCOMPARE(counter->interface->providers.first()->parameterNames, QStringList{"value"});

    // The connection from the signal to the slot.
    w.actions->connectionViewAct->trigger();
    connectBoxes("task0", "task1", QStringLiteral("sigToggled"), QStringLiteral("sloToggled"))(w);
    QVERIFY(edge(w, QStringLiteral("sloToggled")));
    QVERIFY(w.project->changed);
}

QTEST_MAIN(TestInterfaceFromScratch)
#include "tst_interfacefromscratch.moc"
