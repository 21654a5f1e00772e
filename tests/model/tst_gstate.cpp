/*
 * Tests GState, the drawn state of a task, both alone and with transitions held by a Machine. A
 * Fixture places A at (100, 100) and B at (300, 100) with radius 40 and attaches transitions to
 * them. Tests then move, reattach, copy and restore those transitions and compare their four
 * points, read via pointsOf, against numbers worked from the geometry. Other tests cover the
 * constructors and assignment, the tooltip text and rectangle, code text checks, next-state lookup
 * and the list helpers.
 */
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QtTest>

namespace {

TransitionInfoBin* condition(const QString& in, const QString& out = QString())
{
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, out, 0);
    return new TransitionInfoBin(&input, &output);
}

// Compares two points component by component within eps, since the moved and projected points come
// from floating-point division.
bool near(const QPointF& a, const QPointF& b, double eps = 1e-4)
{
    return std::fabs(a.x() - b.x()) < eps && std::fabs(a.y() - b.y()) < eps;
}

// The order is start, first control, second control, end, the order the factors in the moveBy data
// follow.
QList<QPointF> pointsOf(const GTransition* t)
{
    return {QPointF(t->xpos, t->ypos), QPointF(t->c1x, t->c1y), QPointF(t->c2x, t->c2y),
            QPointF(t->endx, t->endy)};
}

// A task with two states A (100, 100) and B (300, 100), both radius 40; the
// machine owns everything attached to them.
struct Fixture
{
    Fixture()
    {
        a = machine.newState("A", QString(), 0, nullptr, 100, 100, 40, 1.0, QPen(), false, false,
                             {}, {});
        b = machine.newState("B", QString(), 1, nullptr, 300, 100, 40, 1.0, QPen(), false, false,
                             {}, {});
    }
    GTransition* add(GState* from, GState* to, QPointF s, QPointF c1, QPointF c2, QPointF e,
                     bool straight)
    {
        auto* t = new GTransition(from, to, condition("ev"), s.x(), s.y(), c1.x(), c1.y(), c2.x(),
                                  c2.y(), e.x(), e.y(), QString(), straight);
        // No project is passed here; from's machine still takes the transition, as the tests check
        // with ownsTransition.
        from->attachTransition(nullptr, t, false);
        return t;
    }
    Machine machine;
    GState* a = nullptr;
    GState* b = nullptr;
};

} // namespace

class TstGState : public QObject
{
    Q_OBJECT

private slots:
    void defaultStateHasStartValues();
    void fullConstructorTakesPenColourAndWidth();
    void textRectIsTheInscribedSquare_data();
    void textRectIsTheInscribedSquare();
    void toolTipRectTruncatesTheCentre();
    void toolTipTextAlignsTheColumns_data();
    void toolTipTextAlignsTheColumns();
    void addTransitionLaysThirdsWhenNoControlPointsAreGiven();
    void attachWithoutEndLeavesIncomingListsAlone();
    void moveByMovesEveryKindOfTransitionEnd_data();
    void moveByMovesEveryKindOfTransitionEnd();
    void moveByMovesTheInitialArrowOfTheInitialStateOnly();
    void reattachProjectsEndsOntoTheCircle();
    void copyTransitionsCopiesSelfLoopsTwice();
    void restoreTransitionsStopsAtTheShorterSequence();
    void nextStateTakesTheFirstAcceptingLiveTransition();
    void conditionFlagsOfLiveTransitions();
    void assignmentCopiesValuesButNotFlags();
    void codeTextChecks_data();
    void codeTextChecks();
    void listQueries();
};

void TstGState::defaultStateHasStartValues()
{
    GState s;
    QCOMPARE(s.radius, 40);
    QCOMPARE(s.pen.color(), QColor(0, 0, 0, 255));
    QCOMPARE(s.pen.width(), 1);
    QCOMPARE(s.brush.color(), QColor(255, 255, 255, 255));
    QCOMPARE(s.brush.style(), Qt::SolidPattern);
    QCOMPARE(s.code, 0);
    QVERIFY(!s.machine);
    QVERIFY(s.name.isEmpty() && s.description.isEmpty() && s.entry_actions.isEmpty() &&
            s.exit_actions.isEmpty());
    QVERIFY(!s.finalstate && !s.high && !s.vartrace && !s.selected && !s.deleted && !s.marked);
    QVERIFY(!s.mooreOutputs);
    QVERIFY(!s.parent());
}

void TstGState::fullConstructorTakesPenColourAndWidth()
{
    QPen pen(Qt::red);
    pen.setWidth(3);
    pen.setStyle(Qt::DashLine);
    GState s(nullptr, "S", "d", 7, nullptr, 1.5, 2.5, 30, pen, true, "in", "out");
    QCOMPARE(s.pen.color(), QColor(Qt::red));
    QCOMPARE(s.pen.width(), 3);
    QCOMPARE(s.radius, 30);
    QCOMPARE(s.code, 7);
    QVERIFY(s.finalstate);
    QCOMPARE(s.entry_actions, QStringLiteral("in"));
    QCOMPARE(s.exit_actions, QStringLiteral("out"));
    QCOMPARE(QPointF(s.xpos, s.ypos), QPointF(1.5, 2.5));
}

void TstGState::textRectIsTheInscribedSquare_data()
{
    QTest::addColumn<bool>("final");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    // A normal state's text square is the inscribed one: 40 / sqrt 2 ≈ 28.2843 either side of 100
    // gives 71.7157 to 128.2843; a final state's square is 2 smaller on each side, 73.7157 to
    // 126.2843.
    QTest::newRow("final") << true << 73.7157 << 126.2843;
    QTest::newRow("normal") << false << 71.7157 << 128.2843;
}

void TstGState::textRectIsTheInscribedSquare()
{
    QFETCH(bool, final);
    QFETCH(double, low);
    QFETCH(double, high);
    GState s(nullptr, "S", QString(), 0, nullptr, 100, 100, 40, QPen(), final, {}, {});
    const DRect r = s.textRect();
    QVERIFY(std::fabs(r.x1 - low) < 1e-4 && std::fabs(r.y1 - low) < 1e-4);
    QVERIFY(std::fabs(r.x2 - high) < 1e-4 && std::fabs(r.y2 - high) < 1e-4);
}

void TstGState::toolTipRectTruncatesTheCentre()
{
    GState s;
    s.setPosition(10.7, -3.5);
    // 10.7 and -3.5 truncate toward zero to 10 and -3; less the radius 40 that gives -30 and -43,
    // and the side is twice the radius, 80.
    QCOMPARE(s.toolTipRect(QPoint(0, 0)), QRect(-30, -43, 80, 80));
}

void TstGState::toolTipTextAlignsTheColumns_data()
{
    QTest::addColumn<int>("machineType");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // For type 0 every label is padded to 15 columns and further description lines are indented 15
    // spaces; type 2 has no ID line, one space after Name: and a 6-column indent. Without a
    // description the text ends after the ID line's break, and a trailing break leaves an indented
    // empty last line.
    QTest::newRow("task") << 0 << "two\nlines"
                          << "Name:          Idle\nID:            3\nDescription:   two\n"
                             "               lines";
    QTest::newRow("task without description")
        << 0 << QString() << "Name:          Idle\nID:            3\n";
    QTest::newRow("trailing line break") << 0 << "x\n"
                                         << "Name:          Idle\nID:            3\n"
                                            "Description:   x\n               ";
    QTest::newRow("type 2") << 2 << "a\nb"
                            << "Name: Idle\nDescription:      a\n      b";
}

void TstGState::toolTipTextAlignsTheColumns()
{
    QFETCH(int, machineType);
    QFETCH(QString, description);
    QFETCH(QString, expected);
    Machine machine;
    machine.type = machineType;
    GState s(&machine);
    s.name = QStringLiteral("Idle");
    s.code = 3;
    s.description = description;
    QCOMPARE(s.toolTipText(nullptr, nullptr), expected);
}

void TstGState::addTransitionLaysThirdsWhenNoControlPointsAreGiven()
{
    Fixture f;
    f.a->addTransition(nullptr, f.b, condition("ev"), 140, 100, 260, 160, 0, 0, 0, 0, "d", false,
                       false);
    QCOMPARE(f.a->outgoing.size(), 1);
    GTransition* t = f.a->outgoing.first();
    QCOMPARE(f.b->incoming, QList<GTransition*>{t});
    QVERIFY(!t->straight);
    // Zero control points are laid on thirds of the line from (140, 100) to (260, 160): one third
    // along is (180, 120), two thirds (220, 140).
    QVERIFY(near(QPointF(t->c1x, t->c1y), QPointF(180, 120)));
    QVERIFY(near(QPointF(t->c2x, t->c2y), QPointF(220, 140)));
    QCOMPARE(t->description, QStringLiteral("d"));
    QVERIFY(f.machine.ownsTransition(t));

    // A nonzero control coordinate, c1y 1 here, is kept as given rather than laid on the line.
    f.a->addTransition(nullptr, f.b, condition("ev2"), 140, 100, 260, 160, 0, 1, 0, 0, QString(),
                       true, false);
    QCOMPARE(f.a->outgoing.last()->c1y, 1.0);
}

void TstGState::attachWithoutEndLeavesIncomingListsAlone()
{
    Fixture f;
    auto* t =
        new GTransition(f.a, nullptr, condition("ev"), 0, 0, 0, 0, 0, 0, 0, 0, QString(), true);
    // With no end state only A's outgoing list changes; the machine still owns the transition.
    f.a->attachTransition(nullptr, t, false);
    QCOMPARE(f.a->outgoing.size(), 1);
    QVERIFY(f.a->incoming.isEmpty());
    QVERIFY(f.b->incoming.isEmpty());
    QVERIFY(f.machine.ownsTransition(t));
}

void TstGState::moveByMovesEveryKindOfTransitionEnd_data()
{
    // The transition's four points move by these multiples of d when state A
    // moves by d.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<QList<double>>("factors");
    using F = QList<double>;
    // An end-less transition moves like a straight outgoing one: the start moves fully, the
    // controls by 2/3 and 1/3 so they stay on the line, and the end stays.
    QTest::newRow("out, no end") << "noEnd" << false << F{1, 2.0 / 3, 1.0 / 3, 0};
    // Selected transitions and self-loops move whole with the state.
    QTest::newRow("out, no end, selected") << "noEnd" << true << F{1, 1, 1, 1};
    QTest::newRow("self-loop") << "loop" << false << F{1, 1, 1, 1};
    QTest::newRow("out, straight") << "outStraight" << false << F{1, 2.0 / 3, 1.0 / 3, 0};
    // A curved transition moves only the control next to the moved end, here the one on A's side.
    QTest::newRow("out, curved") << "outCurved" << false << F{1, 1, 0, 0};
    QTest::newRow("in, straight") << "inStraight" << false << F{0, 1.0 / 3, 2.0 / 3, 1};
    QTest::newRow("in, curved") << "inCurved" << false << F{0, 0, 1, 1};
    // A transition from the machine's phantomState moves like a straight incoming one unless it is
    // selected.
    QTest::newRow("in, from placeholder") << "inPhantom" << false << F{0, 1.0 / 3, 2.0 / 3, 1};
    QTest::newRow("in, from placeholder, selected") << "inPhantom" << true << F{1, 1, 1, 1};
}

void TstGState::moveByMovesEveryKindOfTransitionEnd()
{
    QFETCH(QString, kind);
    QFETCH(bool, selected);
    QFETCH(QList<double>, factors);
    Fixture f;
    const QPointF s(140, 100), c1(180, 110), c2(220, 120), e(260, 130);
    GTransition* t = nullptr;
    if (kind == "noEnd")
        t = f.add(f.a, nullptr, s, c1, c2, e, true);
    else if (kind == "loop")
        t = f.add(f.a, f.a, s, c1, c2, e, false);
    else if (kind == "outStraight")
        t = f.add(f.a, f.b, s, c1, c2, e, true);
    else if (kind == "outCurved")
        t = f.add(f.a, f.b, s, c1, c2, e, false);
    else if (kind == "inStraight")
        t = f.add(f.b, f.a, s, c1, c2, e, true);
    else if (kind == "inCurved")
        t = f.add(f.b, f.a, s, c1, c2, e, false);
    else if (kind == "inPhantom")
        t = f.add(f.machine.phantomState, f.a, s, c1, c2, e, true);
    QVERIFY(t);
    t->selected = selected;

    const QList<QPointF> before = pointsOf(t);
    const QPointF d(30, 60);
    // d is (30, 60), so A goes from (100, 100) to (130, 160) while B stays put.
    f.a->moveBy(d.x(), d.y(), &f.machine);
    const QList<QPointF> after = pointsOf(t);
    for (int i = 0; i < 4; ++i)
        QVERIFY2(near(after[i], before[i] + factors[i] * d), qPrintable(QString::number(i)));
    QCOMPARE(QPointF(f.a->xpos, f.a->ypos), QPointF(130, 160));
    QCOMPARE(QPointF(f.b->xpos, f.b->ypos), QPointF(300, 100));
}

void TstGState::moveByMovesTheInitialArrowOfTheInitialStateOnly()
{
    Fixture f;
    // A, made first, is the initial state; the arrow's head sits at (60, 100), the radius 40 left
    // of A's centre.
    QCOMPARE(f.machine.initialState, f.a);
    GITransition* arrow = f.machine.initialTransition;
    // Moving B leaves the arrow alone; moving A by (10, 20) carries both ends, the start from (0,
    // 100) to (10, 120) and the head to (70, 120).
    f.b->moveBy(10, 10, &f.machine);
    QCOMPARE(QPointF(arrow->endx, arrow->endy), QPointF(60, 100));
    f.a->moveBy(10, 20, &f.machine);
    QCOMPARE(QPointF(arrow->xpos, arrow->ypos), QPointF(10, 120));
    QCOMPARE(QPointF(arrow->endx, arrow->endy), QPointF(70, 120));
    // With no machine given, the arrow stays where it was.
    f.a->moveBy(1, 1, nullptr);
    QCOMPARE(QPointF(arrow->endx, arrow->endy), QPointF(70, 120));
}

void TstGState::reattachProjectsEndsOntoTheCircle()
{
    Fixture f;
    GTransition* out = f.add(f.a, f.b, {140, 100}, {180, 50}, {220, 50}, {260, 100}, false);
    GTransition* in = f.add(f.b, f.a, {260, 100}, {0, 0}, {0, 0}, {140, 100}, false);
    in->straighten();
    GTransition* loop = f.add(f.a, f.a, {100, 60}, {90, 0}, {110, 0}, {110, 61}, false);
    const QList<QPointF> loopBefore = pointsOf(loop);

    // Radius 60: the outgoing start goes to 100 + 60 = 160 and keeps its curved control; the
    // straightened incoming end goes to 160 with its first control a third of the way from B's
    // start, 260 - 100/3; the loop's start goes to the circle's top, 100 - 60 = 40.
    f.a->reattachTransitions(&f.machine, 60);
    QVERIFY(near(QPointF(out->xpos, out->ypos), QPointF(160, 100)));
    QCOMPARE(QPointF(out->c1x, out->c1y), QPointF(180, 50));
    QVERIFY(near(QPointF(in->endx, in->endy), QPointF(160, 100)));
    QVERIFY(near(QPointF(in->c1x, in->c1y), QPointF(260 - 100.0 / 3, 100)));
    // The loop keeps its shape: all points move by the start's offset.
    const QPointF shift = QPointF(loop->xpos, loop->ypos) - loopBefore[0];
    QVERIFY(near(QPointF(loop->xpos, loop->ypos), QPointF(100, 40), 1e-3));
    QVERIFY(near(QPointF(loop->endx, loop->endy), loopBefore[3] + shift));
    QVERIFY(near(QPointF(loop->c2x, loop->c2y), loopBefore[2] + shift));
    // The initial-state arrow's head goes onto the new circle.
    QVERIFY(near(QPointF(f.machine.initialTransition->endx, f.machine.initialTransition->endy),
                 QPointF(40, 100)));
}

void TstGState::copyTransitionsCopiesSelfLoopsTwice()
{
    Fixture f;
    GTransition* loop = f.add(f.a, f.a, {100, 60}, {90, 0}, {110, 0}, {110, 61}, false);
    f.add(f.a, f.b, {140, 100}, {0, 0}, {0, 0}, {260, 100}, true);
    f.add(f.b, f.a, {260, 100}, {0, 0}, {0, 0}, {140, 100}, true);
    loop->selected = true;

    GState copy(&f.machine);
    // A's self-loop is both outgoing and incoming, so besides A->B and B->A the copy holds two
    // copies of it, giving two in each list.
    copy.copyTransitionsFrom(f.a, false);
    QCOMPARE(copy.outgoing.size(), 2);
    QCOMPARE(copy.incoming.size(), 2);
    for (GTransition* t : copy.outgoing + copy.incoming) {
        QVERIFY(!f.machine.ownsTransition(t));
        QVERIFY(t != loop);
    }
    // Copies still name the original A as start, keep the selected flag and get their own info
    // with the same input text; the machine owns none of them.
    QCOMPARE(copy.outgoing.first()->start, static_cast<State*>(f.a));
    QVERIFY(copy.outgoing.first()->selected);
    QVERIFY(copy.outgoing.first()->info != loop->info);
    QCOMPARE(copy.outgoing.first()->info->inputText(), QStringLiteral("ev"));

    // A scratch state replaces its earlier copies.
    copy.copyTransitionsFrom(f.b, true);
    // B has one transition each way, B->A out and A->B in; a null source with the flag set empties
    // both lists.
    QCOMPARE(copy.outgoing.size(), 1);
    QCOMPARE(copy.incoming.size(), 1);
    copy.copyTransitionsFrom(nullptr, true);
    QVERIFY(copy.outgoing.isEmpty() && copy.incoming.isEmpty());
}

void TstGState::restoreTransitionsStopsAtTheShorterSequence()
{
    Fixture f;
    GTransition* t1 = f.add(f.a, f.b, {140, 100}, {0, 0}, {0, 0}, {260, 100}, true);
    GTransition* t2 = f.add(f.b, f.a, {260, 100}, {0, 0}, {0, 0}, {140, 100}, true);
    GTransition* extra = f.add(f.b, nullptr, {300, 140}, {0, 0}, {0, 0}, {300, 200}, true);

    GState saved(&f.machine);
    // saved holds copies of A's two transitions, A->B and B->A; restoring pairs them with t1 and
    // t2 in that order and stops there, so extra keeps its description.
    saved.copyTransitionsFrom(f.a, false);
    t1->setPosition(1, 1);
    t2->endx = 2;
    extra->description = QStringLiteral("untouched");
    f.a->restoreTransitions(&saved, {t1, t2, extra});
    // Each paired transition takes the saved points back: t1's start returns to (140, 100) and
    // t2's end to 140, while A's outgoing list keeps its one entry.
    QCOMPARE(QPointF(t1->xpos, t1->ypos), QPointF(140, 100));
    QCOMPARE(t2->endx, 140.0);
    QCOMPARE(extra->description, QStringLiteral("untouched"));
    QCOMPARE(f.a->outgoing.size(), 1);
    saved.copyTransitionsFrom(nullptr, true);
}

void TstGState::nextStateTakesTheFirstAcceptingLiveTransition()
{
    Fixture f;
    // The deleted self-loop comes first and matches ev, yet it is skipped in favour of the live
    // A->B.
    GTransition* dead = f.add(f.a, f.a, {0, 0}, {0, 0}, {0, 0}, {0, 0}, true);
    dead->deleted = true;
    GTransition* live = f.add(f.a, f.b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, true);
    delete live->info;
    live->info = condition("ev", "out");
    IOInfoBin value(1, QStringLiteral("ev"), 0);
    IOInfo* output = nullptr;
    // On a match the output pointer is set to that transition's output.
    QCOMPARE(f.a->nextState(&value, &output), f.b);
    QCOMPARE(output, live->info->output);

    IOInfoBin other(1, QStringLiteral("zz"), 0);
    IOInfo* untouched = &value;
    // With no match the result is null and the output pointer keeps its old value.
    QVERIFY(!f.a->nextState(&other, &untouched));
    QCOMPARE(untouched, static_cast<IOInfo*>(&value));
}

void TstGState::conditionFlagsOfLiveTransitions()
{
    Fixture f;
    GTransition* t = f.add(f.a, f.b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, true);
    QVERIFY(!f.a->hasAnyCondition());
    // setAny on the only transition's input makes A report an any-condition; setDefault makes it
    // report a default one.
    t->info->input->setAny(true);
    QVERIFY(f.a->hasAnyCondition());
    t->info->input->setDefault(true);
    QVERIFY(f.a->hasDefaultCondition());
    // Once the transition is deleted its flags stop counting and both live counts drop to 0, while
    // outgoingCount still counts it.
    t->deleted = true;
    QVERIFY(!f.a->hasDefaultCondition());
    QCOMPARE(f.a->countLiveOutgoing(), 0);
    QCOMPARE(f.b->countLiveIncoming(), 0);
    QCOMPARE(f.a->outgoingCount(), 1);
}

void TstGState::assignmentCopiesValuesButNotFlags()
{
    Machine machine;
    GState source(&machine, "S", "d", 5, new IOInfoBin(3, QStringLiteral("01"), 0), 7, 8, 50,
                  QPen(Qt::blue), true, "in", "out");
    source.high = true;
    source.selected = true;
    GState target;
    target.vartrace = true;
    target.deleted = true;
    // Assignment copies machine, name, code, radius, pen and actions; finalstate and high end
    // false whatever the source has, selected is not taken, and target keeps its own vartrace and
    // deleted.
    target = source;
    QCOMPARE(target.machine, &machine);
    QCOMPARE(target.name, QStringLiteral("S"));
    QCOMPARE(target.code, 5);
    QCOMPARE(target.radius, 50);
    QCOMPARE(target.pen.color(), QColor(Qt::blue));
    QCOMPARE(target.entry_actions, QStringLiteral("in"));
    QVERIFY(!target.finalstate && !target.high && target.vartrace && target.deleted &&
            !target.selected);
    // Each state owns its own Moore-output value.
    QVERIFY(target.mooreOutputs && target.mooreOutputs != source.mooreOutputs);
    QCOMPARE(target.mooreOutputs->plainText(), QStringLiteral("01"));

    // The copy constructor takes the radius but leaves the name empty and the Moore outputs null.
    GState copy(source);
    QCOMPARE(copy.radius, 50);
    QVERIFY(copy.name.isEmpty() && !copy.mooreOutputs);

    // Copying into a plain State keeps finalstate and gives it its own Moore outputs.
    State record(source);
    QVERIFY(record.mooreOutputs && record.mooreOutputs != source.mooreOutputs);
    QVERIFY(record.finalstate && !record.high);
}

void TstGState::codeTextChecks_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("binary ok") << 0 << "0101" << true << true;
    QTest::newRow("binary bad") << 0 << "012" << false << false;
    QTest::newRow("decimal ok") << 1 << "42" << true << true;
    // Decimal 4a fails isValidCodeText, yet acceptsCodeText still lets it through.
    QTest::newRow("decimal bad") << 1 << "4a" << false << true;
}

void TstGState::codeTextChecks()
{
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(bool, accepted);
    QCOMPARE(State::isValidCodeText(type, text), valid);
    QCOMPARE(State::acceptsCodeText(type, text), accepted);
    State s;
    s.setCode(12);
    // codeText gives 12 for both type 0 and type 1.
    QCOMPARE(s.codeText(type), QStringLiteral("12"));
}

void TstGState::listQueries()
{
    Fixture f;
    GTransition* t = f.add(f.a, f.b, {0, 0}, {0, 0}, {0, 0}, {0, 0}, true);
    QCOMPARE(f.a->outgoingAt(0), t);
    // An index past either end of the list gives null.
    QVERIFY(!f.a->outgoingAt(1));
    QVERIFY(!f.a->outgoingAt(-1));
    QCOMPARE(f.b->incomingAt(0), t);
    QCOMPARE(f.a->indexOfOutgoing(t), 0);
    // t is not in A's incoming list, so its index there is -1.
    QCOMPARE(f.a->indexOfIncoming(t), -1);
    // With t in B's incoming list twice, one removeIncoming call clears both entries.
    f.b->incoming.append(t);
    f.b->removeIncoming(t);
    QVERIFY(f.b->incoming.isEmpty());
    // Only checks that dumpTransitions runs without failing.
    f.a->dumpTransitions();
}

QTEST_MAIN(TstGState)
#include "tst_gstate.moc"
