/*
 * Checks DRect's corner handling: corners stay as given, contains is strict on every edge even for
 * a rectangle whose corners are reversed, and normalize, moveBy, clear and the integer conversions
 * give the expected numbers.
 */
#include "model/drect.h"

#include <QtTest>

class TstDRect : public QObject
{
    Q_OBJECT

private slots:
    void containsIsStrictAndNeedsNoNormalising_data();
    void containsIsStrictAndNeedsNoNormalising();
    void toRectTruncates();
    void normalizeMoveAndClear();
};

void TstDRect::containsIsStrictAndNeedsNoNormalising_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<bool>("inside");
    QTest::newRow("inside") << QPointF(5, 10) << true;
    QTest::newRow("on left edge") << QPointF(0, 10) << false;
    QTest::newRow("on right edge") << QPointF(10, 10) << false;
    QTest::newRow("on top edge") << QPointF(5, 5) << false;
    QTest::newRow("on bottom edge") << QPointF(5, 20) << false;
    QTest::newRow("just inside corner") << QPointF(9.99, 19.99) << true;
    QTest::newRow("outside") << QPointF(11, 10) << false;
}

void TstDRect::containsIsStrictAndNeedsNoNormalising()
{
    QFETCH(QPointF, point);
    QFETCH(bool, inside);
    // Both pairs are reversed, x1 10 over x2 0 and y1 20 over y2 5, and the constructor keeps them
    // that way.
    const DRect r(10, 20, 0, 5);
    QCOMPARE(r.x1, 10.0);
    QCOMPARE(r.y1, 20.0);
    QCOMPARE(r.x2, 0.0);
    QCOMPARE(r.y2, 5.0);
    QCOMPARE(r.contains(point.x(), point.y()), inside);
}

void TstDRect::toRectTruncates()
{
    // Width 3.9 and height 4.2 truncate to 3 and 4; scaled by 2, the corner 3.8, 5.8 gives 3, 5
    // and the size 7.8, 8.4 gives 7, 8.
    const DRect r(1.9, 2.9, 5.8, 7.1);
    QCOMPARE(r.toRect(), QRect(1, 2, 3, 4));
    QCOMPARE(r.toScaledRect(2.0), QRect(3, 5, 7, 8));
}

void TstDRect::normalizeMoveAndClear()
{
    // normalize puts the smaller of each pair first; moveBy(1, -1) then gives x1 1 and y2 19.
    DRect r(10, 20, 0, 5);
    r.normalize();
    QCOMPARE(r.x1, 0.0);
    QCOMPARE(r.x2, 10.0);
    QCOMPARE(r.y1, 5.0);
    QCOMPARE(r.y2, 20.0);
    r.moveBy(1, -1);
    QCOMPARE(r.x1, 1.0);
    QCOMPARE(r.y2, 19.0);
    r.clear();
    QCOMPARE(r.x1 + r.x2 + r.y1 + r.y2, 0.0);
}

QTEST_GUILESS_MAIN(TstDRect)
#include "tst_drect.moc"
