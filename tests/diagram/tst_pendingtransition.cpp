/*
 * Tests PendingTransition, which starts a transition when the mouse is pressed on a state and
 * follows the pointer until the mouse is released. begin converts the pressed pixel to model
 * coordinates by dividing by the zoom, and starts only if a state of the given machine lies there.
 * follow moves the end and returns the rectangle to repaint. CanvasFixture supplies the task with
 * its states a and b.
 */
#include "canvasfixture.h"
#include "diagram/pendingtransition.h"

#include <QtTest>

#include <cmath>

class TstPendingTransition : public QObject
{
    Q_OBJECT

private slots:
    void startsOnlyOnAState();
    void layout_data();
    void layout();
};

void TstPendingTransition::startsOnlyOnAState()
{
    CanvasFixture f;
    PendingTransition p;
    // Neither a pixel that hits no state nor a null machine starts a transition.
    QVERIFY(!p.begin(f.task, QPoint(700, 700), 1.0));
    QVERIFY(!p.isPending());
    QVERIFY(!p.begin(nullptr, QPoint(100, 100), 1.0));
    // At zoom 2 the pixel (250, 200) is the model point (125, 100) on A.
    QVERIFY(p.begin(f.task, QPoint(250, 200), 2.0));
    QCOMPARE(p.startState(), f.a);
    QCOMPARE(QPointF(p.transition()->xpos, p.transition()->ypos), QPointF(140, 100));
    // The pending transition has no end state yet, and it is not in A's outgoing list until it is
    // finished.
    QCOMPARE(p.transition()->endState(), nullptr);
    QVERIFY(!f.a->outgoing.contains(p.transition()));
    // A second press drops the leftover (the sanitizer sees a leak
    // otherwise) and starts afresh.
    QVERIFY(p.begin(f.task, QPoint(600, 200), 2.0));
    QCOMPARE(p.startState(), f.b);
    // A press that misses also drops the earlier transition, so nothing is left pending.
    QVERIFY(!p.begin(f.task, QPoint(0, 0), 1.0));
    QVERIFY(!p.isPending());
}

void TstPendingTransition::layout_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<bool>("straight");

    // In this row the pointer is straight below A, so the start moves to (100, 140) on A's lower
    // side and the end sits at the pointer.
    QTest::newRow("loose") << QPoint(100, 300) << QPointF(100, 140) << QPointF(100, 300) << true;
    // Over B the start faces B's centre and the end the pointer.
    QTest::newRow("to another state")
        << QPoint(300, 70) << QPointF(140, 100) << QPointF(300, 60) << true;
    // Ending back over A gives a curved transition, so the control points of a straight line are
    // not checked for this row.
    QTest::newRow("back over its own state")
        << QPoint(130, 100) << QPointF(140, 100) << QPointF(130.642, 125.712) << false;
}

void TstPendingTransition::layout()
{
    QFETCH(QPoint, to);
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(bool, straight);

    CanvasFixture f;
    PendingTransition p;
    // The press is at zoom 1, so pixel (120, 100) is also the model point.
    QVERIFY(p.begin(f.task, QPoint(120, 100), 1.0));
    const QRect dirty = p.follow(f.task, to, 1.0);
    const GTransition* t = p.transition();
    // The expected values are rounded to three decimals, so doubles are compared within 1e-3.
    auto near = [](double u, double v) { return std::fabs(u - v) < 1e-3; };
    QVERIFY2(near(t->xpos, start.x()) && near(t->ypos, start.y()),
             qPrintable(QString("start %1,%2").arg(t->xpos).arg(t->ypos)));
    QVERIFY2(near(t->endx, end.x()) && near(t->endy, end.y()),
             qPrintable(QString("end %1,%2").arg(t->endx).arg(t->endy)));
    QCOMPARE(t->straight, straight);
    // A straight transition keeps its control points at one and two thirds of the way. For the
    // loose row, c1x = 100 + 0/3 = 100 and c2y = 140 + 2·160/3 ≈ 246.667.
    if (straight) {
        QVERIFY(near(t->c1x, start.x() + (end.x() - start.x()) / 3));
        QVERIFY(near(t->c2y, start.y() + 2 * (end.y() - start.y()) / 3));
    }
    // The repaint covers where it was (the press point) and where it is.
    QVERIFY(dirty.contains(QPoint(140, 100)));
    QVERIFY(dirty.contains(end.toPoint()));
}

QTEST_MAIN(TstPendingTransition)
#include "tst_pendingtransition.moc"
