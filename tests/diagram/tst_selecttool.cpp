/*
 * Drives SelectTool the way the canvas does, through press, startDrag, one drag and release, on a
 * fixture with states A, B and C and their transitions. The tests cover selection by click,
 * Shift-click and rubber band; group and single moves; reattaching ends of transitions and
 * connections; control points; and the initial arrow. Further tests cover the canvas-size signal
 * and gestures over deleted or empty objects. Each checks the names listed by the shared
 * Selection, the number of undo records, the project's changed flag, and that undo gives back the
 * model's text form unchanged.
 */
#include "canvasfixture.h"
#include "diagram/grid.h"
#include "diagram/selecttool.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>

namespace {

// A left-button gesture as the canvas hands it to the tool: the press, the
// first move where the press was, one later move and the release.
struct Gestures
{
    // grid is declared before tool, so it exists when the tool takes its address. sel is the same
    // Selection the window holds.
    explicit Gestures(CanvasFixture& fixture)
        : f(fixture), grid(nullptr), tool(fixture.window.selection, &grid),
          sel(fixture.window.selection)
    {
    }

    // Read on each call, so a test that switches the shown machine (showConnections) is followed.
    Machine* shown() const { return f.project->currentMachine; }
    // A full drag: the release passes dragging as true, and the zoom goes to every step that takes
    // a position.
    void drag(const QPoint& from, const QPoint& to, bool shift = false, double zoom = 1.0)
    {
        tool.press(shown(), from, zoom, shift);
        tool.startDrag(shown());
        tool.drag(shown(), to, zoom);
        release(to, shift, true, zoom);
    }
    // The release passes dragging as false, so the tool treats the gesture as a click at zoom 1.
    void click(const QPoint& at, bool shift = false)
    {
        tool.press(shown(), at, 1.0, shift);
        release(at, shift, false, 1.0);
    }
    void release(const QPoint& at, bool shift, bool dragging, double zoom)
    {
        // The last argument is true only when the shown machine is the fixture's zarn.
        tool.release(f.project, shown(), at, zoom, shift, dragging, shown() == f.zarn);
    }
    // Names are joined in the order selectedStates gives them, e.g. "A,B", or "" when nothing is
    // selected.
    QString listed() const
    {
        QStringList names;
        for (const GState* s : sel->selectedStates())
            names << s->name;
        return names.join(',');
    }

    CanvasFixture& f;
    Grid grid;
    SelectTool tool;
    Selection* sel;
};

QPointF centre(const GState* s)
{
    return QPointF(s->xpos, s->ypos);
}

// Euclidean distance between two points.
double distance(const QPointF& p, const QPointF& q)
{
    return std::hypot(p.x() - q.x(), p.y() - q.y());
}

} // namespace

class TstSelectTool : public QObject
{
    Q_OBJECT

private slots:
    void clickAndShiftClick();
    void rubberBand();
    void groupMoveAndSingleMove();
    void singleStateLandsOnTheGrid();
    void escapeEndsTheBand();
    void reattach_data();
    void reattach();
    void selfLoopFromAStraightEdge();
    void controlPoints_data();
    void controlPoints();
    void initialArrowEnds_data();
    void initialArrowEnds();
    void canvasSizeInModelUnits();
    void dragOutMovesNothing();
    void deletedObjectsStaySafe();
};

void TstSelectTool::clickAndShiftClick()
{
    CanvasFixture f;
    Gestures g(f);
    g.click(CanvasFixture::at(100, 100));
    QCOMPARE(g.listed(), QString("A"));
    // One selected state alone makes no group; two selected with Shift do.
    QVERIFY(!g.tool.group());
    g.click(CanvasFixture::at(300, 100), true);
    QCOMPARE(g.listed(), QString("A,B"));
    QVERIFY(g.tool.group());
    g.click(CanvasFixture::at(100, 100), true);
    QCOMPARE(g.listed(), QString("B"));
    QVERIFY(!f.a->selected);
    // A click on empty canvas clears the selection.
    g.click(CanvasFixture::at(700, 700));
    QCOMPARE(g.listed(), QString());
    QVERIFY(!g.tool.group());
    // Selecting is not an edit: it adds no undo record and leaves the project unchanged.
    QCOMPARE(f.records(), 0);
    QVERIFY(!f.project->changed);
}

void TstSelectTool::rubberBand()
{
    CanvasFixture f;
    Gestures g(f);
    QSignalSpy updates(g.sel, &Selection::updateAll);
    // The band from (50, 50) to (350, 150) covers A at (100, 100) and B at (300, 100). It also
    // selects the transition between them.
    g.drag(QPoint(50, 50), QPoint(350, 150));
    QCOMPARE(g.listed(), QString("A,B"));
    QVERIFY(g.tool.group());
    QVERIFY(g.sel->selectedTransitions().contains(f.ab));
    QVERIFY(!g.tool.rubberBand());

    // With Shift the band inverts what it covers and keeps the rest.
    g.drag(QPoint(250, 50), QPoint(350, 350), true);
    // The second band covers B and C: B was selected and is dropped, C is added, and A outside the
    // band is kept.
    QCOMPARE(g.listed(), QString("A,C"));
    QVERIFY(!f.b->selected);

    // Over nothing it clears, still telling the window.
    updates.clear();
    g.drag(QPoint(700, 700), QPoint(800, 800));
    QCOMPARE(g.listed(), QString());
    // Clearing the selection still emits updateAll exactly once.
    QCOMPARE(updates.size(), 1);
    QVERIFY(!g.tool.group());
    QCOMPARE(f.records(), 0);
    QVERIFY(!f.project->changed);
}

void TstSelectTool::groupMoveAndSingleMove()
{
    CanvasFixture f;
    Gestures g(f);
    QSignalSpy changes(f.project, &Project::signalChanged);
    g.drag(QPoint(50, 50), QPoint(350, 150));
    QCOMPARE(g.listed(), QString("A,B"));
    const QString before = f.text();

    // The band made a group: dragging one of its states moves all.
    g.drag(QPoint(100, 100), QPoint(150, 120));
    // Dragging A by (50, 20) moves A from (100, 100) to (150, 120) and B from (300, 100) to (350,
    // 120).
    QCOMPARE(centre(f.a), QPointF(150, 120));
    QCOMPARE(centre(f.b), QPointF(350, 120));
    // The whole group move is a single Moved record and a single signalChanged.
    QCOMPARE(f.records(), 1);
    QCOMPARE(f.lastRecordType(), int(Moved));
    QVERIFY(f.project->changed);
    QCOMPARE(changes.size(), 1);
    QVERIFY(f.window.groupMove);
    f.project->undoLog->undo();
    QCOMPARE(f.text(), before);

    // A plain click ends the group; a drag from a state then takes it
    // alone.
    g.drag(QPoint(50, 50), QPoint(350, 150));
    // A click on B without Shift ends the group, so the next drag from A moves A only.
    g.click(CanvasFixture::at(300, 100));
    QVERIFY(!g.tool.group());
    g.drag(QPoint(100, 100), QPoint(150, 120));
    QCOMPARE(g.listed(), QString("A"));
    QCOMPARE(centre(f.a), QPointF(150, 120));
    QCOMPARE(centre(f.b), QPointF(300, 100));
}

void TstSelectTool::singleStateLandsOnTheGrid()
{
    CanvasFixture f;
    GState* d = CanvasFixture::state(f.task, "D", 13, 27);
    Gestures g(f);
    g.drag(QPoint(13, 27), QPoint(13, 29));
    // The drag by (0, 2) would leave D at (13, 29), but it lands on the grid at (10, 32).
    QCOMPARE(centre(d), QPointF(10, 32));
    QCOMPARE(f.records(), 1);
    f.project->undoLog->undo();
    // Undo gives back the exact position from before the move, not a grid point.
    QCOMPARE(centre(d), QPointF(13, 27));
}

void TstSelectTool::escapeEndsTheBand()
{
    CanvasFixture f;
    Gestures g(f);
    g.drag(QPoint(50, 50), QPoint(350, 150));
    // Kept to check afterwards that escaping the band deleted none of the three states.
    const Machine* m = g.shown();
    g.tool.press(g.shown(), QPoint(700, 50), 1.0, false);
    g.tool.startDrag(g.shown());
    g.tool.drag(g.shown(), QPoint(800, 400), 1.0);
    QCOMPARE(g.tool.dragKind(), SelectTool::Drag::RubberBand);
    g.tool.escape(true);
    QVERIFY(!g.tool.rubberBand());
    // The canvas cleared dragging: the release is a click.
    g.release(QPoint(800, 400), false, false, 1.0);
    QVERIFY(!g.tool.group());
    QCOMPARE(m->states.size(), 3);

    // C is picked up alone and moved by (50, 0).
    g.drag(QPoint(300, 300), QPoint(350, 300));
    QCOMPARE(centre(f.c), QPointF(350, 300));
    QCOMPARE(g.listed(), QString("C"));
}

// Dragging an end of a transition or connection onto a state or box, or off
// every state: the refusal text (none when accepted or dropped silently) and
// whether the model took the change.
void TstSelectTool::reattach_data()
{
    // Handle 1 is the start of the edge and handle 4 its end. An empty onto drops the end at (700,
    // 700), off every state.
    QTest::addColumn<bool>("connections");
    QTest::addColumn<QString>("edge");
    QTest::addColumn<int>("handle");
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<bool>("accepted");

    // A already has the event that B->C starts with, so the start is refused with eventTakenText.
    QTest::newRow("start onto a state with that event")
        << false << "B->C" << 1 << "A" << SelectTool::eventTakenText() << false;
    QTest::newRow("start onto a state without it")
        << false << "A->B" << 1 << "C" << QString() << true;
    // Ends dropped on no state are put back silently: no message and no change.
    QTest::newRow("start onto nothing") << false << "B->C" << 1 << "" << QString() << false;
    QTest::newRow("end onto any state") << false << "B->C" << 4 << "A" << QString() << true;
    QTest::newRow("end onto nothing") << false << "B->C" << 4 << "" << QString() << false;
    // X already has a connection like Z->Y would become, so it is refused.
    QTest::newRow("connection start onto a duplicate")
        << true << "Z->Y" << 1 << "X" << SelectTool::connectionTakenText() << false;
    QTest::newRow("connection start onto a task without the signal")
        << true << "X->Y" << 1 << "Y" << SelectTool::noSignalText() << false;
    QTest::newRow("connection end onto a task without the slot")
        << true << "X->Y" << 4 << "X" << SelectTool::noSlotText() << false;
    QTest::newRow("connection end onto a task with the slot")
        << true << "X->Y" << 4 << "Z" << QString() << true;
    QTest::newRow("connection end onto nothing") << true << "Z->Y" << 4 << "" << QString() << false;
}

// The edge is picked by name from the fixture, selected, and its start or end handle is dragged
// onto the named state or into empty canvas.
void TstSelectTool::reattach()
{
    QFETCH(bool, connections);
    QFETCH(QString, edge);
    QFETCH(int, handle);
    QFETCH(QString, onto);
    QFETCH(QString, refusal);
    QFETCH(bool, accepted);

    CanvasFixture f;
    if (connections)
        f.showConnections();
    Gestures g(f);
    Machine* m = g.shown();
    const QMap<QString, GTransition*> edges{
        {"A->B", f.ab}, {"B->C", f.bc}, {"X->Y", f.xy}, {"Z->Y", f.zy}};
    GTransition* t = edges.value(edge);
    g.sel->selectTransition(t, true);
    const QPoint from =
        handle == 1 ? CanvasFixture::at(t->xpos, t->ypos) : CanvasFixture::at(t->endx, t->endy);
    const GState* target = m->stateByName(onto);
    // Off the target's centre, so that the end has a direction to it.
    const QPoint to =
        target ? CanvasFixture::at(target->xpos + 10, target->ypos + 5) : QPoint(700, 700);
    GState* oldStart = t->startState();
    GState* oldEnd = t->endState();
    const QString before = f.text();
    QSignalSpy messages(&g.tool, &SelectTool::message);
    QSignalSpy changes(f.project, &Project::signalChanged);

    g.drag(from, to);

    // A refusal is one message signal with the text as the first argument and 3000 as the second.
    QCOMPARE(messages.size(), refusal.isEmpty() ? 0 : 1);
    if (!refusal.isEmpty()) {
        QCOMPARE(messages.first().at(0).toString(), refusal);
        QCOMPARE(messages.first().at(1).toInt(), 3000);
    }
    // In every case the drag state and edit copy are gone after the release.
    QVERIFY(!t->dragged);
    QCOMPARE(g.tool.editCopy(), nullptr);
    QCOMPARE(f.records(), accepted ? 1 : 0);
    QCOMPARE(f.project->changed, accepted);
    QCOMPARE(changes.size(), accepted ? 1 : 0);
    // A refused or dropped end leaves the model's text exactly as before, with no record and no
    // change signal.
    if (!accepted) {
        QCOMPARE(f.text(), before);
        return;
    }
    QCOMPARE(f.lastRecordType(), int(TransitionChanged));
    // The moved end now points at the target, which lists the transition among its outgoing
    // (start) or incoming (end) edges; the old state no longer does.
    GState* moved = handle == 1 ? t->startState() : t->endState();
    QCOMPARE(moved, target);
    QVERIFY(handle == 1 ? target->outgoing.contains(t) : target->incoming.contains(t));
    QVERIFY(handle == 1 ? !oldStart->outgoing.contains(t) : !oldEnd->incoming.contains(t));

    // Undo puts both ends back, and each old state lists the transition exactly once.
    f.project->undoLog->undo();
    QCOMPARE(f.text(), before);
    QCOMPARE(t->startState(), oldStart);
    QCOMPARE(t->endState(), oldEnd);
    QCOMPARE(oldStart->outgoing.count(t), 1);
    QCOMPARE(oldEnd->incoming.count(t), 1);
    // The target keeps the transition only as far as it was an old end. For "end onto any state",
    // A is neither B nor C, so both sides are 0.
    QCOMPARE(target->outgoing.count(t) + target->incoming.count(t),
             int(target == oldStart) + int(target == oldEnd));
}

void TstSelectTool::selfLoopFromAStraightEdge()
{
    CanvasFixture f;
    Gestures g(f);
    g.sel->selectTransition(f.ab, true);
    QVERIFY(f.ab->straight);
    // (140, 100) is on A's circle on the side toward B, where the straight edge's start handle
    // lies.
    g.tool.press(g.shown(), QPoint(140, 100), 1.0, false);
    g.tool.startDrag(g.shown());
    g.tool.drag(g.shown(), QPoint(290, 70), 1.0);
    // Moving the start near B shows the self-loop preview before any release.
    QVERIFY(g.tool.selfLoopPreview());
    QVERIFY(f.ab->dragged);
    g.release(QPoint(290, 70), false, true, 1.0);

    QCOMPARE(f.ab->startState(), f.b);
    QCOMPARE(f.ab->endState(), f.b);
    QVERIFY(!f.a->outgoing.contains(f.ab));
    QVERIFY(f.b->outgoing.contains(f.ab));
    // Both ends on B's circle, the control points well outside it.
    QVERIFY(std::fabs(distance(QPointF(f.ab->xpos, f.ab->ypos), centre(f.b)) - 40) < 1e-6);
    QVERIFY(std::fabs(distance(QPointF(f.ab->endx, f.ab->endy), centre(f.b)) - 40) < 1e-6);
    QVERIFY(distance(QPointF(f.ab->c1x, f.ab->c1y), centre(f.b)) > 100);
    QVERIFY(distance(QPointF(f.ab->c2x, f.ab->c2y), centre(f.b)) > 100);
    // Turning the edge into a loop is a single record.
    QCOMPARE(f.records(), 1);
    // A loop is stored as a loop: its end dragged along the circle keeps
    // both control points out there instead of laying them on the chord.
    QVERIFY(!f.ab->straight);
    // c1 is kept to show that moving the loop's end leaves the first control point alone.
    const QPointF c1(f.ab->c1x, f.ab->c1y);
    g.sel->deselectAll(g.shown());
    g.sel->selectTransition(f.ab, true);
    // The drag moves the end from where it lies on B's circle to (300, 135).
    g.drag(QPoint(int(f.ab->endx), int(f.ab->endy)), QPoint(300, 135));
    QCOMPARE(f.ab->startState(), f.b);
    QCOMPARE(f.ab->endState(), f.b);
    QCOMPARE(QPointF(f.ab->c1x, f.ab->c1y), c1);
    // A chord's thirds would lie inside the circle.
    QVERIFY(distance(QPointF(f.ab->c2x, f.ab->c2y), centre(f.b)) > 60);
    // The end move adds the second record.
    QCOMPARE(f.records(), 2);
}

void TstSelectTool::controlPoints_data()
{
    QTest::addColumn<int>("handle");
    // Handle 2 is the first control point and handle 3 the second.
    QTest::newRow("first") << 2;
    QTest::newRow("second") << 3;
}

void TstSelectTool::controlPoints()
{
    QFETCH(int, handle);
    CanvasFixture f;
    Gestures g(f);
    g.sel->selectTransition(f.ab, true);
    const QPointF c1(f.ab->c1x, f.ab->c1y);
    const QPointF c2(f.ab->c2x, f.ab->c2y);
    const QPointF grabbed = handle == 2 ? c1 : c2;
    const QString before = f.text();
    // Released on a state: control points take no state.
    g.drag(CanvasFixture::at(grabbed.x(), grabbed.y()),
           CanvasFixture::at(grabbed.x(), grabbed.y() - 50));
    // Only the grabbed control point moves, 50 up; the other stays where it was.
    QCOMPARE(QPointF(f.ab->c1x, f.ab->c1y), handle == 2 ? c1 - QPointF(0, 50) : c1);
    QCOMPARE(QPointF(f.ab->c2x, f.ab->c2y), handle == 3 ? c2 - QPointF(0, 50) : c2);
    // Moving a control point is one TransitionChanged record.
    QCOMPARE(f.records(), 1);
    QCOMPARE(f.lastRecordType(), int(TransitionChanged));
    f.project->undoLog->undo();
    QCOMPARE(f.text(), before);
}

void TstSelectTool::initialArrowEnds_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // The start goes where it is dropped; the end stays on A's circle.
    QTest::newRow("start") << QPoint(0, 100) << QPoint(20, 200) << QPointF(20, 200)
                           << QPointF(60, 100);
    // The end dropped at (100, 300) goes to (100, 140), the point of A's circle straight toward
    // the drop; the start stays at (0, 100).
    QTest::newRow("end") << QPoint(60, 100) << QPoint(100, 300) << QPointF(0, 100)
                         << QPointF(100, 140);
}

void TstSelectTool::initialArrowEnds()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    CanvasFixture f;
    Gestures g(f);
    GITransition* arrow = f.task->initialTransition;
    // The arrow needs no selection before its ends can be dragged.
    QVERIFY(!arrow->selected);
    const QString before = f.text();
    g.drag(from, to);
    QVERIFY(std::fabs(arrow->xpos - start.x()) < 1e-6 && std::fabs(arrow->ypos - start.y()) < 1e-6);
    QVERIFY(std::fabs(arrow->endx - end.x()) < 1e-6 && std::fabs(arrow->endy - end.y()) < 1e-6);
    QVERIFY(!arrow->dragged);
    QCOMPARE(f.records(), 1);
    QCOMPARE(f.lastRecordType(), int(InitialArrowMoved));
    QVERIFY(f.project->changed);
    f.project->undoLog->undo();
    QCOMPARE(f.text(), before);
    // After undo the start is back at (0, 100) whichever end was moved.
    QCOMPARE(QPointF(arrow->xpos, arrow->ypos), QPointF(0, 100));
}

void TstSelectTool::canvasSizeInModelUnits()
{
    CanvasFixture f;
    Gestures g(f);
    QSignalSpy sizes(&g.tool, &SelectTool::updateCanvasSize);
    // A group move asks for its frame's far corner, an edge edit for the
    // release point, both in model units.
    g.drag(QPoint(200, 200), QPoint(300, 200), false, 2.0);
    // At zoom 2 the press at (200, 200) is on A at (100, 100), and the move of 100 pixels is 50
    // model units, leaving A at (150, 100).
    QCOMPARE(g.listed(), QString("A"));
    QCOMPARE(centre(f.a), QPointF(150, 100));
    QCOMPARE(sizes.size(), 1);
    // 190 and 140 are the far corner of A's circle at its new centre, (150 + 40, 100 + 40), with
    // 100 more added on each axis.
    QCOMPARE(sizes.at(0).at(0).toInt(), 190 + 100);
    QCOMPARE(sizes.at(0).at(1).toInt(), 140 + 100);
    // The zoom goes with the size so the canvas can convert it back to pixels.
    QCOMPARE(sizes.at(0).at(2).toDouble(), 2.0);

    g.sel->deselectAll(g.shown());
    g.sel->selectTransition(f.bc, true);
    // At zoom 2 the release at (1000, 900) is (500, 450) in model units. The reported size is 100
    // beyond that on each axis.
    g.drag(QPoint(600, 360), QPoint(1000, 900), false, 2.0);
    QCOMPARE(sizes.size(), 2);
    QCOMPARE(sizes.at(1).at(0).toInt(), 600);
    QCOMPARE(sizes.at(1).at(1).toInt(), 550);
}

void TstSelectTool::dragOutMovesNothing()
{
    CanvasFixture f;
    Gestures g(f);
    g.drag(QPoint(50, 50), QPoint(350, 150));
    const QString before = f.text();
    g.tool.press(g.shown(), QPoint(100, 100), 1.0, false);
    g.tool.startDrag(g.shown());
    // A press inside the group's frame starts a frame drag, not a band.
    QCOMPARE(g.tool.dragKind(), SelectTool::Drag::Frame);
    g.tool.leaveWindow();
    // After leaveWindow, the release outside the canvas moves nothing and records nothing.
    g.release(QPoint(-50, 100), false, true, 1.0);
    QCOMPARE(f.text(), before);
    QCOMPARE(f.records(), 0);
    QVERIFY(!f.project->changed);
}

void TstSelectTool::deletedObjectsStaySafe()
{
    CanvasFixture f;
    Gestures g(f);
    g.sel->selectTransition(f.bc, true);
    g.sel->selectState(f.c, true);
    f.task->deleteState(f.c);
    // A handle of a deleted transition is not offered; the press finds C's
    // place empty and the drag is a rubber band.
    g.drag(QPoint(300, 260), QPoint(100, 100));
    QCOMPARE(f.records(), 0);
    // Clears what the tool still holds from the aborted gesture before the next one.
    g.tool.reset();

    // An edge without ends or condition takes a start like any other, and
    // its undo lets go of it again.
    auto* bare = new GTransition(nullptr, nullptr, nullptr, 600, 100, 700, 100, QString(), true);
    f.task->adoptTransition(bare);
    g.sel->deselectAll(f.task);
    g.sel->selectTransition(bare, true);
    g.drag(QPoint(600, 100), QPoint(110, 105));
    QCOMPARE(bare->startState(), f.a);
    QVERIFY(f.a->outgoing.contains(bare));
    QCOMPARE(f.records(), 1);
    f.project->undoLog->undo();
    // Undo gives the start back as null and takes the edge out of A's outgoing list.
    QCOMPARE(bare->startState(), nullptr);
    QVERIFY(!f.a->outgoing.contains(bare));

    Machine empty;
    // A gesture over a machine with no states, and a release with no machine at all, must add
    // nothing to the undo log.
    g.tool.press(&empty, QPoint(10, 10), 1.0, false);
    g.tool.startDrag(&empty);
    g.tool.drag(&empty, QPoint(20, 20), 1.0);
    g.tool.release(f.project, &empty, QPoint(20, 20), 1.0, false, true, false);
    g.tool.release(f.project, nullptr, QPoint(20, 20), 1.0, false, true, false);
    QVERIFY(f.project->undoLog->records.isEmpty());
}

QTEST_MAIN(TstSelectTool)
#include "tst_selecttool.moc"
