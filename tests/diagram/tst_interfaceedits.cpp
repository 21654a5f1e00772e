// The code dialogs behind the editing companions, run through the dialog
// seam as a user would: entry and exit code with their undo step, and event
// renames carried to the task's transitions, its saved text and its undo log.
#include "canvaswindowdouble.h"
#include "codeanswers.h"
#include "diagram/codedialogs.h"
#include "diagram/machinemanager.h"
#include "diagram/statemanager.h"
#include "dialogs/actionproperties.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/eventpropertiesdlgimpl.h"
#include "dialogs/timerproperties.h"
#include "files/projectwriter.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "services/codeeditor.h"
#include "standins/standinservices.h"

#include <QInputDialog>
#include <QListWidget>
#include <QPen>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// A task with the states s0, s1 and s2 and the events evtA, evtB and evtC;
// s0 goes to s1 on evtA, s1 to s2 on evtB, and a deleted transition s2 to
// s0 waits on evtA. The task is current, its companions use the real dialogs.
struct Fixture
{
    // Window and project are linked both ways before newProject, so the managers created with the
    // window can reach the project.
    Fixture()
    {
        window.parent = &widget;
        window.project = &project;
        project.setWindow(&window);
        machines.newProject(&project);
        // The task declares 3 inputs, given as the comma list evtA,evtB,evtC.
        task = project.newMachine("task", "1.0", "me", QString(), 0, 0, QString(), 3,
                                  "evtA,evtB,evtC", 0, QString(), Machine::defaultFont(),
                                  Machine::defaultFont(), 4, true);
        // States s0, s1 and s2 sit at x = 0, 100 and 200 on y = 50, radius 40, with codes 0 to 2.
        for (int i = 0; i < 3; ++i)
            states << task->newState(QStringLiteral("s%1").arg(i), QString(), i, nullptr, 100 * i,
                                     50, 40, 1.0, QPen(), false, false, {}, {});
        connect(0, 1, "evtA");
        connect(1, 2, "evtB");
        // The deleted edge still waits on evtA, so the renames must reach deleted transitions too.
        connect(2, 0, "evtA")->deleted = true;
        // Both managers share the same dialogs, so the code dialogs open the same way from either.
        machines.setInterfaceDialogs(&dialogs);
        nodes.setInterfaceDialogs(&dialogs);
        // Cleared so that building the fixture does not count as an edit.
        project.changed = false;
    }

    GTransition* connect(int from, int to, const char* event)
    {
        // The input holds the event name and the output is empty.
        const IOInfoBin in(1, QString::fromLatin1(event), 0);
        const IOInfoBin out(2, QString(), 0);
        states.at(from)->addTransition(&project, states.at(to), new TransitionInfoBin(&in, &out), 0,
                                       0, 1, 1, 0, 0, 1, 1, QString(), true, false);
        // Relies on addTransition appending the new edge to the end of outgoing.
        return states.at(from)->outgoing.last();
    }

    // Walks states in order, then their outgoing edges, deleted ones included, giving s0 to s1, s1
    // to s2, then s2 to s0.
    QStringList transitionEvents() const
    {
        QStringList events;
        for (const GState* state : states)
            for (const GTransition* edge : state->outgoing)
                events << edge->info->inputText();
        return events;
    }

    QWidget widget;
    CanvasWindowDouble window;
    Project project;
    CodeDialogs dialogs{standInServices().codeEditor};
    MachineManager machines{&window};
    StateManager nodes{&window};
    Machine* task = nullptr;
    QList<GState*> states;
};

// Answers the event dialog: plays renames ("row:<n>", "rename:<answer>",
// "add:<answer>", "remove") then OK, or Cancel when `ok` is false.
void answerEvents(const QStringList& steps, bool ok = true)
{
    DialogRunner::expect([steps, ok](QDialog* dialog) {
        auto* events = qobject_cast<EventPropertiesDlgImpl*>(dialog);
        QVERIFY(events);
        for (const QString& step : steps) {
            // The text after the first colon: "rename:Go" gives "Go"; "remove" gives an empty
            // string, which is never used.
            const QString argument = step.section(':', 1);
            if (step.startsWith("row:")) {
                events->listWidget->setCurrentRow(argument.toInt());
                continue;
            }
            if (step == "remove") {
                QTest::mouseClick(events->pb_remove, Qt::LeftButton);
                continue;
            }
            // Rename and add each open an input dialog, so its answer must be queued before the
            // click that opens it.
            DialogRunner::expect([argument](QDialog* box) {
                static_cast<QInputDialog*>(box)->setTextValue(argument);
                box->accept();
            });
            // In the data, answering Go yields the event name evtGo.
            QTest::mouseClick(step.startsWith("add:") ? events->pb_add : events->pbRename,
                              Qt::LeftButton);
        }
        // The event dialog closes only after all steps have been played.
        QTest::mouseClick(ok ? events->pb_ok : events->pb_cancel, Qt::LeftButton);
    });
}

// Answers the action dialog: the text typed (unchanged when null), then OK
// or Cancel.
void answerAction(const QString& typed, bool ok, QString* shown = nullptr, QString* title = nullptr)
{
    DialogRunner::expect([typed, ok, shown, title](QDialog* dialog) {
        auto* action = qobject_cast<ActionProperties*>(dialog);
        QVERIFY(action);
        // The code is read before anything is typed, so shown is the text the dialog opened with.
        if (shown)
            *shown = action->getCode();
        if (title)
            *title = action->windowTitle();
        // A null typed string leaves the dialog's text as it opened.
        if (!typed.isNull())
            action->te_description->setText(typed);
        QTest::mouseClick(ok ? action->ok : action->cancel, Qt::LeftButton);
    });
}

} // namespace

class TestInterfaceEdits : public QObject
{
    Q_OBJECT

private slots:
    // Each test answers dialogs from a fresh start; cleanup stops answering so nothing leaks into
    // the next test.
    void init() { answer::startAnswering(); }
    void cleanup() { answer::stopAnswering(); }

    void renamesReachTheTransitions_data();
    void renamesReachTheTransitions();
    void entryAndExitCodeTakeOneUndoStep();
    void timerKeepsTheBodyOfItsFunction();
};

void TestInterfaceEdits::renamesReachTheTransitions_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("transitions");
    // undoKept says whether the log survives the edit: true when no rename reached a transition.
    QTest::addColumn<bool>("undoKept");

    // Transitions in order: s0 to s1, s1 to s2, the deleted s2 to s0.
    QTest::newRow("unedited") << QStringList{} << QStringList{"evtA", "evtB", "evtC"}
                              << QStringList{"evtA", "evtB", "evtA"} << true;
    QTest::newRow("used event renamed")
        << QStringList{"row:0", "rename:Go"} << QStringList{"evtGo", "evtB", "evtC"}
        << QStringList{"evtGo", "evtB", "evtGo"} << false;
    // Swapping evtA and evtB goes through a temporary name T: A to T, B to A, then T to B; both
    // transitions on evtA, the deleted one included, end up on evtB.
    QTest::newRow("swap") << QStringList{"row:0",    "rename:T", "row:1",
                                         "rename:A", "row:0",    "rename:B"}
                          << QStringList{"evtB", "evtA", "evtC"}
                          << QStringList{"evtB", "evtA", "evtB"} << false;
    // evtA added back after the rename is a new event; the transitions keep evtGo.
    QTest::newRow("rename, then the old name added")
        << QStringList{"row:0", "rename:Go", "add:A"}
        << QStringList{"evtGo", "evtB", "evtC", "evtA"} << QStringList{"evtGo", "evtB", "evtGo"}
        << false;
    // A removed event's transitions stay for the checks before generation.
    QTest::newRow("rename, then remove")
        << QStringList{"row:0", "rename:Go", "remove"} << QStringList{"evtB", "evtC"}
        << QStringList{"evtA", "evtB", "evtA"} << true;
    // evtC is on no transition, so the rename leaves the transitions and the undo log alone.
    QTest::newRow("unused event renamed")
        << QStringList{"row:2", "rename:Go"} << QStringList{"evtA", "evtB", "evtGo"}
        << QStringList{"evtA", "evtB", "evtA"} << true;
}

void TestInterfaceEdits::renamesReachTheTransitions()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, events);
    QFETCH(QStringList, transitions);
    QFETCH(bool, undoKept);

    Fixture f;
    // An earlier edit's record, which holds the old names.
    f.project.undoLog->recordMachineChange(f.task);
    const QByteArray before = ProjectWriter::projectText(&f.project, false, false, nullptr,
                                                         ProjectWriter::Codes::KeepModel, 2);
    QSignalSpy changes(&f.project, &Project::signalChanged);

    // Cancel changes nothing.
    answerEvents(steps, false);
    // The same steps played and then cancelled must leave the saved text unchanged.
    f.machines.editEvents(&f.project);
    QCOMPARE(ProjectWriter::projectText(&f.project, false, false, nullptr,
                                        ProjectWriter::Codes::KeepModel, 2),
             before);
    QCOMPARE(changes.count(), 0);

    answerEvents(steps);
    f.machines.editEvents(&f.project);
    QCOMPARE(f.task->inputNames, events);
    // numin follows the number of names, for example 4 after the old name is added back.
    QCOMPARE(f.task->numin, int(events.size()));
    QCOMPARE(f.transitionEvents(), transitions);
    // An empty step list presses OK on an untouched dialog, which is not an edit.
    const bool edited = !steps.isEmpty();
    QCOMPARE(f.project.changed, edited);
    QCOMPARE(changes.count(), edited ? 1 : 0);
    // A rename that reached a transition empties the log; another edit adds
    // its own record.
    const qsizetype records = !edited ? 1 : undoKept ? 2 : 0;
    QCOMPARE(f.project.undoLog->records.size(), records);

    const QByteArray after = ProjectWriter::projectText(&f.project, false, false, nullptr,
                                                        ProjectWriter::Codes::KeepModel, 2);
    // The saved text carries the new names as one comma list, and each transition's event as its
    // inputs text.
    QVERIFY(after.contains("<inputnames>" + events.join(',').toUtf8() + "</inputnames>"));
    for (const QString& event : transitions)
        QVERIFY(after.contains(">" + event.toUtf8() + "</inputs>"));
    if (edited && undoKept) {
        // One undo restores the original three names.
        f.project.undoLog->undo();
        QCOMPARE(f.task->inputNames, QStringList({"evtA", "evtB", "evtC"}));
    }
}

void TestInterfaceEdits::entryAndExitCodeTakeOneUndoStep()
{
    Fixture f;
    GState* state = f.states.at(1);
    QSignalSpy changes(&f.project, &Project::signalChanged);

    // The default is shown; OK on it, and Cancel, leave no trace.
    QString shown;
    QString title;
    // OK on the untouched default text stores nothing.
    answerAction(QString(), true, &shown, &title);
    f.nodes.editEntryAction(state);
    QCOMPARE(title, QStringLiteral("Entry Action"));
    // The default text is built from the task's name: a header comment, then an empty
    // taskEntryAction().
    QCOMPARE(shown, QStringLiteral("/* *******************************\n"
                                   "** task entry action code\n"
                                   "** ******************************/\n"
                                   "\n"
                                   "void taskEntryAction()\n"
                                   "{\n"
                                   "\n"
                                   "\n"
                                   "}\n"));
    // Cancel discards the typed text, so no action, no record and no signal.
    answerAction(QStringLiteral("void taskEntryAction()\n{ go(); }"), false);
    f.nodes.editEntryAction(state);
    QCOMPARE(state->entry_actions, QString());
    QCOMPARE(f.project.undoLog->records.size(), 0);
    QCOMPARE(changes.count(), 0);

    // A refused text keeps the dialog open; the seam then rejects it.
    answerAction(QStringLiteral("int taskExitAction()\n{ return 1; }"), true);
    f.nodes.editExitAction(state);
    QCOMPARE(state->exit_actions, QString());

    // A body is stored exactly, with one undo step, and shown again.
    const QString body = QStringLiteral("{\n    timerStart(5);\n}");
    // Only the braces body is stored, without the function header.
    answerAction(QStringLiteral("void taskExitAction()\n") + body, true, nullptr, &title);
    f.nodes.editExitAction(state);
    QCOMPARE(title, QStringLiteral("Exit Action"));
    QCOMPARE(state->exit_actions, body);
    QCOMPARE(f.project.undoLog->records.size(), 1);
    QCOMPARE(f.project.undoLog->records.first()->type, int(StateChanged));
    QCOMPARE(changes.count(), 1);
    QVERIFY(f.project.changed);
    // Reopening shows the stored body wrapped by exitActionText; OK on it unchanged adds no
    // record.
    answerAction(QString(), true, &shown);
    f.nodes.editExitAction(state);
    QCOMPARE(shown, StateManager::exitActionText(body));
    QCOMPARE(f.project.undoLog->records.size(), 1);

    // One undo clears the exit action, since the edit took a single step.
    f.project.undoLog->undo();
    QCOMPARE(state->exit_actions, QString());
}

void TestInterfaceEdits::timerKeepsTheBodyOfItsFunction()
{
    Fixture f;
    DialogRunner::expect([](QDialog* dialog) {
        auto* timer = qobject_cast<TimerProperties*>(dialog);
        QVERIFY(timer);
        // The timer dialog opens with the default timer code.
        QCOMPARE(timer->getCode(), MachineManager::defaultTimerCode());
        // The typed text has a leading comment and the function header; only the braces body is
        // kept.
        timer->te_description->setText("/* mine */\nvoid taskTimerAction()\n{\n    evtA();\n}\n");
        QTest::mouseClick(timer->PushButton19, Qt::LeftButton);
    });
    f.machines.editTimer(&f.project);
    // The comment and the header are dropped from the stored code.
    QCOMPARE(f.task->interface->timer.code, QStringLiteral("{\n    evtA();\n}"));
    // Storing the timer code marks the project.
    QVERIFY(f.project.changed);
}

QTEST_MAIN(TestInterfaceEdits)
#include "tst_interfaceedits.moc"
