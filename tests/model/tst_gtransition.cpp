/*
 * Unit tests for GTransition, the cubic curve drawn between states, and GITransition, the initial
 * arrow. Each test builds a transition from explicit coordinates and calls one operation: border
 * point, straightening, setters, moves, hit tests, Bézier evaluation, assignment, tool tips or
 * deletion marking. It then compares the four curve points or the returned value with numbers
 * worked out by hand. The anonymous namespace supplies a display-settings stub, a condition
 * factory and a point comparison with a tolerance, because several expected points come from
 * trigonometry.
 */
#include "model/displaysettings.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"

#include <QtTest>

namespace {

// Display-settings stub whose two separator queries return the public flags, so a test can choose
// the tool-tip separator; setting comma switches "/" to ",".
class Settings : public DisplaySettings
{
public:
    bool isLineBreakSeparator() const override { return lineBreak; }
    bool isCommaSeparator() const override { return comma; }
    bool lineBreak = false;
    bool comma = false;
};

// Builds a heap condition from an input text and an optional output text, numbered 1 and 2;
// callers hand it straight to a GTransition constructor.
TransitionInfoBin* condition(const QString& in, const QString& out = QString())
{
    const IOInfoBin input(1, in, 0);
    const IOInfoBin output(2, out, 0);
    return new TransitionInfoBin(&input, &output);
}

struct Points
{
    QPointF start, c1, c2, end;
};

// Gathers start, both control points and end in curve order, so moves and straightening can be
// checked point by point.
Points pointsOf(const GTransition& t)
{
    return {QPointF(t.xpos, t.ypos), QPointF(t.c1x, t.c1y), QPointF(t.c2x, t.c2y),
            QPointF(t.endx, t.endy)};
}

// Compares each axis separately within eps; the default 1e-4 absorbs the rounding in expected
// values such as 130.6418 that come from sines and cosines.
bool near(const QPointF& a, const QPointF& b, double eps = 1e-4)
{
    return std::fabs(a.x() - b.x()) < eps && std::fabs(a.y() - b.y()) < eps;
}

} // namespace

class TstGTransition : public QObject
{
    Q_OBJECT

private slots:
    void circleBorderPointFollowsTheDirection_data();
    void circleBorderPointFollowsTheDirection();
    void straighteningLaysThirdsOrSelfLoop_data();
    void straighteningLaysThirdsOrSelfLoop();
    void straightSettersKeepThirdsUntilAControlPointMoves();
    void setPositionMovesOnlyTheStart();
    void movesWithSwitches_data();
    void movesWithSwitches();
    void handleHitIsStrictAndZoomDependent_data();
    void handleHitIsStrictAndZoomDependent();
    void overlappingHandlesPreferTheEarlierOne();
    void curveHitTest_data();
    void curveHitTest();
    void bezierPointRunsFromStartToEnd();
    void assignmentClonesTheCondition();
    void toolTipJoinsLabelAndOutput_data();
    void toolTipJoinsLabelAndOutput();
    void toolTipWithoutConditionDoesNotCrash();
    void initialArrowLaysOutLeftOfTheState();
    void initialArrowHitTest_data();
    void initialArrowHitTest();
    void initialArrowHandlesAndToolTip();
    void markDeletedKeepsTheListsAndClearsSelection();
};

void TstGTransition::circleBorderPointFollowsTheDirection_data()
{
    QTest::addColumn<QPointF>("toward");
    QTest::addColumn<double>("angle");
    QTest::addColumn<QPointF>("expected");
    // Circle centre (100,100), radius 40: the result lies on the border toward the target, so a
    // target on the left gives x 100 - 40 = 60 and one on the right gives 140.
    QTest::newRow("left") << QPointF(40, 100) << 0.0 << QPointF(60, 100);
    QTest::newRow("right") << QPointF(200, 100) << 0.0 << QPointF(140, 100);
    QTest::newRow("below") << QPointF(100, 300) << 0.0 << QPointF(100.00004, 140);
    // With the target on the centre there is no direction; the expected point is the same as for a
    // target straight below.
    QTest::newRow("centre itself") << QPointF(100, 100) << 0.0 << QPointF(100.00004, 140);
    // The angle is added in degrees: toward (140,100) points along 0°, and turned by 40° the point
    // is 100 + 40·cos40° = 130.6418, 100 + 40·sin40° = 125.7115.
    QTest::newRow("turned 40 degrees") << QPointF(140, 100) << 40.0 << QPointF(130.6418, 125.7115);
}

void TstGTransition::circleBorderPointFollowsTheDirection()
{
    QFETCH(QPointF, toward);
    QFETCH(double, angle);
    QFETCH(QPointF, expected);
    // Arguments in this call are centre x, centre y, radius, target x, target y and angle.
    const QPointF p = circleBorderPoint(100, 100, 40, toward.x(), toward.y(), angle);
    QVERIFY2(near(p, expected), qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
}

void TstGTransition::straighteningLaysThirdsOrSelfLoop_data()
{
    QTest::addColumn<bool>("selfLoop");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("c1");
    QTest::addColumn<QPointF>("c2");
    QTest::addColumn<QPointF>("end");
    // From (140,100) to (260,190) the offset is (120,90), so the control points sit at one and two
    // thirds: (180,130) and (220,160).
    QTest::newRow("between states") << false << QPointF(140, 100) << QPointF(180, 130)
                                    << QPointF(220, 160) << QPointF(260, 190);
    // The loop's end is the point 40° around A's border from its start, as in the "turned 40
    // degrees" row; both control points lie 120 from the centre, three radii out.
    QTest::newRow("self-loop") << true << QPointF(140, 100) << QPointF(215.9111, 68.9417)
                               << QPointF(168.8292, 198.2982) << QPointF(130.6418, 125.7115);
}

void TstGTransition::straighteningLaysThirdsOrSelfLoop()
{
    QFETCH(bool, selfLoop);
    QFETCH(QPointF, start);
    QFETCH(QPointF, c1);
    QFETCH(QPointF, c2);
    QFETCH(QPointF, end);

    GState a(nullptr, "A", QString(), 0, nullptr, 100, 100, 40, QPen(), false, {}, {});
    GState b(nullptr, "B", QString(), 1, nullptr, 300, 190, 40, QPen(), false, {}, {});
    // The given control points (0,0) and (500,500) lie off the line, so the test passes only if
    // straighten recomputes both; B's left border point at radius 40 is the given end (260,190).
    GTransition t(&a, selfLoop ? &a : &b, condition("go"), 140, 100, 0, 0, 500, 500, 260, 190,
                  QString(), false);
    t.straighten();
    const Points p = pointsOf(t);
    // A loop is laid around its state but never flagged straight.
    QCOMPARE(t.straight, !selfLoop);
    QVERIFY(near(p.start, start));
    QVERIFY2(near(p.c1, c1), qPrintable(QStringLiteral("%1,%2").arg(p.c1.x()).arg(p.c1.y())));
    QVERIFY2(near(p.c2, c2), qPrintable(QStringLiteral("%1,%2").arg(p.c2.x()).arg(p.c2.y())));
    QVERIFY(near(p.end, end));
}

void TstGTransition::straightSettersKeepThirdsUntilAControlPointMoves()
{
    // This constructor takes no control points; with straight true it lays them on the thirds, so
    // (0,0) to (90,0) gives c1 (30,0).
    GTransition t(nullptr, nullptr, static_cast<TransitionInfoBin*>(nullptr), 0, 0, 90, 0,
                  QString(), true);
    QVERIFY(near(QPointF(t.c1x, t.c1y), QPointF(30, 0)));
    // While straight, the end setter re-lays both thirds: end (90,90) gives c1 (30,30) and c2
    // (60,60).
    t.setEnd(90, 90);
    QVERIFY(near(QPointF(t.c1x, t.c1y), QPointF(30, 30)));
    QVERIFY(near(QPointF(t.c2x, t.c2y), QPointF(60, 60)));
    // Changing x alone still re-lays them: end (0,90) puts c2 at two thirds, (0,60).
    t.setEndX(0);
    QVERIFY(near(QPointF(t.c2x, t.c2y), QPointF(0, 60)));
    // Start (0,30) to end (0,90): c1 is at 30 + 60/3 = 50.
    t.setStart(0, 30);
    QVERIFY(near(QPointF(t.c1x, t.c1y), QPointF(0, 50)));

    // moveControl1 shifts c1 by the offset, from (0,50) to (5,50), and clears straight; after that
    // the end setter leaves both control points where they are.
    t.moveControl1(5, 0);
    QVERIFY(!t.straight);
    const QPointF c2(t.c2x, t.c2y);
    t.setEnd(300, 300);
    QVERIFY(near(QPointF(t.c1x, t.c1y), QPointF(5, 50)));
    QVERIFY(near(QPointF(t.c2x, t.c2y), c2));

    GTransition u;
    u.straight = true;
    // On a default transition, moving the second control point also clears straight.
    u.moveControl2(1, 1);
    QVERIFY(!u.straight);
}

void TstGTransition::setPositionMovesOnlyTheStart()
{
    GTransition t(nullptr, nullptr, static_cast<TransitionInfoBin*>(nullptr), 0, 0, 90, 0,
                  QString(), true);
    // Unlike setStart, setPosition leaves c1 and c2 at (30,0) and (60,0) even on a straight
    // transition, so they are no longer the thirds of (30,30) to (90,0).
    t.setPosition(30, 30);
    QCOMPARE(QPointF(t.xpos, t.ypos), QPointF(30, 30));
    QVERIFY(near(QPointF(t.c1x, t.c1y), QPointF(30, 0)));
    QVERIFY(near(QPointF(t.c2x, t.c2y), QPointF(60, 0)));
}

void TstGTransition::movesWithSwitches_data()
{
    // Factors of d = (30, 60) added to start, c1, c2 and end.
    QTest::addColumn<bool>("atEnd");
    QTest::addColumn<bool>("straight");
    QTest::addColumn<bool>("keepThirds");
    QTest::addColumn<bool>("near");
    QTest::addColumn<bool>("far");
    QTest::addColumn<QList<double>>("factors");
    using F = QList<double>;
    QTest::newRow("start straight thirds")
        << false << true << true << false << false << F{1, 2.0 / 3, 1.0 / 3, 0};
    QTest::newRow("start straight no thirds")
        << false << true << false << false << false << F{1, 0, 0, 0};
    QTest::newRow("start curved thirds")
        << false << false << true << false << false << F{1, 0, 0, 0};
    // near moves the control point next to the moved end along with it, here c1.
    QTest::newRow("start first") << false << false << false << true << false << F{1, 1, 0, 0};
    QTest::newRow("start first and second")
        << false << true << true << true << true << F{1, 1, 1, 0};
    QTest::newRow("start second alone")
        << false << false << false << false << true << F{1, 0, 0, 0};
    QTest::newRow("end straight thirds")
        << true << true << true << false << false << F{0, 1.0 / 3, 2.0 / 3, 1};
    QTest::newRow("end curved") << true << false << true << false << false << F{0, 0, 0, 1};
    // At the end, near stands for c2 and far for c1.
    QTest::newRow("end second") << true << true << true << true << false << F{0, 0, 1, 1};
    QTest::newRow("end second and first")
        << true << false << false << true << true << F{0, 1, 1, 1};
}

void TstGTransition::movesWithSwitches()
{
    QFETCH(bool, atEnd);
    QFETCH(bool, straight);
    QFETCH(bool, keepThirds);
    QFETCH(bool, near);
    QFETCH(bool, far);
    QFETCH(QList<double>, factors);

    // Start (0,0), controls (10,10) and (20,20), end (30,30): the straight rows start on the
    // thirds.
    GTransition t(nullptr, nullptr, nullptr, 0, 0, 10, 10, 20, 20, 30, 30, QString(), straight);
    const Points before = pointsOf(t);
    if (atEnd)
        t.moveEnd(30, 60, keepThirds, near, far);
    else
        t.moveStart(30, 60, keepThirds, near, far);
    const Points after = pointsOf(t);
    const QPointF d(30, 60);
    QVERIFY(::near(after.start, before.start + factors[0] * d));
    QVERIFY(::near(after.c1, before.c1 + factors[1] * d));
    QVERIFY(::near(after.c2, before.c2 + factors[2] * d));
    QVERIFY(::near(after.end, before.end + factors[3] * d));
    // No move changes the straight flag, even when the control points leave the thirds.
    QCOMPARE(t.straight, straight);
}

void TstGTransition::handleHitIsStrictAndZoomDependent_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPointF>("offset");
    QTest::addColumn<int>("expected");
    // Offset (4.9,4.9) is about 6.9 from the handle yet hits, so the hit area is a square of
    // half-width 5 at zoom 1, not a circle.
    QTest::newRow("zoom 1 inside") << 1.0 << QPointF(4.9, 4.9) << 4;
    // A point exactly on the edge misses: the comparison is strict.
    QTest::newRow("zoom 1 at 5") << 1.0 << QPointF(5, 0) << 0;
    QTest::newRow("zoom 1 at 5 down") << 1.0 << QPointF(0, -5) << 0;
    QTest::newRow("zoom 2 inside") << 2.0 << QPointF(-2.9, 2.9) << 4;
    // The half-width shrinks as zoom grows: 3 at zoom 2 and 2 at zoom 3 by these rows, and more
    // than 8.9 at zoom 0.5.
    QTest::newRow("zoom 2 at 3") << 2.0 << QPointF(3, 0) << 0;
    QTest::newRow("zoom 3 inside") << 3.0 << QPointF(1.9, 0) << 4;
    QTest::newRow("zoom 3 at 2") << 3.0 << QPointF(2, 0) << 0;
    QTest::newRow("zoom 0.5") << 0.5 << QPointF(8.9, 8.9) << 4;
}

void TstGTransition::handleHitIsStrictAndZoomDependent()
{
    QFETCH(double, zoom);
    QFETCH(QPointF, offset);
    QFETCH(int, expected);
    GTransition t(nullptr, nullptr, nullptr, 0, 0, 100, 0, 200, 0, 300, 0, QString(), false);
    // Handles are numbered 1 for start, 2 for the first control point, 3 for the second and 4 for
    // end, with 0 for none; each one is probed at the same offset.
    QCOMPARE(t.handleAt(300 + offset.x(), offset.y(), zoom), expected);
    QCOMPARE(t.handleAt(offset.x(), offset.y(), zoom), expected ? 1 : 0);
    QCOMPARE(t.handleAt(100 + offset.x(), offset.y(), zoom), expected ? 2 : 0);
    QCOMPARE(t.handleAt(200 + offset.x(), offset.y(), zoom), expected ? 3 : 0);
}

void TstGTransition::overlappingHandlesPreferTheEarlierOne()
{
    GTransition t(nullptr, nullptr, nullptr, 0, 0, 2, 0, 3, 0, 4, 0, QString(), false);
    // Start, c1, c2 and end at 0, 2, 3 and 4 all cover (3,0) and the start wins, so handles are
    // tried in the order start, c1, c2, end, and the first hit is returned rather than the
    // nearest.
    QCOMPARE(t.handleAt(3, 0, 1.0), 1);
    GTransition u(nullptr, nullptr, nullptr, 0, 0, 50, 0, 52, 0, 53, 0, QString(), false);
    // At (52,0) c2 lies exactly under the point, yet c1, 2 away, is returned first.
    QCOMPARE(u.handleAt(52, 0, 1.0), 2);
    QCOMPARE(u.handleAt(54, 0, 1.0), 2);
    // At (56,0) c1 is 6 away and out of reach, so c2, 4 away, is next.
    QCOMPARE(u.handleAt(56, 0, 1.0), 3);
}

void TstGTransition::curveHitTest_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");
    // On a straight line from (0,0), points less than 6 off it hit on either side and 6 misses.
    QTest::newRow("horizontal inside") << QPointF(100, 0) << QPointF(45, 5.9) << true;
    QTest::newRow("horizontal outside") << QPointF(100, 0) << QPointF(45, 6) << false;
    QTest::newRow("horizontal above") << QPointF(100, 0) << QPointF(45, -5.9) << true;
    // Along a vertical line, 1.9 and 4 off hit while 5 off misses, a narrower band than the 6 of
    // the horizontal rows.
    QTest::newRow("vertical by the straight rule") << QPointF(0, 100) << QPointF(1.9, 50) << true;
    QTest::newRow("vertical by the samples") << QPointF(0, 100) << QPointF(4, 45) << true;
    QTest::newRow("vertical outside") << QPointF(0, 100) << QPointF(5, 45) << false;
    // A point past the end on the line's own axis misses.
    QTest::newRow("vertical beyond the end") << QPointF(0, 100) << QPointF(0, 101) << false;
    QTest::newRow("diagonal across") << QPointF(100, 100) << QPointF(53, 50) << true;
    QTest::newRow("diagonal far") << QPointF(100, 100) << QPointF(60, 40) << false;
}

void TstGTransition::curveHitTest()
{
    QFETCH(QPointF, end);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);
    GTransition t(nullptr, nullptr, static_cast<TransitionInfoBin*>(nullptr), 0, 0, end.x(),
                  end.y(), QString(), true);
    QCOMPARE(t.contains(point.x(), point.y()), hit);
}

void TstGTransition::bezierPointRunsFromStartToEnd()
{
    // Controls (0,90) and (90,90) pull the curve between (0,0) and (90,0) toward y 90.
    GTransition t(nullptr, nullptr, nullptr, 0, 0, 0, 90, 90, 90, 90, 0, QString(), false);
    double x = 0;
    double y = 0;
    t.bezierPoint(0, x, y);
    QCOMPARE(QPointF(x, y), QPointF(0, 0));
    t.bezierPoint(1, x, y);
    QCOMPARE(QPointF(x, y), QPointF(90, 0));
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so x = (3·90 + 90)/8 = 45 and y =
    // (3·90 + 3·90)/8 = 67.5.
    t.bezierPoint(0.5, x, y);
    QVERIFY(near(QPointF(x, y), QPointF(45, 67.5)));
}

void TstGTransition::assignmentClonesTheCondition()
{
    GTransition a(nullptr, nullptr, condition("evA"), 1, 2, 3, 4, 5, 6, 7, 8, "d", false);
    a.selected = true;
    a.deleted = true;
    a.dragged = true;
    TransitionInfo* own = a.info;
    // Self-assignment keeps the very same condition object.
    a = a;
    QCOMPARE(a.info, own);

    GTransition b;
    b.info = condition("old");
    // Assigning over a transition that already has a condition gives b its own condition object
    // with a's input text, and copies the points, flags and description.
    b = a;
    QVERIFY(b.info != a.info);
    QCOMPARE(b.info->inputText(), QStringLiteral("evA"));
    QCOMPARE(pointsOf(b).end, QPointF(7, 8));
    QVERIFY(b.selected && b.deleted && b.dragged && !b.straight);
    QCOMPARE(b.description, QStringLiteral("d"));
}

void TstGTransition::toolTipJoinsLabelAndOutput_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("description");
    QTest::addColumn<bool>("comma");
    QTest::addColumn<QString>("expected");
    // With a machine, the tool tip is input, separator and output, with "/" by default.
    QTest::newRow("both") << "slot"
                          << "sig" << QString() << false << "slot/sig";
    QTest::newRow("comma") << "slot"
                           << "sig" << QString() << true << "slot,sig";
    // An empty output drops the separator, and the description follows on a new line.
    QTest::newRow("label only") << "ev" << QString() << "why" << false << "ev\nwhy";
    // An empty input leaves the output alone, with no leading separator.
    QTest::newRow("output only") << QString() << "sig" << QString() << false << "sig";
    // A description alone still starts with the newline.
    QTest::newRow("description only") << QString() << QString() << "x" << false << "\nx";
}

void TstGTransition::toolTipJoinsLabelAndOutput()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(QString, description);
    QFETCH(bool, comma);
    QFETCH(QString, expected);
    Machine machine;
    Settings settings;
    settings.comma = comma;
    GTransition t(nullptr, nullptr, condition(in, out), 0, 0, 0, 0, 0, 0, 0, 0, description, true);
    QCOMPARE(t.toolTipText(&machine, &settings), expected);
    // Without a machine the text is input, "/" and output, whatever the settings or description.
    QCOMPARE(t.toolTipText(nullptr, &settings), in + "/" + out);
    // The tool-tip area is a 6 by 6 square starting 3 left of and above the point: (10,20) gives
    // (7,17).
    QCOMPARE(t.toolTipRect(QPoint(10, 20)), QRect(7, 17, 6, 6));
}

void TstGTransition::toolTipWithoutConditionDoesNotCrash()
{
    Machine machine;
    Settings settings;
    GTransition t;
    t.description = QStringLiteral("note");
    // With no condition only the newline and the description remain.
    QCOMPARE(t.toolTipText(&machine, &settings), QStringLiteral("\nnote"));
    // With neither machine nor condition the bare separator is returned.
    QCOMPARE(t.toolTipText(nullptr, nullptr), QStringLiteral("/"));
}

void TstGTransition::initialArrowLaysOutLeftOfTheState()
{
    GState phantom;
    GState s(nullptr, "S", QString(), 0, nullptr, 200, 150, 40, QPen(), false, {}, {});
    GITransition arrow(&phantom, &s);
    // S is at (200,150) with radius 40, so the arrow ends at its left border, x 160, and starts 60
    // further left at x 100, level with the centre.
    QCOMPARE(QPointF(arrow.xpos, arrow.ypos), QPointF(100, 150));
    QCOMPARE(QPointF(arrow.endx, arrow.endy), QPointF(160, 150));
    // The start is the phantom state passed in and the end is S; an initial arrow carries no
    // condition.
    QCOMPARE(arrow.start, static_cast<State*>(&phantom));
    QCOMPARE(arrow.end, static_cast<State*>(&s));
    QVERIFY(!arrow.info);

    GITransition copy;
    // Assignment copies the end point and the end state.
    copy = arrow;
    QCOMPARE(QPointF(copy.endx, copy.endy), QPointF(160, 150));
    QCOMPARE(copy.end, arrow.end);
}

void TstGTransition::initialArrowHitTest_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("hit");
    // The arrow is hit less than 5 from its line; exactly 5 misses.
    QTest::newRow("horizontal inside")
        << QPointF(100, 150) << QPointF(160, 150) << QPointF(130, 154.9) << true;
    QTest::newRow("horizontal at 5")
        << QPointF(100, 150) << QPointF(160, 150) << QPointF(130, 155) << false;
    // The end point itself misses, so the hit area stops short of the end.
    QTest::newRow("horizontal beyond")
        << QPointF(100, 150) << QPointF(160, 150) << QPointF(160, 150) << false;
    // An arrow drawn right to left is also hit along its reversed direction.
    QTest::newRow("reversed") << QPointF(160, 150) << QPointF(100, 150) << QPointF(101, 146)
                              << true;
    QTest::newRow("vertical inside")
        << QPointF(100, 100) << QPointF(100, 160) << QPointF(104.9, 130) << true;
    QTest::newRow("vertical across by 5")
        << QPointF(100, 100) << QPointF(100, 160) << QPointF(95, 130) << false;
    QTest::newRow("vertical beyond the end")
        << QPointF(100, 160) << QPointF(100, 100) << QPointF(100, 160) << false;
    // On an upward arrow, a point 4 off and 1 short of the end still hits.
    QTest::newRow("vertical upward")
        << QPointF(100, 160) << QPointF(100, 100) << QPointF(96, 101) << true;
}

void TstGTransition::initialArrowHitTest()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(QPointF, point);
    QFETCH(bool, hit);
    GITransition arrow;
    arrow.setPosition(start.x(), start.y());
    arrow.endx = end.x();
    arrow.endy = end.y();
    QCOMPARE(arrow.contains(point.x(), point.y()), hit);
}

void TstGTransition::initialArrowHandlesAndToolTip()
{
    GITransition arrow;
    arrow.setPosition(100, 150);
    arrow.endx = 160;
    arrow.endy = 150;
    // Near the start handleAt returns 11 and near the end 14; at zoom 1, 4.9 off the start hits.
    QCOMPARE(arrow.handleAt(104.9, 150, 1.0), 11);
    // At zoom 2, (157.1,152) is inside half-width 3 of the end (160,150), while (157,150) is
    // exactly 3 away and misses under the strict rule.
    QCOMPARE(arrow.handleAt(157.1, 152, 2.0), 14);
    QCOMPARE(arrow.handleAt(157, 150, 2.0), 0);
    Machine machine;
    // An initial arrow gives empty tool-tip text even with a machine.
    QCOMPARE(arrow.toolTipText(&machine, nullptr), QString());
    // move shifts start and end together by the same offset.
    arrow.move(5, -5);
    QCOMPARE(QPointF(arrow.xpos, arrow.ypos), QPointF(105, 145));
    QCOMPARE(QPointF(arrow.endx, arrow.endy), QPointF(165, 145));
}

void TstGTransition::markDeletedKeepsTheListsAndClearsSelection()
{
    GState a;
    GState b;
    auto* t = new GTransition(&a, &b, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, QString(), true);
    a.outgoing.append(t);
    b.incoming.append(t);
    t->selected = true;
    // Marking sets deleted and clears selected, but leaves the transition in both states' lists.
    markTransitionDeleted(&a, t);
    QVERIFY(t->deleted);
    QVERIFY(!t->selected);
    QCOMPARE(a.outgoing.size(), 1);
    QCOMPARE(b.incoming.size(), 1);
    // A null transition is accepted.
    markTransitionDeleted(&a, nullptr);
    delete t;
}

QTEST_GUILESS_MAIN(TstGTransition)
#include "tst_gtransition.moc"
