/*
 * Qt Test cases for Selection: the lists and flags it keeps, moving a selection together with
 * attached transitions, point hit tests, rubber-band and select-all, bounding rectangles, and
 * calls without a machine. Most cases share SelectionFixture, whose coordinates the expected
 * numbers are worked from. The data-driven operations test parses a before string into selections
 * and optionally deletes a state. It then runs one call named by op and compares the return value,
 * the listed and flagged state names, the selected transitions and how many updateAll and
 * repaintCanvas signals fired.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/selection.h"
#include "projectwindowdouble.h"

#include <QtTest>

namespace {

// Each state takes the machine's next free code; 40 is the radius the fixture's coordinates rely
// on.
GState* addState(Machine& m, double x, double y, const QString& name = "S")
{
    return m.newState(name, QString(), m.firstFreeCode(), nullptr, x, y, 40, 1.0, QPen(), false,
                      false, {}, {});
}

// Starts at the source centre and ends at (ex, ey). straighten puts the control points on that
// line before the transition joins the source's outgoing list. The target may be null.
GTransition* link(GState* from, GState* to, double ex, double ey)
{
    auto* t = new GTransition(from, to, nullptr, from->xpos, from->ypos, 0, 0, 0, 0, ex, ey,
                              QString(), false);
    t->straighten();
    from->attachTransition(nullptr, t, false);
    return t;
}

// States A (100,100), B (300,100) and C (340,140), all of radius 40, so
// that B's square overlaps C's; A is the initial state (its arrow runs from
// (0,100) to (60,100)). A leads to B on a curve that bulges far above both,
// C has a self-loop, and an edge hangs loose from the placeholder.
struct SelectionFixture
{
    // ab's control points are set after link straightened it, so they stay at y -300; the loose
    // edge's start is moved to (450,400) after creation. Lambdas count each signal the selection
    // emits.
    SelectionFixture()
    {
        a = addState(m, 100, 100, "A");
        b = addState(m, 300, 100, "B");
        c = addState(m, 340, 140, "C");
        ab = link(a, b, 260, 100);
        ab->straight = false;
        ab->c1x = 180;
        ab->c1y = -300;
        ab->c2x = 220;
        ab->c2y = -300;
        loop = link(c, c, 380, 140);
        loop->straighten();
        loose = link(m.phantomState, nullptr, 500, 400);
        loose->setStart(450, 400);
        QObject::connect(&sel, &Selection::updateAll, [this] { ++updates; });
        QObject::connect(&sel, &Selection::repaintCanvas, [this] { ++repaints; });
    }

    // Names come in selection order, duplicates included, so a state selected twice reads "A,A".
    QString listed() const
    {
        QStringList names;
        for (const GState* s : sel.selectedStates())
            names << s->name;
        return names.join(',');
    }

    GState* byName(const QString& name) const { return m.stateByName(name); }

    Machine m;
    Selection sel;
    GState* a;
    GState* b;
    GState* c;
    GTransition* ab;
    GTransition* loop;
    GTransition* loose;
    int updates = 0;
    int repaints = 0;
};

} // namespace

class TstSelection : public QObject
{
    Q_OBJECT

private slots:
    void selectingTwiceListsTwice();
    void nullObjectsAreIgnored();
    void deselectAllClearsEveryFlag();
    void moveTakesStatesAndLooseTransitions();
    void aStateListedTwiceMovesOnce();
    void operations_data();
    void operations();
    void boundsLeaveOutCurvesBetweenStates();
    void rubberBandTakesTheFrameOfItsResult();
    void noMachineChangesNothing();
};

// selectState and selectTransition append on every call, so a double selection lists twice, and
// one deselection removes both entries and clears the flag.
void TstSelection::selectingTwiceListsTwice()
{
    Machine m;
    GState* s = addState(m, 0, 0);
    GTransition* t = link(s, s, 0, 0);
    Selection sel;
    sel.selectState(s, true);
    sel.selectState(s, true);
    sel.selectTransition(t, true);
    sel.selectTransition(t, true);
    QCOMPARE(sel.selectedStates().size(), 2);
    QCOMPARE(sel.selectedTransitions().size(), 2);
    QVERIFY(s->selected && t->selected);
    sel.selectState(s, false);
    sel.selectTransition(t, false);
    QVERIFY(sel.selectedStates().isEmpty());
    QVERIFY(sel.selectedTransitions().isEmpty());
    QVERIFY(!s->selected && !t->selected);
}

// Null objects are not listed, and move with a null window and machine returns normally.
void TstSelection::nullObjectsAreIgnored()
{
    Selection sel;
    sel.selectState(nullptr, true);
    sel.selectTransition(nullptr, true);
    sel.deselectAll(nullptr);
    QVERIFY(sel.selectedStates().isEmpty());
    QVERIFY(sel.selectedTransitions().isEmpty());
    sel.move(1, 1, nullptr, nullptr);
}

// b is deleted and ab's and the initial arrow's flags are set by hand, outside the selection's
// lists; deselectAll must still clear them, so it is expected to walk the machine, not only its
// lists.
void TstSelection::deselectAllClearsEveryFlag()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    GState* b = addState(m, 300, 100);
    GTransition* ab = link(a, b, 260, 100);
    GTransition* loose = link(m.phantomState, nullptr, 400, 400);
    m.deleteState(b);
    Selection sel;
    sel.selectState(a, true);
    b->selected = true;
    ab->selected = true;
    sel.selectTransition(loose, true);
    m.initialTransition->selected = true;
    sel.deselectAll(&m);
    QVERIFY(!a->selected && !b->selected && !ab->selected && !loose->selected);
    QVERIFY(!m.initialTransition->selected);
    QVERIFY(!sel.initialArrowSelected());
    QVERIFY(sel.selectedStates().isEmpty() && sel.selectedTransitions().isEmpty());
}

// The move is (10,20): a and b shift to (110,120) and (310,120). ab has both ends selected, so its
// start, end and control points all shift. Only the selected loose edge moves; the unselected one
// keeps end x 500.
void TstSelection::moveTakesStatesAndLooseTransitions()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    GState* b = addState(m, 300, 100);
    GTransition* ab = link(a, b, 260, 100);
    GTransition* looseSelected = link(m.phantomState, nullptr, 400, 400);
    GTransition* looseOther = link(m.phantomState, nullptr, 500, 500);
    GTransition* intoA = link(m.phantomState, a, 60, 100);
    Selection sel;
    sel.selectState(a, true);
    sel.selectState(b, true);
    sel.selectTransition(ab, true);
    sel.selectTransition(looseSelected, true);
    intoA->selected = false;
    ProjectWindowDouble window;

    // Kept to check that ab's control point moved by exactly 10 rather than being recomputed.
    const double abC1x = ab->c1x;
    const double looseX = looseSelected->endx;
    sel.move(10, 20, &window, &m);
    QVERIFY(window.groupMove);
    QCOMPARE(QPointF(a->xpos, a->ypos), QPointF(110, 120));
    QCOMPARE(QPointF(b->xpos, b->ypos), QPointF(310, 120));
    // Both ends moved, so the transition moved as a whole.
    QCOMPARE(QPointF(ab->xpos, ab->ypos), QPointF(110, 120));
    QCOMPARE(QPointF(ab->endx, ab->endy), QPointF(270, 120));
    QVERIFY(std::fabs(ab->c1x - (abC1x + 10)) < 1e-9);
    QCOMPARE(looseSelected->endx, looseX + 10);
    QCOMPARE(looseOther->endx, 500.0);
    // A placeholder transition into a moved state follows with its end only.
    QCOMPARE(QPointF(intoA->endx, intoA->endy), QPointF(70, 120));
    QCOMPARE(QPointF(intoA->xpos, intoA->ypos), QPointF(0, 0));
    // The initial arrow ends at A as well, so its end goes from (60,100) to (70,120).
    QCOMPARE(QPointF(m.initialTransition->endx, m.initialTransition->endy), QPointF(70, 120));
}

// A is listed twice but must move once: 105, not 110, and ab's start follows to 105.
void TstSelection::aStateListedTwiceMovesOnce()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    GState* b = addState(m, 300, 100);
    GTransition* ab = link(a, b, 260, 100);
    Selection sel;
    sel.selectState(a, true);
    sel.selectState(b, true);
    sel.selectState(a, true);
    sel.move(5, 0, nullptr, &m);
    QCOMPARE(a->xpos, 105.0);
    QCOMPARE(b->xpos, 305.0);
    QCOMPARE(ab->xpos, 105.0);
    QCOMPARE(ab->endx, 265.0);
}

// One row per operation: what is selected first, the call, and what the
// selection then lists, what it returned and what it told the canvas.
void TstSelection::operations_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("op");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<QString>("flagged");
    QTest::addColumn<int>("transitions");
    QTest::addColumn<int>("updates");
    QTest::addColumn<int>("repaints");

    // selectState lists twice; one deselection removes both entries.
    QTest::newRow("deselect a state listed twice") << "A,A"
                                                   << "deselect A" << QPoint() << 1 << ""
                                                   << "" << 0 << 0 << 0;
    QTest::newRow("deselect an unlisted state") << "A"
                                                << "deselect B" << QPoint() << 0 << "A"
                                                << "A" << 0 << 0 << 0;
    QTest::newRow("click a state") << "B"
                                   << "selectAt" << QPoint(100, 100) << 1 << "A"
                                   << "A" << 0 << 0 << 1;
    // (197,-200) lies near A->B's curve high above both states, so the click takes the transition
    // and lists no state.
    QTest::newRow("click a transition") << "A"
                                        << "selectAt" << QPoint(197, -200) << 2 << ""
                                        << "" << 1 << 0 << 1;
    QTest::newRow("click the initial arrow") << "A"
                                             << "selectAt" << QPoint(30, 100) << 3 << ""
                                             << "" << 0 << 0 << 1;
    QTest::newRow("click empty canvas") << "A,B"
                                        << "selectAt" << QPoint(700, 700) << 0 << ""
                                        << "" << 0 << 0 << 1;
    // Toggling signals once each way; toggling A on appends it after B in the list, while flags
    // read in machine order A,B.
    QTest::newRow("toggle a selected state off") << "A,B"
                                                 << "toggleAt" << QPoint(100, 100) << 0 << "B"
                                                 << "B" << 0 << 1 << 1;
    QTest::newRow("toggle a state on") << "B"
                                       << "toggleAt" << QPoint(100, 100) << 1 << "B,A"
                                       << "A,B" << 0 << 1 << 1;
    QTest::newRow("toggle on empty canvas") << "B"
                                            << "toggleAt" << QPoint(700, 700) << 0 << "B"
                                            << "B" << 0 << 0 << 0;
    // The band (70,50)-(320,120) holds the centres of A and B and both ends
    // of A->B.
    QTest::newRow("band with add swaps") << "A"
                                         << "band add" << QPoint() << 1 << "B"
                                         << "B" << 1 << 1 << 0;
    QTest::newRow("band without add replaces") << "B"
                                               << "band" << QPoint() << 1 << "A,B"
                                               << "A,B" << 1 << 1 << 0;
    QTest::newRow("band without add over nothing clears") << "A"
                                                          << "band empty" << QPoint() << 0 << ""
                                                          << "" << 0 << 1 << 0;
    QTest::newRow("select all") << ""
                                << "selectAll" << QPoint() << 1 << "A,B,C"
                                << "A,B,C" << 3 << 1 << 0;
    QTest::newRow("select all skips deleted") << ""
                                              << "delete B, selectAll" << QPoint() << 1 << "A,C"
                                              << "A,C" << 2 << 1 << 0;
    // B's square overlaps C's at (320,120); B comes first in the list.
    QTest::newRow("overlap, only the second selected")
        << "C"
        << "onSelected" << QPoint(320, 120) << 0 << "C"
        << "C" << 0 << 0 << 0;
    QTest::newRow("overlap, the first selected") << "B"
                                                 << "onSelected" << QPoint(320, 120) << 1 << "B"
                                                 << "B" << 0 << 0 << 0;
    // The deleted A stays listed, yet no state in the machine carries the flag, and the call
    // answers 0.
    QTest::newRow("on a deleted state") << "A"
                                        << "delete A, onSelected" << QPoint(100, 100) << 0 << "A"
                                        << "" << 0 << 0 << 0;
    QTest::newRow("arrow end, arrow not selected") << ""
                                                   << "handleAt" << QPoint(60, 100) << 14 << ""
                                                   << "" << 0 << 0 << 0;
    QTest::newRow("arrow start") << ""
                                 << "handleAt" << QPoint(1, 101) << 11 << ""
                                 << "" << 0 << 0 << 0;
    // (182,-298) is two units from each coordinate of ab's first control point (180,-300); it
    // counts only while ab is selected.
    QTest::newRow("control point of a selected transition")
        << "A->B"
        << "handleAt" << QPoint(182, -298) << 2 << ""
        << "" << 1 << 0 << 0;
    QTest::newRow("control point of an unselected transition")
        << ""
        << "handleAt" << QPoint(182, -298) << 0 << ""
        << "" << 0 << 0 << 0;
}

void TstSelection::operations()
{
    QFETCH(QString, before);
    QFETCH(QString, op);
    QFETCH(QPoint, at);
    QFETCH(int, result);
    QFETCH(QString, listed);
    QFETCH(QString, flagged);
    QFETCH(int, transitions);
    QFETCH(int, updates);
    QFETCH(int, repaints);

    SelectionFixture f;
    // "A->B" selects the fixture's transition; any other token names a state.
    for (const QString& name : before.split(',', Qt::SkipEmptyParts)) {
        if (name == "A->B")
            f.sel.selectTransition(f.ab, true);
        else
            f.sel.selectState(f.byName(name), true);
    }
    // A "delete X, " prefix deletes state X: mid(7,1) takes the letter, and mid(10) skips the 10
    // characters "delete X, " to leave the operation.
    if (op.startsWith("delete ")) {
        f.m.deleteState(f.byName(op.mid(7, 1)));
        op = op.mid(10);
    }
    const double zoom = 1.0;
    int got = -1;
    if (op.startsWith("deselect ")) {
        got = f.sel.deselectState(f.byName(op.mid(9)));
    } else if (op == "selectAt") {
        // Preset to -1 so a call that leaves kind untouched fails the hit/kind consistency check.
        ObjectKind kind = ObjectKind(-1);
        GObject* hit = f.sel.selectAt(&f.m, at.x(), at.y(), zoom, kind);
        QCOMPARE(hit != nullptr, kind != ObjectKind::None);
        got = int(kind);
    } else if (op == "toggleAt") {
        got = f.sel.toggleAt(&f.m, at.x(), at.y(), zoom);
    } else if (op.startsWith("band")) {
        // selectInRect may rewrite the rectangle; when it selects nothing the rectangle must come
        // back unchanged.
        DRect rect = op == "band empty" ? DRect(600, 600, 700, 700) : DRect(70, 50, 320, 120);
        const DRect passed = rect;
        got = f.sel.selectInRect(&f.m, rect, op == "band add");
        if (!got)
            QCOMPARE(rect.toRect(), passed.toRect());
    } else if (op == "selectAll") {
        DRect bounds;
        got = f.sel.selectAll(&f.m, bounds);
        // selectAll must also select the machine's initial arrow.
        QVERIFY(f.sel.initialArrowSelected());
    } else if (op == "onSelected") {
        got = f.sel.onSelectedState(&f.m, at.x(), at.y(), zoom);
    } else if (op == "handleAt") {
        // Preset to the loop, so a call that never writes grabbed is caught: results 1 to 9 must
        // hand back ab, and every other result null.
        GTransition* grabbed = f.loop;
        got = f.sel.handleAt(&f.m, at.x(), at.y(), zoom, grabbed);
        QCOMPARE(grabbed, got > 0 && got < 10 ? f.ab : nullptr);
    } else {
        QFAIL("unknown operation");
    }

    QCOMPARE(got, result);
    QCOMPARE(f.listed(), listed);
    QStringList withFlag;
    // Flags are collected in machine order, unlike listed(), which follows selection order.
    for (const GState* s : std::as_const(f.m.states)) {
        if (s->selected)
            withFlag << s->name;
    }
    QCOMPARE(withFlag.join(','), flagged);
    QCOMPARE(f.sel.selectedTransitions().size(), transitions);
    for (const GTransition* t : f.sel.selectedTransitions())
        QVERIFY(t->selected);
    QCOMPARE(f.updates, updates);
    QCOMPARE(f.repaints, repaints);
}

// With nothing selected the box is the inverted 1e9 frame. A and B's squares give x 60 to 340 and
// y 60 to 140, i.e. 280 by 80; ab's curve up to y -300 is left out.
void TstSelection::boundsLeaveOutCurvesBetweenStates()
{
    SelectionFixture f;
    QCOMPARE(f.sel.boundingRect(f.m.phantomState).toRect(), DRect(1e9, 1e9, -1e9, -1e9).toRect());

    f.sel.selectState(f.a, true);
    f.sel.selectState(f.b, true);
    f.sel.selectTransition(f.ab, true);
    DRect r = f.sel.boundingRect(f.m.phantomState);
    QCOMPARE(QRectF(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1), QRectF(60, 60, 280, 80));

    // The loose edge widens it by its control polygon; so does an edge from
    // the placeholder into a selected state.
    f.sel.selectTransition(f.loose, true);
    r = f.sel.boundingRect(f.m.phantomState);
    // The loose edge, ending at (500,400), widens the box to x 500 and y 400, i.e. 440 by 340; a
    // start moved to (20,20) then gives 480 by 380.
    QCOMPARE(QRectF(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1), QRectF(60, 60, 440, 340));
    GTransition* into = link(f.m.phantomState, f.a, 60, 100);
    into->setStart(20, 20);
    f.sel.selectTransition(into, true);
    r = f.sel.boundingRect(f.m.phantomState);
    QCOMPARE(QRectF(r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1), QRectF(20, 20, 480, 380));
}

// The band (250,50)-(500,300) holds the centres of B (300,100) and C (340,140). It is rewritten to
// their squares' frame: x 260 to 380 and y 60 to 180, i.e. 120 by 120.
void TstSelection::rubberBandTakesTheFrameOfItsResult()
{
    SelectionFixture f;
    DRect rect(250, 50, 500, 300);
    QVERIFY(f.sel.selectInRect(&f.m, rect, false));
    QCOMPARE(f.listed(), QString("B,C"));
    QCOMPARE(QRectF(rect.x1, rect.y1, rect.x2 - rect.x1, rect.y2 - rect.y1),
             QRectF(260, 60, 120, 120));
    // Inverting with add takes out what the band covers again.
    DRect again(250, 50, 320, 120);
    QVERIFY(f.sel.selectInRect(&f.m, again, true));
    QCOMPARE(f.listed(), QString("C"));
    QVERIFY(!f.b->selected);
}

// With no machine every query answers none, zero or false. handleAt also clears the transition
// pointer. A stays selected, and no signal fires.
void TstSelection::noMachineChangesNothing()
{
    SelectionFixture f;
    f.sel.selectState(f.a, true);
    ObjectKind kind = ObjectKind(-1);
    DRect rect(0, 0, 1000, 1000);
    GTransition* t = f.ab;
    QCOMPARE(f.sel.selectAt(nullptr, 100, 100, 1.0, kind), nullptr);
    QCOMPARE(kind, ObjectKind::None);
    QVERIFY(!f.sel.toggleAt(nullptr, 100, 100, 1.0));
    QVERIFY(!f.sel.selectInRect(nullptr, rect, false));
    QVERIFY(!f.sel.selectAll(nullptr, rect));
    QVERIFY(!f.sel.onSelectedState(nullptr, 100, 100, 1.0));
    QCOMPARE(f.sel.handleAt(nullptr, 60, 100, 1.0, t), 0);
    QCOMPARE(t, nullptr);
    QCOMPARE(f.listed(), QString("A"));
    QCOMPARE(f.updates + f.repaints, 0);
}

QTEST_MAIN(TstSelection)
#include "tst_selection.moc"
