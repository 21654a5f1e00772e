/*
 * Checks what each UndoLog record method stores in its UndoRecord, and whether each field keeps a
 * live pointer or a copy that is detached from the machine. Each test builds a Fixture, which
 * holds a project, a task machine with states a and b, transitions loop, ab and ba, and an initial
 * arrow on a. The test then calls one record method on f.log() and inspects the newest record
 * through f.last(). Some tests also check that certain model calls record by themselves, that some
 * null inputs record nothing, and that clear() leaves the machine as it is.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "projectwindowdouble.h"
#include "taskfixture.h"

#include <QtTest>

using taskfixture::condition;
using taskfixture::Fixture;

// QtTest runs each private slot as one test; a slot with the _data suffix supplies the rows for
// the slot of the same name.
class TstUndoLog : public QObject
{
    Q_OBJECT

private slots:
    void everyRecordNotesTheChangedFlagAndMachine_data();
    void everyRecordNotesTheChangedFlagAndMachine();
    void stateAddKeepsTheTaskArrowOnlyForTheInitialState();
    void transitionAddIsRecordedOnlyWhenAsked();
    void stateChangeKeepsACopyWithTransitionCopies();
    void transitionChangeKeepsACopyAndTheEnds();
    void nullTransitionChangeRecordsNothing();
    void straightenKeepsCopiesAndLiveTransitionsInOrder();
    void moveCopiesTheSelectionLists();
    void deleteKeepsLinksAndTheInitialArrow_data();
    void deleteKeepsLinksAndTheInitialArrow();
    void stateDeleteKeepsOneLinksEntry();
    void objectDeleteAndFinalToggleKeepPointers();
    void initialArrowRecordsKeepCopies();
    void machineChangeKeepsTheTaskFields();
    void pasteKeepsTheValuesGiven();
    void clearLeavesTheTaskAlone();
};

// Two rows, so every record type is checked once with the project flag set and once with it
// cleared.
void TstUndoLog::everyRecordNotesTheChangedFlagAndMachine_data()
{
    QTest::addColumn<bool>("changed");
    QTest::newRow("unchanged") << false;
    QTest::newRow("changed") << true;
}

void TstUndoLog::everyRecordNotesTheChangedFlagAndMachine()
{
    QFETCH(bool, changed);
    Fixture f;
    // Set before any recording, so each record's wasChanged must copy the flag as it stood at
    // record time.
    f.project->changed = changed;
    // The fourteen calls run in the order of the record type values. The loop below requires
    // record i to have type i, so adding or reordering a call means adjusting that check.
    f.log()->recordStateAdd(f.task, f.b);
    f.log()->recordTransitionAdd(f.ab);
    f.log()->recordStateChange(f.b, f.b, nullptr);
    f.log()->recordTransitionChange(f.ab);
    f.log()->recordStraighten({f.ab});
    f.log()->recordMove(1, 2);
    // Empty lists and null pointers here and below still produce a record of their type; only the
    // count and the common fields are checked.
    f.log()->recordDelete({}, {});
    f.log()->recordStateDelete(f.b);
    f.log()->recordObjectDelete(f.ab);
    f.log()->recordInitialMove(nullptr);
    f.log()->recordInitialStateChange(nullptr);
    f.log()->recordFinalToggle({});
    f.log()->recordMachineChange(f.task);
    f.log()->recordPaste({}, {}, nullptr, nullptr, nullptr, nullptr, 0, 0, 0);
    QCOMPARE(f.log()->records.size(), 14);
    for (int i = 0; i < 14; ++i) {
        const UndoRecord* r = f.log()->records.at(i);
        // A record's type equals its position, which ties the call order above to the type
        // numbering.
        QCOMPARE(r->type, i);
        QCOMPARE(r->wasChanged, changed);
        QCOMPARE(r->project, f.project);
        QCOMPARE(r->machine, f.task);
    }
}

void TstUndoLog::stateAddKeepsTheTaskArrowOnlyForTheInitialState()
{
    Fixture f;
    f.log()->recordStateAdd(f.task, f.a);
    QCOMPARE(f.last()->type, int(StateAdded));
    QCOMPARE(f.last()->stateA, f.a);
    // a is the initial state, so arrowA holds the live initial arrow itself, not a copy.
    QCOMPARE(f.last()->arrowA, f.task->initialTransition);

    // newState records a StateAdded entry on its own, which is why the count becomes 2 without a
    // record call.
    GState* c = f.task->newState("C", QString(), 2, nullptr, 500, 100, 40, 1.0, QPen(), false, true,
                                 {}, {});
    QCOMPARE(f.log()->records.size(), 2);
    QCOMPARE(f.last()->stateA, c);
    // C is not the target of the initial arrow, so no arrow is kept.
    QVERIFY(!f.last()->arrowA);
}

void TstUndoLog::transitionAddIsRecordedOnlyWhenAsked()
{
    Fixture f;
    // Building the fixture leaves the log empty, so each count below is caused only by the calls
    // in this test.
    QVERIFY(f.log()->records.isEmpty());
    // This addTransition call adds one TransitionAdded record whose objectA is the new transition
    // appended to a's outgoing list.
    f.a->addTransition(f.project, f.b, condition("x"), 0, 0, 1, 1, 0, 0, 0, 0, QString(), true,
                       true);
    QCOMPARE(f.log()->records.size(), 1);
    QCOMPARE(f.last()->type, int(TransitionAdded));
    QCOMPARE(f.last()->objectA, static_cast<GObject*>(f.a->outgoing.last()));

    auto* t = new GTransition(f.b, f.a, condition("y"), 0, 0, 0, 0, 0, 0, 0, 0, QString(), true);
    // attachTransition with true also records, and it keeps the attached transition itself rather
    // than a copy.
    f.b->attachTransition(f.project, t, true);
    QCOMPARE(f.log()->records.size(), 2);
    QCOMPARE(f.last()->objectA, static_cast<GObject*>(t));
}

void TstUndoLog::stateChangeKeepsACopyWithTransitionCopies()
{
    Fixture f;
    // Selected before recording, so the copied loop must carry the flag (checked below).
    f.loop->selected = true;
    // stateB keeps the live state. stateA is a copy that is not in task->states and has its own
    // mooreOutputs object.
    f.log()->recordStateChange(f.a, f.a, f.task->initialTransition);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(StateChanged));
    QCOMPARE(r->stateB, f.a);
    QVERIFY(r->stateA && r->stateA != f.a);
    QCOMPARE(r->stateA->name, QStringLiteral("A"));
    QCOMPARE(r->stateA->entry_actions, QStringLiteral("in"));
    QCOMPARE(r->stateA->machine, f.task);
    QVERIFY(!f.task->states.contains(r->stateA));
    QVERIFY(r->stateA->mooreOutputs && r->stateA->mooreOutputs != f.a->mooreOutputs);
    // Outgoing: loop, ab; incoming: loop, ba. The loop is copied into both.
    QCOMPARE(r->stateA->outgoing.size(), 2);
    QCOMPARE(r->stateA->incoming.size(), 2);
    QVERIFY(r->stateA->outgoing.first() != f.loop);
    QVERIFY(r->stateA->outgoing.first()->selected);
    // transitionsA holds the live transitions, outgoing ones first and then incoming ones, so the
    // self-loop appears twice.
    QCOMPARE(r->transitionsA, QList<GTransition*>({f.loop, f.ab, f.loop, f.ba}));
    // a is the initial state, so the passed arrow is copied and does not alias the live one.
    QVERIFY(r->arrowA && r->arrowA != f.task->initialTransition);
    QCOMPARE(r->arrowA->endx, f.task->initialTransition->endx);

    // The copy does not follow later edits of the live state.
    f.a->name = QStringLiteral("renamed");
    // Moves the live ab's end. The copied ab inside the record must still report its end x as
    // 300.0.
    f.ab->setEnd(0, 0);
    QCOMPARE(r->stateA->name, QStringLiteral("A"));
    QCOMPARE(r->stateA->outgoing.at(1)->endx, 300.0);

    // b is not the initial arrow's target, so no arrow copy is made even though an arrow is
    // passed.
    f.log()->recordStateChange(f.b, f.b, f.task->initialTransition);
    QVERIFY(!f.last()->arrowA);
}

void TstUndoLog::transitionChangeKeepsACopyAndTheEnds()
{
    Fixture f;
    // objectA is a copy of ab with its own info object; stateA and stateB are ab's live source a
    // and destination b.
    f.log()->recordTransitionChange(f.ab);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(TransitionChanged));
    QCOMPARE(r->objectB, f.ab);
    QVERIFY(r->objectA && r->objectA != f.ab);
    auto* copy = static_cast<GTransition*>(r->objectA);
    QVERIFY(copy->info && copy->info != f.ab->info);
    QCOMPARE(copy->info->inputText(), QStringLiteral("go"));
    QCOMPARE(r->stateA, f.a);
    QCOMPARE(r->stateB, f.b);

    // A transition from the phantom state with no end state shows that stateB stays null when the
    // end is missing.
    auto* loose = new GTransition(f.task->phantomState, nullptr, condition("z"), 0, 0, 0, 0, 0, 0,
                                  0, 0, QString(), true);
    f.task->phantomState->attachTransition(nullptr, loose, false);
    f.log()->recordTransitionChange(loose);
    QCOMPARE(f.last()->stateA, f.task->phantomState);
    QVERIFY(!f.last()->stateB);
}

void TstUndoLog::nullTransitionChangeRecordsNothing()
{
    Fixture f;
    // Unlike the null arrow calls, a null transition adds no record at all.
    f.log()->recordTransitionChange(nullptr);
    QVERIFY(f.log()->records.isEmpty());
}

void TstUndoLog::straightenKeepsCopiesAndLiveTransitionsInOrder()
{
    Fixture f;
    // transitionsC keeps the live transitions in the given order. transitionsB holds copies in the
    // same order, so its first entry is ba's copy with input "stop".
    f.log()->recordStraighten({f.ba, f.ab});
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(Straightened));
    QCOMPARE(r->transitionsC, QList<GTransition*>({f.ba, f.ab}));
    QCOMPARE(r->transitionsB.size(), 2);
    QCOMPARE(r->transitionsB.at(0)->info->inputText(), QStringLiteral("stop"));
    QVERIFY(r->transitionsB.at(1) != f.ab);
}

void TstUndoLog::moveCopiesTheSelectionLists()
{
    Fixture f;
    // Selecting a twice leaves it listed twice; recordMove copies the selection list as it stands,
    // duplicates included.
    f.window.selection->selectState(f.a, true);
    f.window.selection->selectState(f.a, true);
    f.window.selection->selectTransition(f.ab, true);
    f.log()->recordMove(-3.5, 7);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(Moved));
    QCOMPARE(r->dx, -3.5);
    QCOMPARE(r->dy, 7.0);
    QCOMPARE(r->statesB, QList<GState*>({f.a, f.a}));
    QCOMPARE(r->transitionsC, QList<GTransition*>{f.ab});
    // Clearing the selection after recording must not shrink the record's list, which shows it is
    // a copy.
    f.window.selection->deselectAll(f.task);
    QCOMPARE(r->statesB.size(), 2);

    // A Project built on its own, outside the fixture, still records a move, with an empty state
    // list.
    Project alone;
    alone.undoLog->recordMove(1, 1);
    QVERIFY(alone.undoLog->records.last()->statesB.isEmpty());
}

void TstUndoLog::deleteKeepsLinksAndTheInitialArrow_data()
{
    QTest::addColumn<bool>("withInitial");
    QTest::newRow("initial state among them") << true;
    QTest::newRow("other state only") << false;
}

void TstUndoLog::deleteKeepsLinksAndTheInitialArrow()
{
    QFETCH(bool, withInitial);
    Fixture f;
    // b comes first, so links[0] always belongs to b whichever row runs.
    const QList<GState*> states = withInitial ? QList<GState*>{f.b, f.a} : QList<GState*>{f.b};
    f.log()->recordDelete(states, {f.ab});
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(SelectionDeleted));
    QCOMPARE(r->statesA, states);
    QCOMPARE(r->transitionsB, QList<GTransition*>{f.ab});
    // Each deleted state gets one links entry: first is its outgoing list and second is its
    // incoming list. For b these are {ba} and {ab}.
    QCOMPARE(r->links.size(), states.size());
    QCOMPARE(r->links.at(0).first, QList<GTransition*>{f.ba});
    QCOMPARE(r->links.at(0).second, QList<GTransition*>{f.ab});
    if (withInitial) {
        QCOMPARE(r->links.at(1).first, QList<GTransition*>({f.loop, f.ab}));
        // Only when the initial state is among those deleted are stateC and an arrow copy set; the
        // copy still ends at a.
        QCOMPARE(r->stateC, f.a);
        QVERIFY(r->arrowA && r->arrowA != f.task->initialTransition);
        QCOMPARE(r->arrowA->end, static_cast<State*>(f.a));
    } else {
        QVERIFY(!r->stateC);
        QVERIFY(!r->arrowA);
    }
    // The saved lists survive the deletion that follows the recording.
    for (GState* s : states)
        f.task->deleteState(s);
    QCOMPARE(r->links.at(0).first, QList<GTransition*>{f.ba});
    QCOMPARE(f.task->initialTransition == nullptr, withInitial);
}

void TstUndoLog::stateDeleteKeepsOneLinksEntry()
{
    Fixture f;
    f.log()->recordStateDelete(f.a);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(StateDeleted));
    QCOMPARE(r->stateA, f.a);
    QCOMPARE(r->links.size(), 1);
    // The single entry's second list is a's incoming list: the loop, then ba.
    QCOMPARE(r->links.first().second, QList<GTransition*>({f.loop, f.ba}));
    QCOMPARE(r->stateC, f.a);
    QVERIFY(r->arrowA);
}

void TstUndoLog::objectDeleteAndFinalToggleKeepPointers()
{
    Fixture f;
    // objectA keeps the live pointer, with no copy.
    f.log()->recordObjectDelete(f.ab);
    QCOMPARE(f.last()->objectA, static_cast<GObject*>(f.ab));
    f.log()->recordFinalToggle({f.a, f.b});
    QCOMPARE(f.last()->type, int(FinalToggled));
    QCOMPARE(f.last()->statesA, QList<GState*>({f.a, f.b}));
}

void TstUndoLog::initialArrowRecordsKeepCopies()
{
    Fixture f;
    // Both initial arrow records store a copy of the arrow, never the arrow itself.
    GITransition* arrow = f.task->initialTransition;
    f.log()->recordInitialMove(arrow);
    QCOMPARE(f.last()->type, int(InitialArrowMoved));
    QVERIFY(f.last()->arrowA && f.last()->arrowA != arrow);
    QCOMPARE(f.last()->arrowA->xpos, arrow->xpos);
    f.log()->recordInitialStateChange(arrow);
    QCOMPARE(f.last()->type, int(InitialStateChanged));
    QVERIFY(f.last()->arrowA && f.last()->arrowA != arrow);
    // A null arrow still adds a record, but with no arrow.
    f.log()->recordInitialStateChange(nullptr);
    QVERIFY(!f.last()->arrowA);
}

void TstUndoLog::machineChangeKeepsTheTaskFields()
{
    Fixture f;
    // Each task field is moved away from the fixture's value before recording, so the record is
    // shown to copy current values.
    f.task->setOutputNames(2, "q[1..0]");
    f.task->numout = 2;
    f.task->setMooreOutputNames(1, "act");
    f.task->nummooreout = 1;
    f.task->arrowtype = 2;
    f.task->draw_it = false;
    f.task->type = 0;
    QFont big(QStringLiteral("Courier"), 20);
    f.task->transFont = big;
    f.log()->recordMachineChange(f.task);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(TaskChanged));
    QCOMPARE(r->machine, f.task);
    QCOMPARE(r->name, QStringLiteral("task"));
    QCOMPARE(r->machineType, 0);
    QCOMPARE(r->numin, 2);
    QCOMPARE(r->inputNames, QStringList({"go", "stop"}));
    QCOMPARE(r->numout, 2);
    // The output names set as "q[1..0]" are expected back as two separate names, most significant
    // first.
    QCOMPARE(r->outputNames, QStringList({"q[1]", "q[0]"}));
    QCOMPARE(r->nummooreout, 1);
    QCOMPARE(r->mooreOutputNames, QStringList{"act"});
    QCOMPARE(r->transFont, big);
    QCOMPARE(r->stateFont, f.task->stateFont);
    QCOMPARE(r->arrowtype, 2);
    QVERIFY(!r->draw_it);
    // A null machine adds nothing, so the count stays at 1.
    f.log()->recordMachineChange(nullptr);
    QCOMPARE(f.log()->records.size(), 1);
}

void TstUndoLog::pasteKeepsTheValuesGiven()
{
    Fixture f;
    // Each argument is stored as given; the last three go to nummooreout, numin and numout in that
    // order.
    f.log()->recordPaste({f.b}, {f.ba}, nullptr, f.a, nullptr, f.task->initialTransition, 1, 2, 3);
    const UndoRecord* r = f.last();
    QCOMPARE(r->type, int(Pasted));
    QCOMPARE(r->statesA, QList<GState*>{f.b});
    QCOMPARE(r->transitionsB, QList<GTransition*>{f.ba});
    QVERIFY(!r->stateA);
    QCOMPARE(r->stateB, f.a);
    QVERIFY(!r->arrowA);
    QCOMPARE(r->arrowB, f.task->initialTransition);
    QCOMPARE(r->nummooreout, 1);
    QCOMPARE(r->numin, 2);
    QCOMPARE(r->numout, 3);
}

void TstUndoLog::clearLeavesTheTaskAlone()
{
    Fixture f;
    f.log()->recordDelete({f.a}, {});
    f.task->deleteState(f.a);
    f.log()->recordStateChange(f.b, f.b, nullptr);
    // clear() removes only the records. The deleted state a, its self-loop, b's outgoing list and
    // the machine's state count must stay as the earlier calls left them.
    f.log()->clear();
    QVERIFY(f.log()->records.isEmpty());
    QVERIFY(f.a->deleted);
    QCOMPARE(f.task->states.size(), 2);
    QVERIFY(f.loop->deleted);
    QCOMPARE(f.b->outgoing, QList<GTransition*>{f.ba});
}

QTEST_MAIN(TstUndoLog)
#include "tst_undolog.moc"
