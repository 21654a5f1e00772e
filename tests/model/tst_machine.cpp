/*
 * Exercises the Machine model through Qt Test: constructor defaults, the initial-state arrow as
 * states come and go, the deleted flag on states and transitions, lookups, state-code numbering
 * and bit counts, hit testing, canvas growth and its signal, snapping of the initial arrow, and
 * the binary-string check. The helpers in the anonymous namespace build states and straight
 * transitions with known geometry, so each test can predict coordinates. Each slot builds its own
 * Machine, so no model state passes from one slot to the next.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

TransitionInfoBin* condition(const QString& in)
{
    // The two IOInfoBin values are locals of this call; only their addresses reach the
    // TransitionInfoBin constructor, with input index 1 carrying the event text and output index 2
    // left empty.
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, QString(), 0);
    return new TransitionInfoBin(&input, &output);
}

GState* addState(Machine& m, double x, double y, int code = 0)
{
    // Every helper state has radius 40 and scale 1.0 and is named "S" plus its code, which is what
    // stateByName and the hit-test geometry below rely on.
    return m.newState(QStringLiteral("S%1").arg(code), QString(), code, nullptr, x, y, 40, 1.0,
                      QPen(), false, false, {}, {});
}

GTransition* link(GState* from, GState* to)
{
    // The arrow runs from the right edge of the start state to the left edge of the end state,
    // e.g. states at x 100 and 300 give (140,100) to (260,100); with no end state it runs 200 to
    // the right.
    auto* t = new GTransition(from, to, condition("ev"), from->xpos + from->radius, from->ypos,
                              to ? to->xpos - to->radius : from->xpos + 200,
                              to ? to->ypos : from->ypos, QString(), true);
    from->attachTransition(nullptr, t, false);
    return t;
}

} // namespace

class TstMachine : public QObject
{
    Q_OBJECT

private slots:
    void constructorsSetTheirDefaults();
    void initialStateLifecycle();
    void deletingAStateFlagsItsTransitions();
    void lookups();
    void firstFreeCodeSkipsDeletedStates();
    void renumberingKeepsDeletedCodes();
    void numStateCodeBits_data();
    void numStateCodeBits();
    void stateHitTestIsTheStrictSquare_data();
    void stateHitTestIsTheStrictSquare();
    void objectAtPrefersEarlierObjects();
    void canvasGrowsAndNeverShrinks();
    void canvasGrowsInTwoArgumentForm();
    void setCanvasSizeKeepsAMinimum();
    void addingAStateGrowsTheCanvas();
    void canvasSizeFromTheDrawing();
    void updateInitialTransitionSnapsOnlyFarArrows_data();
    void updateInitialTransitionSnapsOnlyFarArrows();
    void marksAreResetAndCheckFinishedRepaints();
    void limits();
    void binaryStrings_data();
    void binaryStrings();
};

void TstMachine::constructorsSetTheirDefaults()
{
    Machine bare;
    // A default Machine reports -1 for both canvas sides, meaning no size has been set yet, and
    // owns a phantom state whose machine pointer points back to it.
    QCOMPARE(bare.type, 1);
    QCOMPARE(bare.arrowtype, 1);
    QVERIFY(bare.draw_it);
    QVERIFY(!bare.dirty);
    QCOMPARE(bare.canvasWidth, -1);
    QCOMPARE(bare.canvasHeight, -1);
    QVERIFY(bare.phantomState);
    QCOMPARE(bare.phantomState->machine, &bare);
    QVERIFY(bare.interface);
    QVERIFY(bare.interface->timer.code.isEmpty());
    QVERIFY(bare.interface->providers.isEmpty() && bare.interface->users.isEmpty());
    QVERIFY(!bare.interface->parent());
    QCOMPARE(bare.stateFont.family(), QStringLiteral("Helvetica"));
    QCOMPARE(bare.stateFont.pointSize(), 8);
    QCOMPARE(bare.transFont.styleHint(), QFont::SansSerif);
    QVERIFY(!bare.project && !bare.initialState && !bare.initialTransition && !bare.check);

    QFont font(QStringLiteral("Courier"), 10);
    // Three input names are requested but only "a,b" are given, so the list is filled with "i_0";
    // the output range "q[1..0]" is expanded to two names.
    Machine full(nullptr, "task", "1.0", "me", "desc", 0, 2, "on,off", 3, "a,b", 2, "q[1..0]", font,
                 font, 4);
    QCOMPARE(full.name, QStringLiteral("task"));
    QCOMPARE(full.type, 0);
    QCOMPARE(full.arrowtype, 4);
    QCOMPARE(full.mooreOutputNames, QStringList({"on", "off"}));
    QCOMPARE(full.inputNames, QStringList({"a", "b", "i_0"}));
    QCOMPARE(full.outputNames, QStringList({"q[1]", "q[0]"}));
    QCOMPARE(full.numin, 3);
    QCOMPARE(full.stateFont, font);
    // The name argument sets the name field but leaves the QObject name empty.
    QVERIFY(full.objectName().isEmpty());
}

void TstMachine::initialStateLifecycle()
{
    Machine m;
    GState* a = addState(m, 200, 150, 0);
    QCOMPARE(m.initialState, a);
    QVERIFY(m.initialTransition);
    QCOMPARE(m.initialTransition->start, static_cast<State*>(m.phantomState));
    QCOMPARE(m.initialTransition->end, static_cast<State*>(a));
    // With the state centred at x 200 and radius 40 the arrow ends at x 160, and its start is
    // placed 60 further left, at (100,150).
    QCOMPARE(QPointF(m.initialTransition->xpos, m.initialTransition->ypos), QPointF(100, 150));

    GState* b = addState(m, 400, 150, 1);
    QCOMPARE(m.initialState, a);

    // Deleting the initial state clears both the initial state and its arrow; the next added state
    // does not take over while another live state exists.
    m.deleteState(a);
    QVERIFY(!m.initialState);
    QVERIFY(!m.initialTransition);

    // b is still live, so a new state is not the first live one.
    GState* c = addState(m, 600, 150, 2);
    QVERIFY(!m.initialState);
    m.deleteState(b);
    m.deleteState(c);

    // Once no live state remains, a state added through addState becomes initial again and gets a
    // fresh arrow.
    GState* d = new GState(&m);
    d->setPosition(300, 300);
    m.addState(d, false);
    QCOMPARE(m.initialState, d);
    QVERIFY(m.initialTransition);
    QCOMPARE(m.initialTransition->end, static_cast<State*>(d));

    // A null state is ignored by both calls, and deleted states stay in the list, so stateCount is
    // 4 (a, b, c, d) while only d is live.
    m.addState(nullptr, false);
    m.deleteState(nullptr);
    QCOMPARE(m.stateCount(), 4);
    QCOMPARE(m.liveStateCount(), 1);
    QCOMPARE(m.liveStateCount2(), 1);
}

void TstMachine::deletingAStateFlagsItsTransitions()
{
    Machine m;
    GState* a = addState(m, 100, 100, 0);
    GState* b = addState(m, 300, 100, 1);
    GTransition* loop = link(a, a);
    GTransition* out = link(a, b);
    GTransition* in = link(b, a);
    GTransition* away = link(a, nullptr);
    a->selected = true;
    // Deletion only flags: the state loses its selection and its own lists, and every transition
    // touching it, including the self-loop and the one with no end, is flagged but still owned by
    // the machine.
    m.deleteState(a);
    QVERIFY(a->deleted && !a->selected);
    QVERIFY(a->outgoing.isEmpty() && a->incoming.isEmpty());
    for (GTransition* t : {loop, out, in, away}) {
        QVERIFY(t->deleted);
        QVERIFY(m.ownsTransition(t));
    }
    // b keeps its flagged transitions in its own lists, and the states list still holds both
    // entries.
    QCOMPARE(b->incoming, QList<GTransition*>{out});
    QCOMPARE(b->outgoing, QList<GTransition*>{in});
    QCOMPARE(m.states.size(), 2);
}

void TstMachine::lookups()
{
    Machine m;
    GState* a = addState(m, 100, 100, 5);
    GState* b = addState(m, 300, 100, 6);
    GState* c = addState(m, 500, 100, 5);
    // stateAt is a plain index lookup that returns null outside 0..size-1.
    QCOMPARE(m.stateAt(1), b);
    QVERIFY(!m.stateAt(3));
    QVERIFY(!m.stateAt(-1));
    QCOMPARE(m.indexOfState(c), 2);
    GState stranger;
    QCOMPARE(m.indexOfState(&stranger), -1);
    QCOMPARE(m.stateByCode(5), a);
    m.deleteState(a);
    // stateByCode skips deleted states, so after a is deleted the duplicate code 5 resolves to c.
    QCOMPARE(m.stateByCode(5), c);
    QCOMPARE(m.firstLiveState(), b);
    QCOMPARE(m.stateByName("S6"), b);
    QVERIFY(!m.stateByName("S5") || m.stateByName("S5") == c);
    QVERIFY(!m.firstSelectedState());
    c->selected = true;
    QCOMPARE(m.firstSelectedState(), c);
    a->finalstate = true;
    c->finalstate = true;
    // finalStates keeps list order and, as this shows, includes the deleted state a.
    QCOMPARE(m.finalStates(), QList<GState*>({a, c}));
}

void TstMachine::firstFreeCodeSkipsDeletedStates()
{
    Machine m;
    QCOMPARE(m.firstFreeCode(), 0);
    addState(m, 0, 0, 0);
    addState(m, 0, 0, 1);
    GState* three = addState(m, 0, 0, 3);
    GState* two = addState(m, 0, 0, 2);
    m.deleteState(two);
    // Live codes are 0, 1, 3 once state 2 is deleted, so 2 is the lowest free code; deleting 3 as
    // well still leaves 2 as the answer.
    QCOMPARE(m.firstFreeCode(), 2);
    m.deleteState(three);
    QCOMPARE(m.firstFreeCode(), 2);
}

void TstMachine::renumberingKeepsDeletedCodes()
{
    Machine m;
    GState* a = addState(m, 0, 0, 7);
    GState* b = addState(m, 0, 0, 9);
    GState* c = addState(m, 0, 0, 4);
    m.deleteState(b);
    // Live states get 0, 1, ... in list order (a becomes 0, c becomes 1), while the deleted b
    // keeps its code 9.
    m.renumberStates();
    QCOMPARE(a->code, 0);
    QCOMPARE(b->code, 9);
    QCOMPARE(c->code, 1);
}

void TstMachine::numStateCodeBits_data()
{
    QTest::addColumn<QList<int>>("codes");
    QTest::addColumn<bool>("allDeleted");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("names");
    // The expected bit count is the width of the largest live code with a minimum of 1, e.g. 255
    // needs 8 bits and 256 needs 9; deleted and negative codes leave it at 1, and the names run s0
    // to s(bits-1).
    QTest::newRow("no state") << QList<int>{} << false << 1 << "s0";
    QTest::newRow("no live state") << QList<int>{300} << true << 1 << "s0";
    QTest::newRow("largest 0") << QList<int>{0} << false << 1 << "s0";
    QTest::newRow("largest 1") << QList<int>{0, 1} << false << 1 << "s0";
    QTest::newRow("largest 2") << QList<int>{2, 0} << false << 2 << "s0,s1";
    QTest::newRow("largest 255") << QList<int>{255} << false << 8 << "s0,s1,s2,s3,s4,s5,s6,s7";
    QTest::newRow("largest 256") << QList<int>{3, 256} << false << 9
                                 << "s0,s1,s2,s3,s4,s5,s6,s7,s8";
    QTest::newRow("negative") << QList<int>{-5} << false << 1 << "s0";
}

void TstMachine::numStateCodeBits()
{
    QFETCH(QList<int>, codes);
    QFETCH(bool, allDeleted);
    QFETCH(int, bits);
    QFETCH(QString, names);
    Machine m;
    for (int code : codes) {
        GState* s = addState(m, 0, 0, code);
        if (allDeleted)
            m.deleteState(s);
    }
    QCOMPARE(m.numStateCodeBits(), bits);
    QCOMPARE(m.stateCodeBitNames(","), names);
    QVERIFY(m.stateCodesValid());
}

void TstMachine::stateHitTestIsTheStrictSquare_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");
    // The state sits at (100,100) with radius 40, so at zoom 1 a hit needs both coordinates
    // strictly between 60 and 140, and at zoom 2 strictly between 120 and 280; the square's
    // corners count even outside the circle.
    QTest::newRow("zoom 1 inside left") << 1.0 << QPoint(61, 100) << true;
    QTest::newRow("zoom 1 on left edge") << 1.0 << QPoint(60, 100) << false;
    QTest::newRow("zoom 1 inside right") << 1.0 << QPoint(139, 100) << true;
    QTest::newRow("zoom 1 on right edge") << 1.0 << QPoint(140, 100) << false;
    QTest::newRow("zoom 1 corner outside circle") << 1.0 << QPoint(139, 139) << true;
    QTest::newRow("zoom 1 below") << 1.0 << QPoint(100, 140) << false;
    QTest::newRow("zoom 2 inside left") << 2.0 << QPoint(121, 200) << true;
    QTest::newRow("zoom 2 on left edge") << 2.0 << QPoint(120, 200) << false;
    QTest::newRow("zoom 2 inside bottom") << 2.0 << QPoint(200, 279) << true;
    QTest::newRow("zoom 2 on bottom edge") << 2.0 << QPoint(200, 280) << false;
}

void TstMachine::stateHitTestIsTheStrictSquare()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, point);
    QFETCH(bool, hit);
    Machine m;
    GState* s = addState(m, 100, 100);
    QCOMPARE(m.stateAtPoint(point.x(), point.y(), zoom), hit ? s : nullptr);
    // The kind starts at an out-of-range value so the test can see that objectAt writes it on a
    // miss too.
    ObjectKind kind = ObjectKind(-1);
    QCOMPARE(m.objectAt(point.x(), point.y(), zoom, kind),
             hit ? static_cast<GObject*>(s) : nullptr);
    QCOMPARE(kind, hit ? ObjectKind::State : ObjectKind::None);
    m.deleteState(s);
    // A deleted state is never returned by the point lookup.
    QVERIFY(!m.stateAtPoint(point.x(), point.y(), zoom));
}

void TstMachine::objectAtPrefersEarlierObjects()
{
    Machine m;
    GState* a = addState(m, 100, 100, 0);
    GState* b = addState(m, 300, 100, 1);
    GTransition* t = link(a, b); // (140,100) -> (260,100)
    ObjectKind kind = ObjectKind(-1);
    // The point lies 3 pixels off the straight arrow and still counts; at zoom 2 the point
    // (410,206) scales back to the same spot.
    QCOMPARE(m.objectAt(205, 103, 1.0, kind), static_cast<GObject*>(t));
    QCOMPARE(kind, ObjectKind::Transition);
    QCOMPARE(m.objectAt(410, 206, 2.0, kind), static_cast<GObject*>(t));
    QCOMPARE(kind, ObjectKind::Transition);

    // A transition of an earlier state wins over a later state.
    GState* c = addState(m, 205, 110, 2);
    // c now covers (205,103), but the transition of a, which precedes c in the list, is still
    // returned; only after t is flagged deleted does c win.
    QCOMPARE(m.objectAt(205, 103, 1.0, kind), static_cast<GObject*>(t));
    QCOMPARE(kind, ObjectKind::Transition);
    t->deleted = true;
    QCOMPARE(m.objectAt(205, 103, 1.0, kind), static_cast<GObject*>(c));
    QCOMPARE(kind, ObjectKind::State);

    // Placeholder transitions, then the initial-state arrow.
    auto* loose = new GTransition(m.phantomState, nullptr, condition("x"), 500, 500, 600, 500,
                                  QString(), true);
    m.phantomState->attachTransition(nullptr, loose, false);
    // Transitions attached to the phantom state are found after the real states' objects.
    QCOMPARE(m.objectAt(555, 502, 1.0, kind), static_cast<GObject*>(loose));
    QCOMPARE(kind, ObjectKind::Transition);
    // The initial arrow of a runs from (0,100) to (60,100), so (30,101) hits it and the kind
    // reports InitialArrow.
    QCOMPARE(m.objectAt(30, 101, 1.0, kind), static_cast<GObject*>(m.initialTransition));
    QCOMPARE(kind, ObjectKind::InitialArrow);
    QVERIFY(!m.objectAt(900, 900, 1.0, kind));
    QCOMPARE(kind, ObjectKind::None);
}

void TstMachine::canvasGrowsAndNeverShrinks()
{
    Machine m;
    QSignalSpy spy(&m, &Machine::newCanvasSize);
    // The three-argument form handles width and height one at a time and emits after each with the
    // stored sizes times zoom: first (400, -1*2 = -2), then (400, 300*2 = 600).
    m.updateCanvasSize(200, 300, 2.0);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(0), QVariantList({400, -2}));
    QCOMPARE(spy.at(1), QVariantList({400, 600}));

    spy.clear();
    // Only the height grows here, so one signal carries 200*1.5 = 300 and 400*1.5 = 600; sizes
    // never shrink.
    m.updateCanvasSize(100, 400, 1.5);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), QVariantList({300, 600}));
    QCOMPARE(m.canvasWidth, 200);
    QCOMPARE(m.canvasHeight, 400);

    spy.clear();
    // Values equal to or below the stored size emit nothing.
    m.updateCanvasSize(150, 150, 1.0);
    m.updateCanvasSize(200, 400, 1.0);
    QCOMPARE(spy.size(), 0);
    QCOMPARE(m.canvasWidth, 200);
    QCOMPARE(m.canvasHeight, 400);

    spy.clear();
    // Only the width grows: 333*1.25 = 416.25 is sent truncated as 416, with the height 400*1.25 =
    // 500.
    m.updateCanvasSize(333, 100, 1.25);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), QVariantList({416, 500}));
}

void TstMachine::canvasGrowsInTwoArgumentForm()
{
    Machine m;
    QSignalSpy spy(&m, &Machine::newCanvasSize);
    // Unlike the zoom form, growing both sides from -1 emits once, with unscaled values.
    m.updateCanvasSize(200, 300);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), QVariantList({200, 300}));
    m.updateCanvasSize(100, 100);
    QCOMPARE(spy.size(), 1);
    m.updateCanvasSize(100, 301);
    QCOMPARE(spy.size(), 2);
    QCOMPARE(spy.at(1), QVariantList({200, 301}));
}

void TstMachine::setCanvasSizeKeepsAMinimum()
{
    Machine m;
    QSignalSpy spy(&m, &Machine::newCanvasSize);
    // A zero width is raised to a minimum of 100, and a single signal reports the result.
    m.setCanvasSize(0, 250);
    QCOMPARE(m.canvasWidth, 100);
    QCOMPARE(m.canvasHeight, 250);
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0), QVariantList({100, 250}));
}

void TstMachine::addingAStateGrowsTheCanvas()
{
    Machine m;
    QSignalSpy spy(&m, &Machine::newCanvasSize);
    // The canvas grows to position plus radius 40 plus a margin of 50, truncated: 100.7 gives 190
    // and 200.2 gives 290.
    addState(m, 100.7, 200.2);
    QCOMPARE(m.canvasWidth, 190);
    QCOMPARE(m.canvasHeight, 290);
    QCOMPARE(spy.size(), 2);
    // This state has scale 2.0: the width grows to 300+90 = 390, the height stays 290 because
    // 10+90 is smaller, and the signal carries both doubled.
    m.newState("Z", QString(), 1, nullptr, 300, 10, 40, 2.0, QPen(), false, false, {}, {});
    QCOMPARE(m.canvasWidth, 390);
    QCOMPARE(m.canvasHeight, 290);
    QCOMPARE(spy.last(), QVariantList({780, 580}));
}

void TstMachine::canvasSizeFromTheDrawing()
{
    Machine m;
    GState* a = addState(m, 100, 100, 0);
    GState* b = addState(m, 300, 100, 1);
    GTransition* t = link(a, b);
    t->c1y = 700; // a bulging curve widens the drawing
    t->straight = false;
    auto* loose = new GTransition(m.phantomState, nullptr, condition("x"), 10, 10, 20, 20, 30, 30,
                                  900, 40, QString(), false);
    m.phantomState->attachTransition(nullptr, loose, false);
    // The large size set first is replaced: canvasSize recomputes from the drawing and, unlike
    // updateCanvasSize, can shrink.
    m.updateCanvasSize(5000, 5000, 1.0);
    m.canvasSize();
    QCOMPARE(m.canvasWidth, 1000 + 50);
    double x = 0, y = 0, maxY = 0;
    // The expected height samples the bulging curve at t = 0, 0.05, ..., 0.85 and adds the 50
    // margin to the truncated maximum.
    for (int i = 0; i < 18; ++i) {
        t->bezierPoint(i * 0.05, x, y);
        maxY = std::max(maxY, y);
    }
    QCOMPARE(m.canvasHeight, int(maxY) + 50);
}

void TstMachine::updateInitialTransitionSnapsOnlyFarArrows_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("expectedEnd");
    QTest::addColumn<QPointF>("expectedStart");
    // The state is at (100,100) with radius 40: an end within 45 of the centre is left alone,
    // otherwise it is moved onto the circle along the line from the centre and the start shifts by
    // the same amount, e.g. end 20 to 60 moves the start from -40 to 0.
    QTest::newRow("within radius + 5") << QPointF(56, 100) << QPointF(56, 100) << QPointF(-4, 100);
    QTest::newRow("far left") << QPointF(20, 100) << QPointF(60, 100) << QPointF(0, 100);
    QTest::newRow("far right") << QPointF(200, 100) << QPointF(140, 100) << QPointF(80, 100);
}

void TstMachine::updateInitialTransitionSnapsOnlyFarArrows()
{
    QFETCH(QPointF, end);
    QFETCH(QPointF, expectedEnd);
    QFETCH(QPointF, expectedStart);
    Machine m;
    addState(m, 100, 100);
    GITransition* arrow = m.initialTransition;
    // The start is placed 60 left of the chosen end, matching the offset the machine uses for a
    // new arrow.
    arrow->setPosition(end.x() - 60, end.y());
    arrow->endx = end.x();
    arrow->endy = end.y();
    m.updateInitialTransition();
    QVERIFY(std::fabs(arrow->endx - expectedEnd.x()) < 1e-6);
    QVERIFY(std::fabs(arrow->endy - expectedEnd.y()) < 1e-6);
    QVERIFY(std::fabs(arrow->xpos - expectedStart.x()) < 1e-6);
    QVERIFY(std::fabs(arrow->ypos - expectedStart.y()) < 1e-6);
}

void TstMachine::marksAreResetAndCheckFinishedRepaints()
{
    Machine m;
    GState* a = addState(m, 0, 0, 0);
    GState* b = addState(m, 0, 0, 1);
    a->marked = b->marked = true;
    m.deleteState(b);
    QSignalSpy repaint(&m, &Machine::repaint);
    // checkFinished clears the marked flag on every state, deleted ones included, and emits one
    // repaint.
    m.checkFinished(0);
    QVERIFY(!a->marked && !b->marked);
    QCOMPARE(repaint.size(), 1);
}

void TstMachine::limits()
{
    QCOMPARE(maxStates(), 256);
    QCOMPARE(maxEvents(), 32);
}

void TstMachine::binaryStrings_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("binary");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("bits") << "0110" << true;
    QTest::newRow("other") << "01a" << false;
    // Only '0' and '1' are allowed, and checking stops at the first NUL character, so text after
    // it does not count; an empty string passes.
    QTest::newRow("nul ends") << QString("01") + QChar(0) + "zz" << true;
    QTest::newRow("wide char") << QString("0") + QChar(0x0131) << false;
}

void TstMachine::binaryStrings()
{
    QFETCH(QString, text);
    QFETCH(bool, binary);
    QCOMPARE(isBinaryString(text), binary);
}

QTEST_MAIN(TstMachine)
#include "tst_machine.moc"
