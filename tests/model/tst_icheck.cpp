/*
 * Tests ICheck, the integrity check that runs over a Machine and reports to an ICheckView.
 * FakeView records every view call as text, in order, and keeps the latest value per key; its
 * finished signal reaches Machine::checkFinished through connectFinished. Task builds small
 * machines, and buildFaulty with faultyProtocol gives one machine with known faults and its full
 * expected report. The tests compare the recorded calls, the protocol text, the return value and
 * which states end up marked. They also cover how the marks clear when the dialog finishes and the
 * sizes above which completeness and state codes are not enumerated.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/icheck.h"
#include "model/icheckview.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QSignalSpy>
#include <QtTest>

// Records what the check shows, in order, and stands in for the dialog's
// finished(int).
class FakeView : public QObject, public ICheckView
{
    Q_OBJECT

public:
    // Each result or text goes through note, which logs "key value" in calls and stores the value
    // under its key; booleans become "0" or "1".
    void setConditionsResult(bool p) override { note("conditions", p); }
    void setInitialStateResult(bool p) override { note("initial", p); }
    void setFinalStateResult(bool p) override { note("final", p); }
    void setDeadlocksResult(bool p) override { note("deadlocks", p); }
    void setStateCodesResult(bool p) override { note("codes", p); }
    void setCompletenessText(const QString& t) override { note("completeness", t); }
    void setCompletenessEnabled(bool e) override { note("completeness enabled", e); }
    void setStatesReachableText(const QString& t) override { note("reachable", t); }
    void setFinalStatesReachableText(const QString& t) override { note("final reachable", t); }
    void setTransitionsConnectedText(const QString& t) override { note("connected", t); }
    // The protocol is kept whole and logged only as "protocol", so calls stays short and the text
    // is compared on its own.
    void setProtocol(const QString& t) override
    {
        protocol = t;
        calls << QStringLiteral("protocol");
    }
    // Logged as "begin label|cancel|min|max".
    void beginProgress(const QString& label, const QString& cancel, int min, int max) override
    {
        calls << QStringLiteral("begin %1|%2|%3|%4").arg(label, cancel).arg(min).arg(max);
    }
    void setProgressValue(int v) override { note("value", QString::number(v)); }
    void setProgressLabel(const QString& l) override { note("label", l); }
    void endProgress() override { calls << QStringLiteral("end"); }
    void setWaitCursor() override { calls << QStringLiteral("wait"); }
    void setArrowCursor() override { calls << QStringLiteral("arrow"); }
    void repaintWindow() override { calls << QStringLiteral("repaint"); }
    void showDialog() override { calls << QStringLiteral("show"); }
    // Connects this view's finished signal to the machine's checkFinished and returns the
    // connection; the marks and repaint tests emit finished to drive it.
    QMetaObject::Connection connectFinished(Machine* task) override
    {
        calls << QStringLiteral("connect");
        return connect(this, &FakeView::finished, task, &Machine::checkFinished);
    }

    // Latest value shown under a key; QMap::value gives an empty string for a key never set, which
    // the type-2 completeness checks compare against.
    QString value(const QString& what) const { return values.value(what); }

    QStringList calls;
    // Key to latest value; calls keeps the full history.
    QMap<QString, QString> values;
    QString protocol;

signals:
    void finished(int result);

private:
    // Booleans are stored as "0" or "1", matching the strings the tests compare.
    void note(const QString& what, bool on) { note(what, QString::number(int(on))); }
    void note(const QString& what, const QString& text)
    {
        calls << what + QLatin1Char(' ') + text;
        values.insert(what, text);
    }
};

namespace {

// A task of the given type and input count whose states and transitions the
// tests add.
struct Task
{
    // Machine with the given input count and type; the other constructor arguments are fixed.
    Task(int inputs, int type = 0)
        : machine(nullptr, "task", "1.0", "me", QString(), type, 0, QString(), inputs, QString(), 0,
                  QString(), Machine::defaultFont(), Machine::defaultFont(), 4)
    {
    }
    // Each new state is placed 100 further right, from the current state count; name, code and
    // final flag come from the caller.
    GState* state(const QString& name, int code, bool final = false)
    {
        return machine.newState(name, QString(), code, nullptr, 100.0 * (machine.stateCount() + 1),
                                100, 40, 1.0, QPen(), final, false, {}, {});
    }
    // Adds a straight transition with event as its input text and an empty output.
    GTransition* add(GState* from, GState* to, const QString& event)
    {
        const IOInfoBin input(1, event, 0);
        const IOInfoBin output(2, QString(), 0);
        // A null from hangs the transition on the phantom state, which the check reports as a
        // transition without a start state; a null to puts the end at (0,0).
        GState* start = from ? from : machine.phantomState;
        start->addTransition(nullptr, to, new TransitionInfoBin(&input, &output), start->xpos,
                             start->ypos, to ? to->xpos : 0, to ? to->ypos : 0, 0, 0, 0, 0,
                             QString(), true, false);
        // Returns the transition just appended to the start's outgoing list.
        return start->outgoing.last();
    }
    // Names of marked states, in machine.states order.
    QStringList marked() const
    {
        QStringList names;
        for (const GState* s : machine.states) {
            if (s->marked)
                names << s->name;
        }
        return names;
    }
    Machine machine;
};

// A (initial) has two transitions on "go" and a deleted one to D; B -> C on
// a pattern that covers every input plus one that ends nowhere; C is final;
// D is reached by nothing live; E is deleted; one transition has no start.
void buildFaulty(Task& t)
{
    GState* a = t.state("A", 0);
    GState* b = t.state("B", 1);
    GState* c = t.state("C", 1, true);
    GState* d = t.state("D", 3);
    GState* e = t.state("E", 2);
    t.add(a, b, "go");
    t.add(a, c, "go");
    // The deleted transition stays in A's list, so the checks have to skip it; D then has no live
    // incoming transition.
    markTransitionDeleted(a, t.add(a, d, "go2"));
    t.add(b, c, "x");
    // "open" has no target state and is reported under connections.
    t.add(b, nullptr, "open");
    t.add(nullptr, nullptr, "lost");
    // E is removed after creation and appears in no protocol listing.
    t.machine.deleteState(e);
}

// Expected protocol for buildFaulty with one input named "go": a header per check, followed by one
// line per live state for most checks, with any fault written on that state's line.
const char* const faultyProtocol = "Check: unambiguous conditions..\n"
                                   "  checking state: A ambiguous condition go<->go \n"
                                   "  checking state: B\n"
                                   "  checking state: C\n"
                                   "  checking state: D\n"
                                   "Check: deadlocks..\n"
                                   "Check: completeness..\n"
                                   "  checking state:  A incomplete \n"
                                   "  checking state:  B\n"
                                   "  checking state:  C incomplete \n"
                                   "  checking state:  D incomplete \n"
                                   "Check: unambiguous state codes..\n"
                                   "  checking state: A\n"
                                   "  checking state: B Code 1 also used for state C\n"
                                   "  checking state: C\n"
                                   "  checking state: D\n"
                                   "\n"
                                   "Unused state codes: 10\n"
                                   "Check: states reachable..\n"
                                   "  checking state:  A\n"
                                   "  checking state:  B\n"
                                   "  checking state:  C\n"
                                   "  checking state:  D unreachable \n"
                                   "Check: end states reachable..\n"
                                   "Check: connections..\n"
                                   "  checking state: A\n"
                                   "  checking state: B open not connected \n"
                                   "  checking state: C\n"
                                   "  checking state: D\n"
                                   "\n"
                                   "  transitions without start state:  lost\n";

} // namespace

class TstICheck : public QObject
{
    Q_OBJECT

private slots:
    void runShowsEveryResultInOrder();
    void nullTaskTouchesNothing();
    void onlyStateInitialAndFinalPassesEverything();
    void taskWithoutStates_data();
    void taskWithoutStates();
    void noInitialStateReachesNothing();
    void deadEndFailsWithoutMarkOrLine();
    void singleConditionCompleteness_data();
    void singleConditionCompleteness();
    void typeTwoLeavesCompletenessBlankButListsIt();
    void marksStayUntilTheDialogFinishes();
    void secondRunConnectsOnce();
    void largeTasksAreNotEnumerated_data();
    void largeTasksAreNotEnumerated();
    void percentTextRounds_data();
    void percentTextRounds();
};

void TstICheck::runShowsEveryResultInOrder()
{
    Task t(1);
    t.machine.inputNames = QStringList{"go"};
    buildFaulty(t);
    t.machine.states.at(3)->marked = true; // D: a mark left from before
    t.machine.states.at(1)->marked = true; // B: cleared by the run
    auto* view = new FakeView;
    ICheck check(view);

    // Runs through the machine, so the check is stored on it and the view's finished is connected
    // first, as the leading "connect" shows.
    t.machine.runIntegrityCheck(&check);

    QCOMPARE(t.machine.check, &check);
    QCOMPARE(view->protocol, QString::fromLatin1(faultyProtocol));
    QCOMPARE(check.protocol, QString::fromLatin1(faultyProtocol));
    // The list is compared exactly, so any change in the order of progress, cursor and result
    // calls fails here; progress runs from 0 to 5.
    const QStringList expected{
        "connect",
        "begin Checking machine...|Cancel|0|5",
        "value 0",
        "label Check unambiguous conditions",
        "wait",
        "conditions 0",
        "value 1",
        "label Check deadlocks",
        "initial 1",
        "final 1",
        "deadlocks 0",
        "label Check completeness",
        "value 2",
        "value 3",
        "label Check state codes",
        "completeness enabled 1",
        "completeness 25%",
        "codes 0",
        "value 4",
        "label Check reachable states",
        "value 5",
        "reachable 75%",
        "final reachable 100%",
        // The deleted A -> D counts for nothing: 3 of 5.
        "connected 60%",
        "arrow",
        "repaint",
        "protocol",
        "end",
        "show",
    };
    QCOMPARE(view->calls, expected);
    // A, C and D, each listed as incomplete, end marked; B's earlier mark is cleared by the run.
    QCOMPARE(t.marked(), QStringList({"A", "C", "D"}));
}

void TstICheck::nullTaskTouchesNothing()
{
    auto* view = new FakeView;
    ICheck check(view);
    // A null machine returns -1 before any view call.
    QCOMPARE(check.check(nullptr), -1);
    QVERIFY(view->calls.isEmpty());
    // A null view is allowed; the check still runs and returns 0.
    ICheck silent(nullptr);
    Task t(0);
    t.state("A", 0, true);
    QCOMPARE(silent.check(&t.machine), 0);
}

void TstICheck::onlyStateInitialAndFinalPassesEverything()
{
    Task t(2);
    t.state("A", 0, true);
    // The first state created becomes the initial state.
    QCOMPARE(t.machine.initialState, t.machine.states.first());
    auto* view = new FakeView;
    ICheck check(view);
    // A lone state that is both initial and final passes every boolean result, and every share is
    // 100%.
    QCOMPARE(check.check(&t.machine), 0);
    for (const char* result : {"conditions", "initial", "final", "deadlocks", "codes"})
        QCOMPARE(view->value(result), QStringLiteral("1"));
    for (const char* share : {"completeness", "reachable", "final reachable", "connected"})
        QCOMPARE(view->value(share), QStringLiteral("100%"));
    QVERIFY(t.marked().isEmpty());
}

void TstICheck::taskWithoutStates_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("completeness");
    // With no states every share reads 100%.
    QTest::newRow("task") << 0 << "100%";
    // Type 2 leaves the completeness text empty and disables it.
    QTest::newRow("type 2") << 2 << "";
}

void TstICheck::taskWithoutStates()
{
    QFETCH(int, type);
    QFETCH(QString, completeness);
    Task t(1, type);
    auto* view = new FakeView;
    ICheck check(view);
    QCOMPARE(check.check(&t.machine), 0);
    QCOMPARE(view->value("conditions"), QStringLiteral("1"));
    QCOMPARE(view->value("codes"), QStringLiteral("1"));
    QCOMPARE(view->value("deadlocks"), QStringLiteral("1"));
    // Without states there is neither an initial nor a final state, so those two results fail.
    QCOMPARE(view->value("initial"), QStringLiteral("0"));
    QCOMPARE(view->value("final"), QStringLiteral("0"));
    QCOMPARE(view->value("completeness"), completeness);
    QCOMPARE(view->value("completeness enabled"), QString::number(type != 2));
    QCOMPARE(view->value("reachable"), QStringLiteral("100%"));
    QCOMPARE(view->value("final reachable"), QStringLiteral("100%"));
    QCOMPARE(view->value("connected"), QStringLiteral("100%"));
    // With nothing to list, the line for transitions without a start state ends in a bare space.
    QCOMPARE(view->protocol, QStringLiteral("Check: unambiguous conditions..\n"
                                            "Check: deadlocks..\n"
                                            "Check: completeness..\n"
                                            "Check: unambiguous state codes..\n"
                                            "Unused state codes: 0 1\n"
                                            "Check: states reachable..\n"
                                            "Check: end states reachable..\n"
                                            "Check: connections..\n"
                                            "  transitions without start state: \n"));
}

void TstICheck::noInitialStateReachesNothing()
{
    // Default conditions make both states complete, so that only the
    // reachability could mark them.
    Task t(0);
    GState* a = t.state("A", 0);
    GState* b = t.state("B", 1, true);
    t.add(a, b, "go")->info->input->setDefault(true);
    t.add(b, b, "stay")->info->input->setDefault(true);
    // Removing the initial transition and clearing both pointers leaves no start to reach anything
    // from.
    delete t.machine.initialTransition;
    t.machine.initialTransition = nullptr;
    t.machine.initialState = nullptr;
    auto* view = new FakeView;
    ICheck check(view);
    check.check(&t.machine);
    QCOMPARE(view->value("initial"), QStringLiteral("0"));
    // Nothing reachable gives 0%, and the final-state share is 0% as well.
    QCOMPARE(view->value("reachable"), QStringLiteral("0%"));
    QCOMPARE(view->value("final reachable"), QStringLiteral("0%"));
    // Nothing is listed or marked as unreachable then.
    QVERIFY(view->protocol.contains(
        QStringLiteral("Check: states reachable..\nCheck: end states reachable..\n")));
    QVERIFY(t.marked().isEmpty());
}

void TstICheck::deadEndFailsWithoutMarkOrLine()
{
    // B is reached from A but cannot get back to the final A: its default
    // self-loop makes it complete, so nothing else marks it.
    Task t(0);
    GState* a = t.state("A", 0, true);
    GState* b = t.state("B", 1);
    t.add(a, b, "go");
    t.add(b, b, "again")->info->input->setDefault(true);
    auto* view = new FakeView;
    ICheck check(view);
    check.check(&t.machine);
    // The deadlock check fails but marks no state and writes no line under its header.
    QCOMPARE(view->value("deadlocks"), QStringLiteral("0"));
    QVERIFY(t.marked().isEmpty());
    QVERIFY(view->protocol.contains(QStringLiteral("Check: deadlocks..\nCheck: completeness..\n")));
    QCOMPARE(view->value("completeness"), QStringLiteral("100%"));
}

void TstICheck::singleConditionCompleteness_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("incomplete");
    QTest::addColumn<QString>("share");
    // Two inputs give four input values, and "xx" covers all of them.
    QTest::newRow("all x covers every input") << "xx" << false << "100%";
    // "x1" and "01|10" each leave A incomplete; with B complete through "xx", the expected share
    // is 75%, not the 50% of complete states.
    QTest::newRow("half of the inputs") << "x1" << true << "75%";
    QTest::newRow("two alternatives of one") << "01|10" << true << "75%";
}

void TstICheck::singleConditionCompleteness()
{
    QFETCH(QString, condition);
    QFETCH(bool, incomplete);
    QFETCH(QString, share);
    Task t(2);
    GState* a = t.state("A", 0);
    GState* b = t.state("B", 1, true);
    t.add(a, b, condition);
    t.add(b, a, "xx");
    auto* view = new FakeView;
    ICheck check(view);
    check.check(&t.machine);
    const QString line = incomplete ? QStringLiteral("  checking state:  A incomplete \n")
                                    : QStringLiteral("  checking state:  A\n");
    QVERIFY2(view->protocol.contains(line), qPrintable(view->protocol));
    // Only A's mark follows its completeness; B stays unmarked.
    QCOMPARE(a->marked, incomplete);
    QVERIFY(!b->marked);
    QCOMPARE(view->value("completeness"), share);
}

void TstICheck::typeTwoLeavesCompletenessBlankButListsIt()
{
    Task t(1, 2);
    GState* a = t.state("A", 0);
    GState* b = t.state("B", 1, true);
    t.add(a, b, "signal");
    auto* view = new FakeView;
    ICheck check(view);
    check.check(&t.machine);
    QCOMPARE(view->value("completeness"), QString());
    QCOMPARE(view->value("completeness enabled"), QStringLiteral("0"));
    // Type 2 still writes the per-state completeness lines, though no share is shown.
    QVERIFY(view->protocol.contains(QStringLiteral("Check: completeness..\n"
                                                   "  checking state:  A incomplete \n"
                                                   "  checking state:  B incomplete \n")));
}

void TstICheck::marksStayUntilTheDialogFinishes()
{
    Task t(1);
    t.machine.inputNames = QStringList{"go"};
    buildFaulty(t);
    auto* view = new FakeView;
    ICheck check(view);
    QSignalSpy repaints(&t.machine, &Machine::repaint);
    t.machine.runIntegrityCheck(&check);
    // Marks stay after the run, and no repaint is emitted yet.
    QCOMPARE(t.marked(), QStringList({"A", "C", "D"}));
    QCOMPARE(repaints.count(), 0);

    // Finishing the dialog clears all marks and emits one repaint.
    emit view->finished(1);
    QVERIFY(t.marked().isEmpty());
    QCOMPARE(repaints.count(), 1);
    // The connection is gone with the first finish.
    emit view->finished(1);
    QCOMPARE(repaints.count(), 1);
}

void TstICheck::secondRunConnectsOnce()
{
    Task t(0);
    t.state("A", 0, true);
    auto* view = new FakeView;
    ICheck check(view);
    QSignalSpy repaints(&t.machine, &Machine::repaint);
    t.machine.runIntegrityCheck(&check);
    // A second run on the same check adds no second connection: one finish gives one repaint.
    t.machine.runIntegrityCheck(&check);
    emit view->finished(0);
    QCOMPARE(repaints.count(), 1);
    // Passing null keeps the check already stored on the machine.
    t.machine.runIntegrityCheck(nullptr);
    QCOMPARE(t.machine.check, &check);
}

void TstICheck::largeTasksAreNotEnumerated_data()
{
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("largestCode");
    QTest::addColumn<bool>("completenessChecked");
    QTest::addColumn<bool>("codesChecked");
    // Completeness is enumerated for up to 16 inputs and skipped from 17 on.
    QTest::newRow("16 inputs are still enumerated") << 16 << 3 << true << true;
    QTest::newRow("17 inputs") << 17 << 3 << false << true;
    QTest::newRow("31 inputs") << 31 << 3 << false << true;
    QTest::newRow("32 inputs") << 32 << 3 << false << true;
    // State codes are checked up to 65535 and skipped from 65536 up to the int maximum.
    QTest::newRow("code of 16 bits") << 1 << 65535 << true << true;
    QTest::newRow("code of 17 bits") << 1 << 65536 << true << false;
    QTest::newRow("code near 2^30") << 1 << (1 << 30) - 1 << true << false;
    QTest::newRow("largest code") << 1 << std::numeric_limits<int>::max() << true << false;
}

void TstICheck::largeTasksAreNotEnumerated()
{
    QFETCH(int, inputs);
    QFETCH(int, largestCode);
    QFETCH(bool, completenessChecked);
    QFETCH(bool, codesChecked);
    Task t(inputs);
    GState* a = t.state("A", 0);
    GState* b = t.state("B", largestCode, true);
    // Two transitions: completeness has to walk every input value.
    t.add(a, b, "go");
    t.add(a, a, "stay");
    t.add(b, a, "back");
    auto* view = new FakeView;
    ICheck check(view);
    // Skipping either part still returns 0.
    QCOMPARE(check.check(&t.machine), 0);

    const QString notChecked = QString::fromLatin1(ICheck::tooLargeText);
    QCOMPARE(notChecked, QStringLiteral("  not checked: the task is too large\n"));
    QCOMPARE(view->protocol.contains(QStringLiteral("Check: completeness..\n") + notChecked),
             !completenessChecked);
    if (!completenessChecked) {
        // A skipped completeness check reads 0% and leaves A unmarked.
        QCOMPARE(view->value("completeness"), QStringLiteral("0%"));
        QVERIFY(!a->marked);
    } else {
        // When completeness is enumerated, A is expected to end marked.
        QVERIFY(a->marked);
    }
    QCOMPARE(view->protocol.contains(
                 QStringLiteral("Unused state codes: not checked: the task is too large\n")),
             !codesChecked);
    // Skipped state codes make the codes result fail.
    QCOMPARE(view->value("codes"), QString::number(codesChecked));
    // The "Unused state codes: " line is written in both cases.
    QCOMPARE(view->protocol.contains(QStringLiteral("Unused state codes: ")), true);
}

void TstICheck::percentTextRounds_data()
{
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("text");
    QTest::newRow("two of three") << 2.0 / 3.0 << "67%";
    QTest::newRow("one of three") << 1.0 / 3.0 << "33%";
    // A half rounds up: 0.005 gives 1%.
    QTest::newRow("half a percent") << 0.005 << "1%";
    QTest::newRow("none") << 0.0 << "0%";
    QTest::newRow("all") << 1.0 << "100%";
}

void TstICheck::percentTextRounds()
{
    QFETCH(double, share);
    QFETCH(QString, text);
    QCOMPARE(ICheck::percentText(share), text);
}

QTEST_GUILESS_MAIN(TstICheck)
#include "tst_icheck.moc"
