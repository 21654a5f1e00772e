// The editing companions on a fixture project, their dialogs answered
// through the seam: what each operation changes, how it marks the project,
// which undo steps it leaves, and that Undo gives back the very text the
// project was written as before.

#include "answeringmessages.h"
#include "companionfixture.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/undorecord.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

namespace {

using Step = std::function<void(CompanionFixture&)>;

// One table row for operation(): prepare runs before the baseline text, the changed flag and the
// undo count are taken, and run is what those are then compared against.
struct Operation
{
    // Brings the fixture into the state the operation starts from; what it
    // changes is not counted.
    Step prepare;
    // The companion call under test; every change to the written text, the changed flag, the
    // change signal, the undo log and the window's messages is put down to it.
    Step run;
};

// Must match the posted message character for character, since operation() compares the window's
// message list with it as a whole.
const QString eventTaken = QStringLiteral("The state already have this event transition.");
// Compared in the same exact way as eventTaken; the rows for a duplicate connection expect it.
const QString connectionTaken = QStringLiteral("The task already have this connectioin.");

// Queues the answers for the state dialog the next addState opens, then adds the state at (500,
// 300); without a queued answer the dialog would find nothing to answer it.
void addStateD(CompanionFixture& f)
{
    answer::node({"D", "40", "1"});
    f.states->addState(500, 300);
}

// addTask works on the machine showConnections makes current, so the box lands there and not on
// the task.
void addBox(CompanionFixture& f)
{
    f.showConnections();
    f.states->addTask(500, 100);
}

// The fourth answer is the framework combo's text; an empty string leaves the box's current
// framework, which the "edit box unchanged" row relies on.
void editBoxTo(CompanionFixture& f, const QString& platform)
{
    f.showConnections();
    answer::node({QString(), QString(), QString(), platform});
    f.states->editState(f.x);
}

// The four zeros after the end point are passed unchanged to addConnection.
void joinBoxes(CompanionFixture& f, GState* from, GState* to, const QString& signal,
               const QString& slot)
{
    f.showConnections();
    answer::connection(signal, slot);
    // The edge starts 40 units right of the source and ends 40 units left of the target; for a
    // source at x = 100 that is x = 140.
    f.transitions->addConnection(from, to, from->xpos + 40, from->ypos, to->xpos - 40, to->ypos, 0,
                                 0, 0, 0);
}

// Puts project, machine 0 and box x in the state an edit to F4 leaves them in (compare
// boxEditChecksTheFramework, where choosing F4 sets the board and finalstate), so a later edit to
// "All" is a change and an empty answer is not.
void bindTaskToF4(CompanionFixture& f)
{
    f.project->framework = "F4";
    f.project->machineAt(0)->board = "F4";
    f.x->finalstate = true;
}

} // namespace

// Lets QTest hold Operation in a data column and QFETCH read it back.
Q_DECLARE_METATYPE(Operation)

class TestEditCompanions : public QObject
{
    Q_OBJECT

private slots:
    // Message boxes are routed to m_boxes for the whole test case, so a question is recorded and
    // never blocks.
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void init()
    {
        // Drops answers and questions a failed test left behind, so one test's queue cannot answer
        // the next test's dialogs.
        DialogRunner::clear();
        m_boxes.asked.clear();
    }
    // Each queued dialog answer must have been used; a leftover one means the companion never
    // opened a dialog it was expected to.
    void cleanup() { QCOMPARE(DialogRunner::pending(), 0); }

    void operation_data();
    void operation();
    void stateLimitCountsLiveStates_data();
    void stateLimitCountsLiveStates();
    void newStateProposals();
    void radiusOfLastEditIsProposed();
    void nameClashRefusedInAnyCase();
    void boxNamesMayRepeatAndCountDeletedBoxes();
    void boxEditChecksTheFramework();
    void eventsOfferedOneByOne();
    void initialArrowFollowsTheInitialState();
    void edgesWithoutTheirStatesAreSafe();
    void newTaskDefaults();

private:
    // Collects the text of every message box asked; most tests expect it to stay empty.
    AnsweringMessages m_boxes;
};

void TestEditCompanions::operation_data()
{
    // records lists the undo record types the run must append, in order; message is the single
    // window message expected, or empty for none.
    QTest::addColumn<Operation>("op");
    QTest::addColumn<bool>("modelChanged");
    QTest::addColumn<QList<int>>("records");
    QTest::addColumn<QString>("message");

    const QList<int> none;
    const QString quiet;

    // Adding a state appends one StateAdded record and marks the project.
    QTest::newRow("add state") << Operation{{}, addStateD} << true << QList<int>{StateAdded}
                               << quiet;
    // Cancelling the state dialog must add nothing, leave the flag clear and record nothing.
    QTest::newRow("add state cancelled") << Operation{{},
                                                      [](CompanionFixture& f) {
                                                          answer::cancel();
                                                          f.states->addState(500, 300);
                                                      }}
                                         << false << none << quiet;
    // A box is added as a state too, so it also leaves a StateAdded record.
    QTest::newRow("add box") << Operation{{}, addBox} << true << QList<int>{StateAdded} << quiet;

    QTest::newRow("edit state changed") << Operation{{},
                                                     [](CompanionFixture& f) {
                                                         answer::node({"Alpha", "60", "3"});
                                                         f.states->editState(f.a);
                                                     }}
                                        << true << QList<int>{StateChanged} << quiet;
    // Empty answers keep every field as proposed, so the edit changes nothing and leaves no
    // record.
    QTest::newRow("edit state unchanged") << Operation{{},
                                                       [](CompanionFixture& f) {
                                                           answer::node({});
                                                           f.states->editState(f.a);
                                                       }}
                                          << false << none << quiet;
    QTest::newRow("edit state cancelled") << Operation{{},
                                                       [](CompanionFixture& f) {
                                                           answer::cancel();
                                                           f.states->editState(f.b);
                                                       }}
                                          << false << none << quiet;
    // prepare sets the project framework so that F4 is on offer; choosing it for box x is then a
    // change.
    QTest::newRow("edit box to series F4")
        << Operation{[](CompanionFixture& f) { f.project->framework = "F4"; },
                     [](CompanionFixture& f) { editBoxTo(f, "F4"); }}
        << true << QList<int>{StateChanged} << quiet;
    QTest::newRow("edit box to series All")
        << Operation{bindTaskToF4, [](CompanionFixture& f) { editBoxTo(f, "All"); }} << true
        << QList<int>{StateChanged} << quiet;
    QTest::newRow("edit box unchanged")
        << Operation{bindTaskToF4, [](CompanionFixture& f) { editBoxTo(f, QString()); }} << false
        << none << quiet;

    // setInitial on a state other than the current initial one leaves one InitialStateChanged
    // record.
    QTest::newRow("set initial: another state")
        << Operation{{}, [](CompanionFixture& f) { f.states->setInitial(f.task, f.b); }} << true
        << QList<int>{InitialStateChanged} << quiet;
    // a is already initial, so the call is a no-op: no record, no signal.
    QTest::newRow("set initial: the initial state")
        << Operation{{}, [](CompanionFixture& f) { f.states->setInitial(f.task, f.a); }} << false
        << none << quiet;
    // Toggling two states at once leaves a single FinalToggled record, not one per state.
    QTest::newRow("toggle final") << Operation{{},
                                               [](CompanionFixture& f) {
                                                   f.states->toggleFinal(f.task, {f.b, f.c});
                                               }}
                                  << true << QList<int>{FinalToggled} << quiet;
    QTest::newRow("toggle final of nothing")
        << Operation{{}, [](CompanionFixture& f) { f.states->toggleFinal(f.task, {}); }} << false
        << none << quiet;

    // Event index 3 is not used by any edge leaving c, so addTransition returns true.
    QTest::newRow("add transition") << Operation{{},
                                                 [](CompanionFixture& f) {
                                                     answer::event(3);
                                                     QVERIFY(f.transitions->addTransition(
                                                         f.c, f.a, 340, 300, 60, 100, 0, 0, 0, 0));
                                                 }}
                                    << true << QList<int>{TransitionAdded} << quiet;
    // State a already has a transition on event 1, so addTransition returns false, posts
    // eventTaken and adds no record.
    QTest::newRow("add transition on a taken event")
        << Operation{{},
                     [](CompanionFixture& f) {
                         answer::event(1);
                         QVERIFY(!f.transitions->addTransition(f.a, f.c, 140, 100, 260, 300, 0, 0,
                                                               0, 0));
                     }}
        << false << none << eventTaken;
    QTest::newRow("edit transition changed") << Operation{{},
                                                          [](CompanionFixture& f) {
                                                              answer::event(3);
                                                              f.transitions->editTransition(f.ab);
                                                          }}
                                             << true << QList<int>{TransitionChanged} << quiet;
    // -1 keeps the preselected entry, which is ab's own event, so the edit is not a change.
    QTest::newRow("edit transition to its own event")
        << Operation{{},
                     [](CompanionFixture& f) {
                         answer::event(-1);
                         f.transitions->editTransition(f.ab);
                     }}
        << false << none << quiet;
    // Event 1 is taken by another edge leaving the same state, so the edit is refused with
    // eventTaken.
    QTest::newRow("edit transition to another edge's event")
        << Operation{{},
                     [](CompanionFixture& f) {
                         answer::event(1);
                         f.transitions->editTransition(f.ab);
                     }}
        << false << none << eventTaken;
    QTest::newRow("edit transition cancelled") << Operation{{},
                                                            [](CompanionFixture& f) {
                                                                answer::cancel();
                                                                f.transitions->editTransition(f.ab);
                                                            }}
                                               << false << none << quiet;

    // Connections are checked by direction and signal/slot pair: x to z is new and accepted.
    QTest::newRow("add connection")
        << Operation{{}, [](CompanionFixture& f) { joinBoxes(f, f.x, f.z, "sig", "slt"); }} << true
        << QList<int>{TransitionAdded} << quiet;
    // x to y already has sig/slt, so the same pair in the same direction is refused.
    QTest::newRow("add connection: duplicate")
        << Operation{{}, [](CompanionFixture& f) { joinBoxes(f, f.x, f.y, "sig", "slt"); }} << false
        << none << connectionTaken;
    // The same pair in the opposite direction counts as a different connection and is accepted.
    QTest::newRow("add connection: opposite direction")
        << Operation{{}, [](CompanionFixture& f) { joinBoxes(f, f.y, f.x, "sig", "slt"); }} << true
        << QList<int>{TransitionAdded} << quiet;
    // A different pair between the same boxes is accepted as well.
    QTest::newRow("add connection: other pair")
        << Operation{{}, [](CompanionFixture& f) { joinBoxes(f, f.x, f.y, "sig2", "slt2"); }}
        << true << QList<int>{TransitionAdded} << quiet;
    QTest::newRow("edit connection changed") << Operation{{},
                                                          [](CompanionFixture& f) {
                                                              f.showConnections();
                                                              answer::connection("sig2", "slt2");
                                                              f.transitions->editConnection(f.xy);
                                                          }}
                                             << true << QList<int>{TransitionChanged} << quiet;
    // Empty answers keep xy's own pair, so nothing changes.
    QTest::newRow("edit connection to its own pair")
        << Operation{{},
                     [](CompanionFixture& f) {
                         f.showConnections();
                         answer::connection(QString(), QString());
                         f.transitions->editConnection(f.xy);
                     }}
        << false << none << quiet;
    // prepare adds a second x-to-y connection that holds the pair the answer then names, so the
    // edit clashes with it and is refused.
    QTest::newRow("edit connection to another connection's pair")
        << Operation{[](CompanionFixture& f) { f.edge(f.x, f.y, "slt2", "sig2"); },
                     [](CompanionFixture& f) {
                         f.showConnections();
                         answer::connection("sig2", "slt2");
                         f.transitions->editConnection(f.xy);
                     }}
        << false << none << connectionTaken;

    // Straightening an ordinary edge and a self-loop together leaves one Straightened record.
    QTest::newRow("straighten an edge and a self-loop")
        << Operation{{},
                     [](CompanionFixture& f) {
                         QVERIFY(f.transitions->straighten({f.ab, f.loop}));
                     }}
        << true << QList<int>{Straightened} << quiet;
    // With an empty list straighten returns false and leaves the project untouched.
    QTest::newRow("straighten nothing")
        << Operation{{}, [](CompanionFixture& f) { QVERIFY(!f.transitions->straighten({})); }}
        << false << none << quiet;
}

void TestEditCompanions::operation()
{
    QFETCH(Operation, op);
    QFETCH(bool, modelChanged);
    QFETCH(QList<int>, records);
    QFETCH(QString, message);

    CompanionFixture f;
    // Changes made by prepare happen before the baseline text and the flag reset below, so they
    // are never counted against the run.
    if (op.prepare)
        op.prepare(f);
    Machine* shown = f.project->currentMachine;
    const QByteArray before = f.text();
    // Cleared so the comparison below sees only the marking done by run.
    f.project->changed = false;
    QSignalSpy changes(f.project, &Project::signalChanged);
    // Only records appended after this point are compared; anything older is left out.
    const qsizetype recordsBefore = f.project->undoLog->records.size();

    op.run(f);

    // The companion that changed the model marked it, once; one that
    // changed nothing left the flag and the signal alone.
    QCOMPARE(f.text() != before, modelChanged);
    QCOMPARE(f.project->changed, modelChanged);
    QCOMPARE(changes.count(), modelChanged ? 1 : 0);
    // Collects the types of the appended records, in log order, to compare with the expected list.
    QList<int> added;
    for (qsizetype i = recordsBefore; i < f.project->undoLog->records.size(); ++i)
        added.append(f.project->undoLog->records.at(i)->type);
    QCOMPARE(added, records);
    QCOMPARE(f.window.messages, message.isEmpty() ? QStringList() : QStringList{message});
    // No row expects a message box, so any question asked is a failure.
    QVERIFY(m_boxes.asked.isEmpty());

    // The run may switch the current machine (showConnections is called for box operations); the
    // machine shown before is put back so undo and the text compare start from the same view.
    f.project->currentMachine = shown;
    // One undo per expected record must walk back to the baseline; a row with no records undoes
    // nothing.
    for (qsizetype i = 0; i < records.size(); ++i)
        f.project->undoLog->undo();
    // Byte-for-byte equality, not just an equivalent model.
    QCOMPARE(f.text(), before);
    // Undoing back to the starting point must also clear the changed flag.
    QCOMPARE(f.project->changed, false);
}

// Both rows hold 256 states in the list; they differ only in whether one of them is deleted.
void TestEditCompanions::stateLimitCountsLiveStates_data()
{
    QTest::addColumn<bool>("oneDeleted");
    QTest::newRow("256 live states") << false;
    QTest::newRow("255 live states and one deleted") << true;
}

void TestEditCompanions::stateLimitCountsLiveStates()
{
    QFETCH(bool, oneDeleted);
    CompanionFixture f;
    // Fills the task up to 256 live states; if the fixture starts with 3, i runs from 3 to 255 and
    // adds 253 states, spaced 10 units apart on y = 500.
    for (int i = f.task->liveStateCount(); i < 256; ++i)
        f.node(f.task, "s", 10 * i, 500);
    // The list still holds 256 entries but only 255 are live, so addState must count live states
    // to make room.
    if (oneDeleted)
        f.task->states.last()->deleted = true;
    const QByteArray before = f.text();
    const qsizetype runs = DialogRunner::runs().size();

    // Only the case with room opens a dialog; in the full case the refusal comes before any
    // dialog, so queuing an answer there would leave it unused.
    if (oneDeleted)
        answer::node({"last"});
    // addState returns true only when there is room; a deleted state frees its place.
    QCOMPARE(f.states->addState(900, 900), oneDeleted);

    if (oneDeleted) {
        // The new state takes the freed place, bringing the live count back to 256.
        QCOMPARE(f.task->liveStateCount(), 256);
        QVERIFY(f.window.errors.isEmpty());
    } else {
        // A full task posts this error and opens no dialog, changes no text and leaves the flag
        // clear.
        QCOMPARE(f.window.errors, QStringList{"add state fail, suport at most 256 states."});
        QCOMPARE(DialogRunner::runs().size(), runs);
        QCOMPARE(f.text(), before);
        QVERIFY(!f.project->changed);
    }
}

void TestEditCompanions::newStateProposals()
{
    CompanionFixture f;
    QString proposed;
    QString title;
    // The callback only reads the proposed name and the title; it presses no button.
    DialogRunner::expect([&](QDialog* d) {
        proposed = f.states->stateDialog()->le_name->text();
        title = d->windowTitle();
    });
    f.states->addState(500, 300);
    // The proposal is state followed by a number, here 3 for the fixture task.
    QCOMPARE(proposed, QString("state3"));
    QCOMPARE(title, QString("state property"));

    // An empty task proposes the digit 0; its first state becomes initial.
    Machine* empty = f.project->newMachine("empty", "1.0", QString(), QString(), 0, 0, QString(), 0,
                                           QString(), 0, QString(), Machine::defaultFont(),
                                           Machine::defaultFont(), 4, true);
    // defaultStateName reads the machine just created, so newMachine also made it current.
    QCOMPARE(f.states->defaultStateName(), QString("state0"));
    // Empty answers accept the proposed name state0.
    answer::node({});
    QVERIFY(f.states->addState(200, 150));
    QCOMPARE(empty->liveStateCount(), 1);
    GState* first = empty->stateAt(0);
    QCOMPARE(first->name, QString("state0"));
    // The first state added to a task becomes its initial state and gets an initial arrow.
    QCOMPARE(empty->initialState, first);
    QVERIFY(empty->initialTransition);
    QCOMPARE(first->xpos, 200.0);
    // The code field defaults to 0 when the answers leave it alone.
    QCOMPARE(first->code, 0);
}

void TestEditCompanions::radiusOfLastEditIsProposed()
{
    CompanionFixture f;
    // Only the radius answer is given; the others keep what b had.
    answer::node({QString(), "60"});
    f.states->editState(f.b);
    QCOMPARE(f.b->radius, 60);
    // Changing the radius leaves the code at 0.
    QCOMPARE(f.b->code, 0);

    QString radius;
    // The next add proposes the radius of the last edit (60), not a fixed default; PushButton2
    // accepts and closes the dialog.
    DialogRunner::expect([&](QDialog* d) {
        radius = f.states->stateDialog()->le_radius->text();
        QTest::mouseClick(f.states->stateDialog()->PushButton2, Qt::LeftButton);
        QVERIFY(!d->isVisible());
    });
    QVERIFY(f.states->addState(500, 500));
    QCOMPARE(radius, QString("60"));
    // The accepted proposal is stored on the new state.
    QCOMPARE(f.task->states.last()->radius, 60);
}

void TestEditCompanions::nameClashRefusedInAnyCase()
{
    CompanionFixture f;
    bool stayedOpen = false;
    // The fifth answer is a flag pointer that reports whether the dialog stayed open after the
    // answer; "b" clashes with the existing state named "B", since the check ignores case.
    answer::node({"b", QString(), QString(), QString(), &stayedOpen});
    QVERIFY(!f.states->addState(500, 500));
    QVERIFY(stayedOpen);
    // The refusal is shown as a message box, recorded by m_boxes.
    QCOMPARE(m_boxes.asked, QStringList{"Have same name with othe state."});

    // Renaming a state to another's name in other letters is refused too;
    // keeping its own name in other letters is not.
    m_boxes.asked.clear();
    // Renaming B to "a" clashes with another state in other letters, so the dialog stays open and
    // the name is kept.
    answer::node({"a", QString(), QString(), QString(), &stayedOpen});
    f.states->editState(f.b);
    QVERIFY(stayedOpen);
    QCOMPARE(f.b->name, QString("B"));
    // "b" is B's own name in other letters, so it is accepted and stored as typed.
    answer::node({"b", QString(), QString(), QString(), &stayedOpen});
    f.states->editState(f.b);
    QVERIFY(!stayedOpen);
    QCOMPARE(f.b->name, QString("b"));
    // Cleared so that init() of the next test starts from an empty list either way.
    m_boxes.asked.clear();
}

void TestEditCompanions::boxNamesMayRepeatAndCountDeletedBoxes()
{
    CompanionFixture f;
    f.showConnections();
    // Box x takes the name Y as answered.
    answer::node({"Y"});
    f.states->editState(f.x);
    QCOMPARE(f.x->name, QString("Y"));

    // z is only marked deleted and stays in the list, so it still counts for the next number.
    f.z->deleted = true;
    QVERIFY(f.states->addTask(500, 100));
    // The name is task followed by a number taken with the deleted box z still counted, here
    // task4.
    QCOMPARE(f.zarn->states.last()->name, QString("task4"));
    // A new box gets radius 40 and is not final.
    QCOMPARE(f.zarn->states.last()->radius, 40);
    QVERIFY(!f.zarn->states.last()->finalstate);
}

void TestEditCompanions::boxEditChecksTheFramework()
{
    CompanionFixture f;
    // With framework F4 the box dialog offers All and F4.
    f.project->framework = "F4";
    f.showConnections();
    QString title;
    QStringList offered;
    DialogRunner::expect([&](QDialog* d) {
        title = d->windowTitle();
        QComboBox* series = f.states->taskDialog()->framework_cbox;
        for (int i = 0; i < series->count(); ++i)
            offered.append(series->itemText(i));
        // Picking F4 and pressing PushButton2 accepts the dialog.
        series->setCurrentText("F4");
        QTest::mouseClick(f.states->taskDialog()->PushButton2, Qt::LeftButton);
    });
    f.states->editState(f.y);
    QCOMPARE(title, QString("task property"));
    QCOMPARE(offered, (QStringList{"All", "F4"}));
    // Editing box y binds the machine at index 1 to the board and sets y's finalstate.
    QCOMPARE(f.project->machineAt(1)->board, QString("F4"));
    QVERIFY(f.y->finalstate);
    // The window's framework check is called once per accepted edit.
    QCOMPARE(f.window.frameworkChecks, 1);
}

void TestEditCompanions::eventsOfferedOneByOne()
{
    CompanionFixture f;
    QStringList offered;
    int preselected = -1;
    // -1 keeps the preselected entry; offered and preselected record what the dialog listed.
    answer::event(-1, &offered, &preselected);
    f.transitions->editTransition(f.bc);
    // Events are listed one entry per input, by name; bc's event sits at index 2.
    QCOMPARE(offered, (QStringList{"e[0]", "e[1]", "e[2]", "e[3]"}));
    QCOMPARE(preselected, 2);

    // A task without events offers nothing, and nothing is added.
    f.task->inputNames.clear();
    answer::event(-1, &offered);
    QVERIFY(!f.transitions->addTransition(f.c, f.a, 340, 300, 60, 100, 0, 0, 0, 0));
    QVERIFY(offered.isEmpty());
    QCOMPARE(f.undoRecords(), 0);
}

void TestEditCompanions::initialArrowFollowsTheInitialState()
{
    CompanionFixture f;
    GITransition* arrow = f.task->initialTransition;
    QVERIFY(arrow);
    // The arrow's length is taken before the move to check that it is kept.
    const double length = arrow->endx - arrow->xpos;
    f.b->radius = 80;
    // The existing arrow is moved to b rather than replaced.
    f.states->setInitial(f.task, f.b);
    QCOMPARE(f.task->initialState, f.b);
    QCOMPARE(f.task->initialTransition, arrow);
    QCOMPARE(static_cast<GState*>(arrow->end), f.b);
    // The end kept its side of the circle, scaled to the larger radius.
    QCOMPARE(arrow->endx, f.b->xpos - 80);
    QCOMPARE(arrow->endy, f.b->ypos);
    QCOMPARE(arrow->endx - arrow->xpos, length);

    // One undo puts the initial state back to a, with the end at a's radius of 40.
    f.project->undoLog->undo();
    QCOMPARE(f.task->initialState, f.a);
    QCOMPARE(arrow->endx, f.a->xpos - 40);

    // A task without an initial state gets a new arrow 60 units long.
    Machine* bare =
        f.project->newMachine("bare", "1.0", QString(), QString(), 0, 0, QString(), 0, QString(), 0,
                              QString(), Machine::defaultFont(), Machine::defaultFont(), 4, true);
    GState* s = new GState(bare, "S", QString(), 0, nullptr, 200, 200, 40, QPen(Qt::black), false,
                           QString(), QString());
    bare->states.append(s);
    // The state is appended to the list and adopted by hand, so setInitial finds it on a task with
    // no arrow yet.
    bare->adoptState(s);
    f.states->setInitial(bare, s);
    QVERIFY(bare->initialTransition);
    // The end sits on the left of the circle: 200 - 40 = 160; the start is 60 units further left:
    // 160 - 60 = 100.
    QCOMPARE(bare->initialTransition->endx, 160.0);
    QCOMPARE(bare->initialTransition->xpos, 100.0);
}

void TestEditCompanions::edgesWithoutTheirStatesAreSafe()
{
    CompanionFixture f;
    // A transition read without a start state hangs from the placeholder
    // and is checked against the placeholder's other edges.
    GTransition* loose = f.curve(f.task->phantomState, f.c, "e[3]");
    loose->start = nullptr;
    f.curve(f.task->phantomState, f.b, "e[0]")->start = nullptr;
    // Event 0 is already on the other loose edge, so the edit is refused with eventTaken.
    answer::event(0);
    f.transitions->editTransition(loose);
    QCOMPARE(f.window.messages, QStringList{eventTaken});
    // Event 1 is free, so the edit goes through and the loose edge is updated in place.
    answer::event(1);
    f.transitions->editTransition(loose);
    QCOMPARE(loose->info->inputText(), QString("e[1]"));

    // A connection that no box holds opens nothing.
    f.showConnections();
    // Both ends are null, so no box holds the connection.
    auto* stray = new GTransition(nullptr, nullptr, CompanionFixture::condition("slt", "sig"), 0, 0,
                                  50, 50, QString(), true);
    f.zarn->adoptTransition(stray);
    const qsizetype runs = DialogRunner::runs().size();
    // No dialog run is started for a connection without boxes.
    f.transitions->editConnection(stray);
    QCOMPARE(DialogRunner::runs().size(), runs);
}

void TestEditCompanions::newTaskDefaults()
{
    CompanionFixture f;
    const int tasks = f.project->taskCount();
    // Two calls in a row both succeed; names may repeat.
    QVERIFY(f.machines->newTask(f.project));
    QVERIFY(f.machines->newTask(f.project));
    QCOMPARE(f.project->taskCount(), tasks + 2);
    Machine* task = f.project->machineAt(tasks + 1);
    // The task added last becomes current.
    QCOMPARE(f.project->currentMachine, task);
    QCOMPARE(f.project->machineAt(tasks)->name, QString("COMPONET"));
    QCOMPARE(task->name, QString("COMPONET"));
    QCOMPARE(task->version, QString("1.0"));
    QVERIFY(task->description.isEmpty());
    QCOMPARE(task->stateFont.family(), QString("Helvetica"));
    QCOMPARE(task->stateFont.pointSize(), 8);
    QCOMPARE(task->stateFont.styleHint(), QFont::SansSerif);
    // The transition font is the same as the state font.
    QCOMPARE(task->transFont, task->stateFont);
    QCOMPARE(task->arrowtype, 4);
    QVERIFY(task->draw_it);
    // A new task leaves the project unmarked.
    QVERIFY(!f.project->changed);
    // A null project is refused with false.
    QVERIFY(!f.machines->newTask(nullptr));
}

QTEST_MAIN(TestEditCompanions)
#include "tst_editcompanions.moc"
