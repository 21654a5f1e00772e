/*
 * Tests the project's undo log by replaying what each editing command does and then undoing it.
 * Every test builds a Fixture, which holds a window double, a project, a connection machine with
 * one node and a labelled task. A test then records the change (through a record call or a state
 * or transition add with recording on), makes the change, and calls edited. undoOnce then undoes
 * the newest record, and the test compares the text from describe with what it was before. The
 * record has to be taken before the change and before edited, because the record keeps the values
 * and the changed flag that the undo brings back.
 */
#include "loopedtask.h"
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

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>

// The main window as the undo log sees it: a selection, and counters for the
// canvas reset and the window refresh that the undo of a paste asks for.
class WindowDouble : public ProjectWindowDouble
{
public:
    // Counts the reset through the base class, then clears the selection of the shown machine.
    // After the undo of a paste, the pasted states must not stay selected. This is also why the
    // view-switch test skips its selection check for a paste: the reset deselects the connection
    // node.
    void resetCanvas() override
    {
        ProjectWindowDouble::resetCanvas();
        // The project is null until the Fixture constructor sets it, so a reset before that point
        // only counts.
        if (project)
            selection->deselectAll(project->currentMachine);
    }

    // Set by the Fixture right after it creates the project. The Fixture destructor deletes the
    // project, not the window.
    Project* project = nullptr;
};

namespace {

// Rounds to three decimals so that tiny floating-point differences from reattaching ends compare
// equal. Adding 0.0 turns a negative zero into a positive one, so "-0.000" never appears. Example:
// -0.0004 gives round(-0.4) = -0, divided by 1000 is -0.0, plus 0.0 is 0.0, printed as "0.000".
// Likewise 12.34567 gives 12346 / 1000 = "12.346".
QString num(double v)
{
    return QString::number(std::round(v * 1000.0) / 1000.0 + 0.0, 'f', 3);
}

// A project with a connection machine (one node) and one task, shown:
// A (initial) with a self-loop, A -> B, B -> A. Every object gets a label so
// that a machine can be written out as text and compared before and after.
struct Fixture : LoopedTask
{
    // The order matters. The project is created and given the window, then the window is given the
    // project so that resetCanvas can reach the current machine. After that come the connection
    // machine and its node, and then the task. The task is built through this fixture's state and
    // add, so every object it contains gets a label.
    Fixture()
    {
        project = new Project(&window);
        project->setWindow(&window);
        window.project = project;
        zarn = project->newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0,
                                       QString(), 0, QString(), Machine::defaultFont(),
                                       Machine::defaultFont(), 4, false);
        // The one box of the connection machine. boxChangeRestoresSeriesAndFinalFlag reaches the
        // task behind it through machineAt(indexOfState(node)).
        node = state(zarn, "node", 0, 100, 100);
        buildTask(
            project, QStringLiteral("about"),
            [this](Machine* m, const QString& name, int code, double x, double y) {
                return state(m, name, code, x, y);
            },
            [this](GState* from, GState* to, const QString& event, const QString& label) {
                return add(from, to, event, label);
            });
        // Put every end on its state's circle, as the editor leaves them.
        // Twice, so that one end's move does not shift the other end's
        // straight control points any more.
        for (int round = 0; round < 2; ++round) {
            a->reattachTransitions(task, a->radius);
            b->reattachTransitions(task, b->radius);
        }
        // Building the fixture must not count as an unsaved change. Tests start with changed
        // false, which undoOnce expects by default.
        project->changed = false;
    }
    // Deleting the project here, in the destructor body, ensures it is gone before the window
    // member it was created with is destroyed.
    ~Fixture() { delete project; }

    // With record true, newState writes the undo record itself, so the state-add tests need no
    // separate record call. The state is labelled with its name for describe.
    GState* state(Machine* m, const QString& name, int code, double x, double y,
                  bool record = false)
    {
        GState* s = m->newState(name, QString(), code, nullptr, x, y, 40, 1.0, QPen(), false,
                                record, "entry " + name, "exit " + name);
        labels.insert(s, name);
        return s;
    }
    // When to is null, the end point is placed 80 to the right of and 80 below the start. The new
    // transition is taken as the last entry of from's outgoing list, so this relies on
    // addTransition appending there.
    GTransition* add(GState* from, GState* to, const QString& event, const QString& label,
                     bool record = false)
    {
        from->addTransition(project, to, condition(event), from->xpos, from->ypos,
                            to ? to->xpos : from->xpos + 80, to ? to->ypos : from->ypos + 80, 0, 0,
                            0, 0, "about " + label, true, record);
        GTransition* t = from->outgoing.last();
        labels.insert(t, label);
        transitions.append(t);
        return t;
    }
    // A transition without start state, held by the placeholder.
    GTransition* addLoose(Machine* m, const QString& label, bool record = false)
    {
        // The start is the machine's placeholder state and the end is null, so describe prints the
        // start as the placeholder's label (or "?") and the end as "-".
        auto* t = new GTransition(m->phantomState, nullptr, condition("loose"), 10, 10, 20, 20, 30,
                                  30, 40, 40, QString(), false);
        m->phantomState->attachTransition(project, t, record);
        labels.insert(t, label);
        transitions.append(t);
        return t;
    }
    // What every editing command does after recording.
    void edited()
    {
        project->changed = true;
        emit project->signalChanged();
    }
    UndoLog* log() const { return project->undoLog; }
    Selection* selection() const { return window.selection; }

    // A null pointer prints as "-", and an object the fixture never labelled prints as "?". Either
    // way describe still yields a comparable line.
    QString label(const void* object) const
    {
        return object ? labels.value(object, QStringLiteral("?")) : QStringLiteral("-");
    }
    // With ordered false the names are sorted, so differences only in order vanish. For example,
    // {ab, loop} and {loop, ab} both give "ab,loop".
    QString listText(const QList<GTransition*>& list, bool ordered) const
    {
        QStringList names;
        for (const GTransition* t : list)
            names.append(label(t));
        if (!ordered)
            names.sort();
        return names.join(QLatin1Char(','));
    }
    // Everything undo may touch in a machine, as text; with ordered false the
    // transition lists are compared as sets.
    QStringList describe(Machine* m, bool ordered = true) const
    {
        QStringList out;
        out << QStringLiteral("machine %1 type %2 in %3 out %4 moore %5 arrowtype %6 draw %7")
                   .arg(m->name)
                   .arg(m->type)
                   .arg(m->numin)
                   .arg(m->numout)
                   .arg(m->nummooreout)
                   .arg(m->arrowtype)
                   .arg(m->draw_it);
        out << "names " + m->inputNames.join(',') + " | " + m->outputNames.join(',') + " | " +
                   m->mooreOutputNames.join(',');
        out << "fonts " + m->stateFont.toString() + " | " + m->transFont.toString();
        out << "initial " + label(m->initialState);
        // The arrow's end is printed through the state label map, so an arrow that points at
        // another state changes the text even when its coordinates happen to match.
        if (const GITransition* i = m->initialTransition)
            out << QStringLiteral("arrow %1,%2 -> %3,%4 end %5 sel %6 del %7")
                       .arg(num(i->xpos), num(i->ypos), num(i->endx), num(i->endy),
                            label(static_cast<GState*>(i->end)))
                       .arg(i->selected)
                       .arg(i->deleted);
        else
            out << QStringLiteral("no arrow");
        // Collects the state order of m->states, so a state that is removed from the machine, or
        // moved within it, shows up in the "states" line.
        QStringList states;
        for (const GState* s : m->states) {
            states << label(s);
            out << QStringLiteral("state %1 name %2 code %3 at %4,%5 r %6 final %7 high %8 "
                                  "trace %9")
                       .arg(label(s), s->name)
                       .arg(s->code)
                       .arg(num(s->xpos), num(s->ypos))
                       .arg(s->radius)
                       .arg(s->finalstate)
                       .arg(s->high)
                       .arg(s->vartrace)
                << QStringLiteral("  deleted %1 selected %2 entry %3 exit %4")
                       .arg(s->deleted)
                       .arg(s->selected)
                       .arg(s->entry_actions, s->exit_actions)
                << "  out " + listText(s->outgoing, ordered)
                << "  in " + listText(s->incoming, ordered);
        }
        out << "states " + states.join(',');
        out << "placeholder out " + listText(m->phantomState->outgoing, ordered);
        // Only transitions that still sit in a state's list or in the placeholder's list are
        // printed. A transition add that is taken back therefore drops out entirely, while a
        // transition flagged deleted but still listed prints with "deleted true".
        QSet<const GTransition*> listed;
        for (const GState* s : m->states) {
            listed.unite(QSet<const GTransition*>(s->outgoing.cbegin(), s->outgoing.cend()));
            listed.unite(QSet<const GTransition*>(s->incoming.cbegin(), s->incoming.cend()));
        }
        for (const GTransition* t : m->phantomState->outgoing)
            listed.insert(t);
        // Walking the fixture's creation-ordered list keeps the transition lines in the same order
        // no matter how the state lists are ordered.
        for (const GTransition* t : transitions) {
            if (!listed.contains(t))
                continue;
            // This is null for a loose transition held by the placeholder, which label prints as
            // "-".
            const GState* start = t->startState();
            out << QStringLiteral("transition %1 %2 -> %3 on %4 desc %5")
                       .arg(label(t), label(start), label(t->endState()),
                            t->info ? t->info->inputText() : QString(), t->description)
                << QStringLiteral("  %1,%2 c %3,%4 %5,%6 e %7,%8 straight %9")
                       .arg(num(t->xpos), num(t->ypos), num(t->c1x), num(t->c1y), num(t->c2x),
                            num(t->c2y), num(t->endx), num(t->endy))
                       .arg(t->straight)
                << QStringLiteral("  deleted %1 selected %2").arg(t->deleted).arg(t->selected);
        }
        return out;
    }

    // The delete command of the main window: record, flag, deselect.
    void deleteSelection()
    {
        const QList<GState*> states = selection()->selectedStates();
        const QList<GTransition*> ts = selection()->selectedTransitions();
        log()->recordDelete(states, ts);
        for (GState* s : states)
            task->deleteState(s);
        for (GTransition* t : ts)
            markTransitionDeleted(t->startState(), t);
        selection()->deselectAll(task);
        edited();
    }

    WindowDouble window;
    Project* project = nullptr;
    Machine* zarn = nullptr;
    GState* node = nullptr;
    // Keyed by address, so the same map serves states, transitions and the "-" or "?" fallbacks in
    // label.
    QHash<const void*, QString> labels;
    // Every transition made through add or addLoose, in creation order. describe uses it to fix
    // the order of the transition lines.
    QList<GTransition*> transitions;
};

// Undoes the newest record and checks the changed flag and the one signal.
void undoOnce(Fixture& f, bool expectedChanged = false)
{
    // Attached before the undo so that it counts only the signals of this one undo, which must be
    // exactly one.
    QSignalSpy spy(f.project, &Project::signalChanged);
    const qsizetype records = f.log()->records.size();
    f.log()->undo();
    QCOMPARE(f.log()->records.size(), records - 1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(f.project->changed, expectedChanged);
}

} // namespace

class TstUndo : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs each test slot once per row that its _data slot adds, fetching the row with
    // QFETCH.
    void emptyLogChangesNothingAndStaysQuiet();
    void changedFlagIsRestoredFromTheRecord_data();
    void changedFlagIsRestoredFromTheRecord();
    void recordsAreUndoneNewestFirst();

    void stateAddIsTakenBack_data();
    void stateAddIsTakenBack();
    void transitionAddIsTakenBack_data();
    void transitionAddIsTakenBack();
    void stateChangeRestoresValuesButKeepsFlags();
    void transitionChangeRestoresButMovesItLast();
    void conditionChangeKeepsTheEdgeInPlace();
    void boxChangeRestoresSeriesAndFinalFlag();
    void newBoxTakesItsTaskAlong();
    void straightenRestoresTheCurvesKeepingSelection();
    void moveGoesBackAndLeavesNothingSelected();
    void selectionDeleteComesBackUnselected_data();
    void selectionDeleteComesBackUnselected();
    void selectionDeleteKeepsEarlierDeletedTransitionsDeleted();
    void stateDeleteLeavesTransitionsFlagged();
    void objectDeleteClearsTheFlag();
    void initialArrowMoveIsRestored();
    void initialStateChangeIsRestored_data();
    void initialStateChangeIsRestored();
    void finalToggleIsInverted();
    void taskChangeRestoresRecordedFieldsAsStored();
    void pasteIsTakenBack_data();
    void pasteIsTakenBack();

    void undoAfterViewSwitchAppliesToTheRecordedTask_data();
    void undoAfterViewSwitchAppliesToTheRecordedTask();
};

void TstUndo::emptyLogChangesNothingAndStaysQuiet()
{
    Fixture f;
    // Set without recording, to check that undoing an empty log leaves both the flag and the
    // machine untouched and emits no signal.
    f.project->changed = true;
    const QStringList before = f.describe(f.task);
    QSignalSpy spy(f.project, &Project::signalChanged);
    f.log()->undo();
    QCOMPARE(spy.count(), 0);
    QVERIFY(f.project->changed);
    QCOMPARE(f.describe(f.task), before);
}

void TstUndo::changedFlagIsRestoredFromTheRecord_data()
{
    QTest::addColumn<bool>("wasChanged");
    QTest::newRow("unchanged project") << false;
    QTest::newRow("project with changes") << true;
}

void TstUndo::changedFlagIsRestoredFromTheRecord()
{
    QFETCH(bool, wasChanged);
    Fixture f;
    // Set before the record is taken, so the record stores this value, edited then sets the flag
    // true, and the undo must restore wasChanged.
    f.project->changed = wasChanged;
    f.log()->recordFinalToggle({f.b});
    f.b->finalstate = true;
    f.edited();
    undoOnce(f, wasChanged);
    QVERIFY(!f.b->finalstate);
}

void TstUndo::recordsAreUndoneNewestFirst()
{
    Fixture f;
    const QStringList before = f.describe(f.task);
    // The first record sees changed false. The second is taken after edited has set it true, so
    // the first undo expects true and the second expects false.
    f.log()->recordFinalToggle({f.a});
    f.a->finalstate = true;
    f.edited();
    const QStringList afterFirst = f.describe(f.task);
    f.log()->recordObjectDelete(f.ab);
    markTransitionDeleted(f.a, f.ab);
    f.edited();

    undoOnce(f, true);
    QCOMPARE(f.describe(f.task), afterFirst);
    undoOnce(f, false);
    QCOMPARE(f.describe(f.task), before);
}

void TstUndo::stateAddIsTakenBack_data()
{
    QTest::addColumn<bool>("emptyTask");
    QTest::newRow("second state") << false;
    QTest::newRow("first state of an empty task") << true;
}

void TstUndo::stateAddIsTakenBack()
{
    QFETCH(bool, emptyTask);
    Fixture f;
    Machine* m = f.task;
    if (emptyTask) {
        // A fresh machine with no states, so the state added next becomes its initial state and
        // gets an arrow (checked just below).
        m = f.project->newMachine("empty", "1.0", "me", QString(), 0, 0, QString(), 0, QString(), 0,
                                  QString(), Machine::defaultFont(), Machine::defaultFont(), 4,
                                  true);
    }
    const QStringList before = f.describe(m);
    // With record true the add writes its own record. The undo takes back the state and, in an
    // empty task, its initial-state role and arrow as well.
    GState* c = f.state(m, "C", 2, 500, 300, true);
    f.selection()->selectState(c, true);
    f.edited();
    QCOMPARE(m->initialState == c, emptyTask);

    undoOnce(f);
    QCOMPARE(f.describe(m), before);
    QVERIFY(!m->states.contains(c));
    QVERIFY(!f.selection()->selectedStates().contains(c));
    // The machine still owns it and frees it with itself.
    QVERIFY(m->ownsState(c));
    if (emptyTask) {
        QVERIFY(!m->initialState);
        QVERIFY(!m->initialTransition);
    }
}

void TstUndo::transitionAddIsTakenBack_data()
{
    QTest::addColumn<bool>("withoutStart");
    QTest::newRow("between two states") << false;
    QTest::newRow("without start state") << true;
}

void TstUndo::transitionAddIsTakenBack()
{
    QFETCH(bool, withoutStart);
    Fixture f;
    const QStringList before = f.describe(f.task);
    // Both kinds record on add, so there is no separate record call. The loose transition sits in
    // the placeholder's list instead of a state's list.
    GTransition* t =
        withoutStart ? f.addLoose(f.task, "new", true) : f.add(f.b, f.a, "again", "new", true);
    f.selection()->selectTransition(t, true);
    f.edited();
    QVERIFY(f.describe(f.task) != before);

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QVERIFY(!f.selection()->selectedTransitions().contains(t));
    QVERIFY(f.task->ownsTransition(t));
}

void TstUndo::stateChangeRestoresValuesButKeepsFlags()
{
    Fixture f;
    // Taken before the flags and the selection below are set. Those values are therefore newer
    // than the record, and the undo must leave them as they are.
    f.log()->recordStateChange(f.a, f.a, f.task->initialTransition);
    // Flags that the state edit does not restore: they keep the values they
    // have at the moment of the undo.
    f.a->finalstate = true;
    f.a->high = true;
    f.a->vartrace = true;
    f.selection()->selectState(f.a, true);
    const QStringList before = f.describe(f.task);

    // The properties dialog: new values, a larger circle, ends reattached.
    f.a->name = QStringLiteral("renamed");
    f.a->code = 7;
    f.a->entry_actions = QStringLiteral("other");
    f.a->radius = 60;
    // Reattaching to the larger circle moves the ends of the loop and of a's other transitions.
    // The undo must put them back on the old circle of radius 40.
    f.a->reattachTransitions(f.task, 60);
    // Selected after the record was taken, so the undo brings back the recorded unselected value
    // (checked at the end).
    f.loop->selected = true;
    f.edited();
    QVERIFY(f.describe(f.task) != before);

    undoOnce(f);
    // Name, code, code texts and radius come back; the transitions are back
    // on the old circle with the selected flags they had when recorded, and
    // so is the arrow.
    QCOMPARE(f.describe(f.task), before);
    QVERIFY(f.a->selected);
    QVERIFY(f.a->finalstate && f.a->high && f.a->vartrace);
    QVERIFY(!f.loop->selected);
}

void TstUndo::transitionChangeRestoresButMovesItLast()
{
    Fixture f;
    GState* c = f.state(f.task, "C", 2, 300, 300);
    // Added after ab, so before the edit a->outgoing is {loop, ab, ac} and b->incoming is {ab,
    // cb}. After the undo these become {loop, ac, ab} and {cb, ab}, which is why describe compares
    // unordered here.
    GTransition* ac = f.add(f.a, c, "stop", "ac");
    GTransition* cb = f.add(c, f.b, "go", "cb");
    f.log()->recordTransitionChange(f.ab);
    f.selection()->selectTransition(f.ab, true);
    const QStringList before = f.describe(f.task, false);

    // New event and a new end state.
    delete f.ab->info;
    f.ab->info = condition("other");
    f.b->removeIncoming(f.ab);
    f.ab->end = c;
    c->incoming.append(f.ab);
    f.ab->setEnd(c->xpos, c->ypos - c->radius);
    f.edited();

    undoOnce(f);
    QCOMPARE(f.describe(f.task, false), before);
    QVERIFY(f.ab->selected);
    QCOMPARE(f.ab->info->inputText(), QStringLiteral("go"));
    // The transition stands last in both of its lists now.
    QCOMPARE(f.a->outgoing, QList<GTransition*>({f.loop, ac, f.ab}));
    QCOMPARE(f.b->incoming, QList<GTransition*>({cb, f.ab}));
    QVERIFY(!c->incoming.contains(f.ab));
}

void TstUndo::conditionChangeKeepsTheEdgeInPlace()
{
    Fixture f;
    const QList<GTransition*> outgoing = f.a->outgoing;
    const QList<GTransition*> incoming = f.a->incoming;
    // Not last in either list, so that a move would show.
    QCOMPARE(outgoing.first(), f.loop);
    QCOMPARE(incoming.first(), f.loop);
    f.log()->recordTransitionChange(f.loop);
    delete f.loop->info;
    f.loop->info = condition("other");
    f.edited();

    undoOnce(f);
    QCOMPARE(f.loop->info->inputText(), QStringLiteral("go"));
    // The ends did not change: the edge keeps its place, which the file
    // lists it in.
    QCOMPARE(f.a->outgoing, outgoing);
    QCOMPARE(f.a->incoming, incoming);
}

void TstUndo::boxChangeRestoresSeriesAndFinalFlag()
{
    Fixture f;
    // Switched to the connection machine so that the box edit is recorded while its own view is
    // shown.
    f.project->currentMachine = f.zarn;
    Machine* boxTask = f.project->machineAt(f.zarn->indexOfState(f.node));
    QVERIFY(boxTask);
    // Records the box before its task's board and its final flag change. The undo restores both:
    // an empty board and a non-final box.
    f.log()->recordStateChange(f.node, f.node, f.zarn->initialTransition);
    // The box's edit binds its task to a series and flags the box.
    boxTask->board = QStringLiteral("F4");
    f.node->finalstate = true;
    f.edited();

    undoOnce(f);
    QVERIFY(boxTask->board.isEmpty());
    QVERIFY(!f.node->finalstate);
}

void TstUndo::newBoxTakesItsTaskAlong()
{
    Fixture f;
    f.project->currentMachine = f.zarn;
    const QList<Machine*> tasks = f.project->machines;
    // A box alone (its task is not appended) leaves the task list alone.
    f.state(f.zarn, "lonely", 0, 300, 100, true);
    undoOnce(f);
    QCOMPARE(f.project->machines, tasks);

    // A box with its task: both go, and the current machine is the
    // connection machine again.
    f.state(f.zarn, "box", 0, 300, 100, true);
    // Created after the box's record and made current by newMachine (checked just below). The one
    // undo removes it along with the box and switches back to the connection machine. That leaves
    // only node alive in it.
    Machine* added = f.project->newMachine("COMPONET", "1.0", QString(), QString(), 0, 0, QString(),
                                           0, QString(), 0, QString(), Machine::defaultFont(),
                                           Machine::defaultFont(), 4, true);
    QCOMPARE(f.project->currentMachine, added);
    undoOnce(f);
    QCOMPARE(f.project->machines, tasks);
    QCOMPARE(f.project->currentMachine, f.zarn);
    QCOMPARE(f.zarn->liveStateCount(), 1);
}

void TstUndo::straightenRestoresTheCurvesKeepingSelection()
{
    Fixture f;
    // Bends both curves before the record, so the record keeps curved control points for the undo
    // to restore.
    f.ab->moveControl1(0, 30);
    f.ba->moveControl2(10, -40);
    f.log()->recordStraighten({f.ab, f.ba});
    // Selected after the record was taken, and still selected after the undo. The straighten undo
    // leaves selection flags alone.
    f.ab->selected = true;
    const QStringList before = f.describe(f.task);

    f.ab->straighten();
    f.ba->straighten();
    f.edited();
    QVERIFY(f.describe(f.task) != before);

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QVERIFY(!f.ab->straight);
    QVERIFY(f.ab->selected);
}

void TstUndo::moveGoesBackAndLeavesNothingSelected()
{
    Fixture f;
    GTransition* loose = f.addLoose(f.task, "loose");
    const QStringList before = f.describe(f.task);
    f.selection()->selectState(f.a, true);
    f.selection()->selectTransition(loose, true);
    // Here the move is made first and only its offsets are recorded afterwards, as the move
    // command does.
    f.selection()->move(15, -25, nullptr, f.task);
    f.log()->recordMove(15, -25);
    // Selected before the undo, unselected after it.
    f.selection()->selectState(f.b, true);
    f.edited();
    QVERIFY(f.describe(f.task) != before);

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QVERIFY(f.selection()->selectedStates().isEmpty());
    QVERIFY(f.selection()->selectedTransitions().isEmpty());
}

void TstUndo::selectionDeleteComesBackUnselected_data()
{
    QTest::addColumn<bool>("twice");
    QTest::newRow("initial state and a transition") << false;
    QTest::newRow("state listed twice in the selection") << true;
}

void TstUndo::selectionDeleteComesBackUnselected()
{
    QFETCH(bool, twice);
    Fixture f;
    GState* c = f.state(f.task, "C", 2, 300, 300);
    GTransition* bc = f.add(f.b, c, "go", "bc");
    const QStringList before = f.describe(f.task);
    GITransition* arrow = f.task->initialTransition;

    f.selection()->selectState(f.a, true);
    // A second select of the same state checks that deleting, and undoing that delete, cope with a
    // state listed twice: each transition must come back once in each list.
    if (twice)
        f.selection()->selectState(f.a, true);
    f.selection()->selectTransition(bc, true);
    f.deleteSelection();
    // Deleting a also flags every transition it touches (loop, ab and ba), and takes away the
    // task's initial state.
    QVERIFY(f.a->deleted && f.loop->deleted && f.ab->deleted && f.ba->deleted && bc->deleted);
    QVERIFY(!f.task->initialState);

    undoOnce(f);
    // Everything is back, unselected, each transition once in each list; the
    // arrow is the copy the record kept.
    QCOMPARE(f.describe(f.task), before);
    // The arrow is a different object from the one before the delete, yet describe matches, so the
    // copy carries the same coordinates and end.
    QVERIFY(f.task->initialTransition && f.task->initialTransition != arrow);
    QCOMPARE(f.task->initialState, f.a);
}

void TstUndo::selectionDeleteKeepsEarlierDeletedTransitionsDeleted()
{
    Fixture f;
    const QStringList before = f.describe(f.task);
    // ab is deleted on its own first, so when a is deleted later, the record of that second delete
    // sees ab already flagged.
    f.selection()->selectTransition(f.ab, true);
    f.deleteSelection();
    const QStringList afterFirst = f.describe(f.task);

    f.selection()->selectState(f.a, true);
    f.deleteSelection();

    // True, because the second delete was recorded after the first one's edited had set the flag.
    undoOnce(f, true);
    // The transition deleted earlier does not come back with its state.
    QVERIFY(f.ab->deleted);
    QVERIFY(!f.a->deleted && !f.loop->deleted && !f.ba->deleted);
    QCOMPARE(f.describe(f.task), afterFirst);

    undoOnce(f);
    QVERIFY(!f.ab->deleted);
    QCOMPARE(f.describe(f.task), before);
}

void TstUndo::stateDeleteLeavesTransitionsFlagged()
{
    Fixture f;
    f.log()->recordStateDelete(f.a);
    f.task->deleteState(f.a);
    // A transition of the state that was handed to the placeholder.
    f.task->phantomState->outgoing.append(f.ab);
    f.edited();

    undoOnce(f);
    QVERIFY(!f.a->deleted);
    QCOMPARE(f.task->initialState, f.a);
    QVERIFY(f.task->initialTransition);
    QCOMPARE(f.a->outgoing, QList<GTransition*>({f.loop, f.ab}));
    QCOMPARE(f.a->incoming, QList<GTransition*>({f.loop, f.ba}));
    QVERIFY(f.task->phantomState->outgoing.isEmpty());
    // Unlike the undo of a selection delete, the transitions stay flagged.
    QVERIFY(f.loop->deleted && f.ab->deleted && f.ba->deleted);
}

void TstUndo::objectDeleteClearsTheFlag()
{
    Fixture f;
    const QStringList before = f.describe(f.task);
    f.log()->recordObjectDelete(f.ab);
    markTransitionDeleted(f.a, f.ab);
    f.edited();

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
}

void TstUndo::initialArrowMoveIsRestored()
{
    Fixture f;
    GITransition* arrow = f.task->initialTransition;
    const QStringList before = f.describe(f.task);
    f.log()->recordInitialMove(arrow);
    // Both the arrow's position and its dragged flag change after the record. The undo restores
    // the position through the same arrow object and clears dragged.
    arrow->move(-20, 30);
    arrow->dragged = true;
    f.edited();

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QCOMPARE(f.task->initialTransition, arrow);
    QVERIFY(!arrow->dragged);
}

void TstUndo::initialStateChangeIsRestored_data()
{
    QTest::addColumn<bool>("hadArrow");
    QTest::newRow("another state made initial") << true;
    QTest::newRow("first initial state of the task") << false;
}

void TstUndo::initialStateChangeIsRestored()
{
    QFETCH(bool, hadArrow);
    Fixture f;
    // Removes the arrow and the initial state, so the record is taken with a null arrow and the
    // undo must return the task to having none.
    if (!hadArrow) {
        delete f.task->initialTransition;
        f.task->initialTransition = nullptr;
        f.task->initialState = nullptr;
    }
    GITransition* arrow = f.task->initialTransition;
    const QStringList before = f.describe(f.task);

    // The set-initial command.
    f.log()->recordInitialStateChange(arrow);
    if (arrow) {
        arrow->end = f.b;
        // The arrow is made to end on the left side of b's circle and start 60 further left, level
        // with b's centre.
        arrow->endx = f.b->xpos - f.b->radius;
        arrow->endy = f.b->ypos;
        arrow->xpos = arrow->endx - 60;
        arrow->ypos = arrow->endy;
    } else {
        // With no arrow before, the set-initial command makes a new one from the placeholder to b.
        // After the undo initialTransition must be null again.
        f.task->initialTransition = new GITransition(f.task->phantomState, f.b);
    }
    f.task->initialState = f.b;
    f.edited();

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QCOMPARE(f.task->initialTransition, arrow);
}

void TstUndo::finalToggleIsInverted()
{
    Fixture f;
    // The flags start out different, a false and b true, so the inverting undo must flip each one
    // back on its own: a to false and b to true.
    f.b->finalstate = true;
    const QStringList before = f.describe(f.task);
    f.log()->recordFinalToggle({f.a, f.b});
    f.a->finalstate = !f.a->finalstate;
    f.b->finalstate = !f.b->finalstate;
    f.edited();

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
}

void TstUndo::taskChangeRestoresRecordedFieldsAsStored()
{
    Fixture f;
    // A name list shorter than its count comes back as it was, not padded.
    f.task->inputNames = QStringList{"go"};
    f.task->setMooreOutputNames(1, "act");
    f.task->nummooreout = 1;
    const QStringList before = f.describe(f.task);
    const QString description = f.task->description;

    f.log()->recordMachineChange(f.task);
    f.task->name = QStringLiteral("other");
    f.task->type = 2;
    f.task->version = QStringLiteral("2.0");
    f.task->author = QStringLiteral("someone");
    f.task->description = QStringLiteral("changed");
    f.task->setNumInputs(3);
    f.task->setInputNames(3, "a,b,c");
    f.task->setNumOutputs(2);
    f.task->setOutputNames(2, "q[1..0]");
    f.task->setNumMooreOutputs(0);
    f.task->setMooreOutputNames(0, QString());
    f.task->stateFont = QFont(QStringLiteral("Courier"), 20);
    f.task->transFont = QFont(QStringLiteral("Courier"), 12);
    f.task->arrowtype = 1;
    f.task->draw_it = false;
    f.edited();
    // The connection view is shown when the undo comes.
    f.project->currentMachine = f.zarn;
    const QStringList zarnBefore = f.describe(f.zarn);

    undoOnce(f);
    QCOMPARE(f.describe(f.task), before);
    QCOMPARE(f.task->inputNames, QStringList{"go"});
    QCOMPARE(f.describe(f.zarn), zarnBefore);
    // The settings dialog edits the description, so it comes back too; the
    // version and the author are not recorded and stay.
    QCOMPARE(f.task->description, description);
    QCOMPARE(f.task->version, QStringLiteral("2.0"));
    QCOMPARE(f.task->author, QStringLiteral("someone"));
}

void TstUndo::pasteIsTakenBack_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("states and transitions into a task") << 0;
    QTest::newRow("into an empty task") << 1;
    // Row 2 pastes no objects and only raises the input count, so the undo has nothing to take off
    // the canvas.
    QTest::newRow("only a larger input count") << 2;
}

void TstUndo::pasteIsTakenBack()
{
    QFETCH(int, kind);
    Fixture f;
    Machine* m = f.task;
    if (kind == 1) {
        m = f.project->newMachine("empty", "1.0", "me", QString(), 0, 0, QString(), 2, "go,stop", 0,
                                  QString(), Machine::defaultFont(), Machine::defaultFont(), 4,
                                  true);
    }
    const QStringList before = f.describe(m);
    GState* initialBefore = m->initialState;
    GITransition* arrowBefore = m->initialTransition;

    // What the reader does while it pastes, without recording.
    QList<GState*> states;
    QList<GTransition*> transitions;
    if (kind != 2) {
        // Built with new and added with recording off, as the reader does, so that recordPaste
        // below writes the only record. Both new states are selected, as a paste leaves them.
        auto* p = new GState(m, "P", QString(), 5, nullptr, 400, 400, 40, QPen(), false, {}, {});
        auto* q = new GState(m, "Q", QString(), 6, nullptr, 500, 400, 40, QPen(), false, {}, {});
        f.labels.insert(p, "P");
        f.labels.insert(q, "Q");
        m->addState(p, false);
        m->addState(q, false);
        f.selection()->selectState(p, true);
        f.selection()->selectState(q, true);
        states << p << q;
        transitions << f.add(p, q, "go", "pq");
        if (kind == 0)
            transitions << f.add(f.a, p, "stop", "ap");
    }
    // Raised in every row. The undo must bring the count back, since describe prints numin.
    m->setNumInputs(3);
    f.log()->recordPaste(states, transitions, initialBefore, m->initialState, arrowBefore,
                         m->initialTransition, 0, 2, 0);
    f.edited();
    QVERIFY(f.describe(m) != before);

    undoOnce(f);
    QCOMPARE(f.describe(m), before);
    QCOMPARE(m->initialTransition, arrowBefore);
    for (GState* s : std::as_const(states)) {
        QVERIFY(m->ownsState(s));
        QVERIFY(!f.selection()->selectedStates().contains(s));
    }
    for (GTransition* t : std::as_const(transitions))
        QVERIFY(m->ownsTransition(t));
    // Canvas reset and window refresh only when something was taken back.
    const int expected = kind == 2 ? 0 : 1;
    QCOMPARE(f.window.resets, expected);
    QCOMPARE(f.window.updates, expected);
}

void TstUndo::undoAfterViewSwitchAppliesToTheRecordedTask_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("state added") << int(StateAdded);
    QTest::newRow("moved") << int(Moved);
    QTest::newRow("selection deleted") << int(SelectionDeleted);
    QTest::newRow("initial arrow moved") << int(InitialArrowMoved);
    QTest::newRow("initial state changed") << int(InitialStateChanged);
    QTest::newRow("pasted") << int(Pasted);
}

void TstUndo::undoAfterViewSwitchAppliesToTheRecordedTask()
{
    QFETCH(int, kind);
    Fixture f;
    const QStringList before = f.describe(f.task);
    switch (kind) {
    case StateAdded:
        // All states deleted: the new one becomes initial with a new arrow.
        f.task->deleteState(f.a);
        f.task->deleteState(f.b);
        break;
    default:
        break;
    }
    const QStringList start = f.describe(f.task);

    switch (kind) {
    case StateAdded:
        f.state(f.task, "C", 2, 500, 300, true);
        QVERIFY(f.task->initialTransition);
        break;
    case Moved:
        f.selection()->selectState(f.a, true);
        f.selection()->move(10, 10, nullptr, f.task);
        f.log()->recordMove(10, 10);
        break;
    case SelectionDeleted:
        f.selection()->selectState(f.a, true);
        f.deleteSelection();
        break;
    case InitialArrowMoved:
        f.log()->recordInitialMove(f.task->initialTransition);
        f.task->initialTransition->move(5, 5);
        break;
    case InitialStateChanged:
        f.log()->recordInitialStateChange(f.task->initialTransition);
        f.task->initialState = f.b;
        f.task->initialTransition->end = f.b;
        break;
    case Pasted: {
        // A paste of one state with no transitions, where the initial state and arrow are the same
        // before and after.
        auto* p =
            new GState(f.task, "P", QString(), 5, nullptr, 400, 400, 40, QPen(), false, {}, {});
        f.labels.insert(p, "P");
        f.task->addState(p, false);
        f.log()->recordPaste({p}, {}, f.a, f.a, f.task->initialTransition,
                             f.task->initialTransition, 0, 2, 0);
        break;
    }
    }
    f.edited();

    // Back to the connection view, which keeps the log.
    f.selection()->deselectAll(f.task);
    f.project->currentMachine = f.zarn;
    f.selection()->selectState(f.node, true);
    const QStringList zarnBefore = f.describe(f.zarn);

    undoOnce(f);
    // For kinds other than StateAdded nothing was changed before start, so start and before are
    // the same text.
    QCOMPARE(f.describe(f.task), start);
    if (kind != StateAdded)
        QCOMPARE(f.describe(f.task), before);
    // The shown machine and its selection are not touched, apart from the
    // canvas reset after a paste.
    if (kind != Pasted) {
        QCOMPARE(f.describe(f.zarn), zarnBefore);
        QCOMPARE(f.selection()->selectedStates(), QList<GState*>{f.node});
    }
    QVERIFY(f.zarn->initialState == f.node);
}

// Creates the application QtTest needs and runs every private slot of TstUndo, each _data row
// included.
QTEST_MAIN(TstUndo)
#include "tst_undo.moc"
