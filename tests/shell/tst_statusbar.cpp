/*
 * Tests the status bar's six labels: their left-to-right order, alignment, tooltips and font; how
 * a position, zoom and count are formatted or blanked; and that a temporary message hides the
 * labels until it expires. Labels are found by object name, so renaming one in the bar breaks
 * these lookups.
 */
#include "shell/frame/statusbar.h"

#include <QLabel>
#include <QMainWindow>
#include <QtTest>

namespace {

// Returns null when no child label has that object name. The order loop reports such a case by
// name.
QLabel* label(StatusBar* bar, const char* name)
{
    return bar->findChild<QLabel*>(QString::fromLatin1(name));
}

} // namespace

class TstStatusBar : public QObject
{
    Q_OBJECT

private slots:
    void labelsStandInTheirPlaces();
    void positionShowsWholeNumbersOrNothing_data();
    void positionShowsWholeNumbersOrNothing();
    void zoomAndCountShowNothingForNegatives_data();
    void zoomAndCountShowNothingForNegatives();
    void temporaryMessageHidesTheLabelsUntilItEnds();
};

void TstStatusBar::labelsStandInTheirPlaces()
{
    QMainWindow window;
    auto* bar = new StatusBar(&window, "statusbar");
    window.setStatusBar(bar);
    window.resize(900, 300);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(bar->objectName(), QString("statusbar"));

    // Each label's x must be strictly greater than the one before it, which proves the bar lays
    // the labels out in this order.
    const char* order[] = {"messageLabel", "positionLabel", "zoomLabel",
                           "countLabel",   "boardLabel",    "serialLabel"};
    int lastX = -1;
    for (const char* name : order) {
        QLabel* l = label(bar, name);
        QVERIFY2(l, name);
        QVERIFY2(l->isVisible(), name);
        QVERIFY2(l->x() > lastX, name);
        QCOMPARE(l->alignment(), Qt::AlignCenter);
        lastX = l->x();
    }
    // The message area claims the widest part of the bar.
    QVERIFY(label(bar, "messageLabel")->width() > label(bar, "boardLabel")->width());
    QCOMPARE(label(bar, "positionLabel")->toolTip(), QString("position x and y"));
    QCOMPARE(label(bar, "zoomLabel")->toolTip(), QString("zoom"));
    QCOMPARE(label(bar, "countLabel")->toolTip(), QString("selected items"));
    QCOMPARE(label(bar, "serialLabel")->toolTip(), QString("serial monitor port and rate"));
    QCOMPARE(label(bar, "positionLabel")->font().pointSize(), 11);
    QCOMPARE(label(bar, "boardLabel")->font().family(), StatusBar::labelFont().family());
    QCOMPARE(StatusBar::labelFont().family(), QString("Arial"));

    bar->setBoardLabel("STM32F4");
    bar->setMonitorPort("ttyUSB0@115200");
    QCOMPARE(label(bar, "boardLabel")->text(), QString("STM32F4"));
    QCOMPARE(label(bar, "serialLabel")->text(), QString("ttyUSB0@115200"));
    QVERIFY(label(bar, "messageLabel")->text().isEmpty());
}

void TstStatusBar::positionShowsWholeNumbersOrNothing_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");
    QTest::addColumn<QString>("shown");
    // Coordinates round to the nearest whole number, with halves going up: 12.5 shows as 13 and
    // 7.5 as 8.
    QTest::newRow("rounded") << 12.4 << 7.6 << "12/8";
    QTest::newRow("halves") << 12.5 << 7.5 << "13/8";
    QTest::newRow("origin") << 0.0 << 0.0 << "0/0";
    // A negative value in either coordinate blanks the label, even one as small as -0.5.
    QTest::newRow("negative x") << -1.0 << 5.0 << "";
    QTest::newRow("negative y") << 5.0 << -0.5 << "";
    QTest::newRow("cleared") << -1.0 << -1.0 << "";
}

void TstStatusBar::positionShowsWholeNumbersOrNothing()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(QString, shown);
    StatusBar bar;
    // Showing 99/99 first means an empty result proves the label was cleared, not that it was
    // never set.
    bar.setPosition(99, 99);
    bar.setPosition(x, y);
    QCOMPARE(label(&bar, "positionLabel")->text(), shown);
}

void TstStatusBar::zoomAndCountShowNothingForNegatives_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("zoom");
    QTest::addColumn<QString>("count");
    QTest::newRow("120") << 120 << "120%"
                         << "120";
    QTest::newRow("83") << 83 << "83%"
                        << "83";
    // Zero is still shown; only negative values blank the labels.
    QTest::newRow("zero") << 0 << "0%"
                          << "0";
    QTest::newRow("cleared") << -1 << ""
                             << "";
}

void TstStatusBar::zoomAndCountShowNothingForNegatives()
{
    QFETCH(int, value);
    QFETCH(QString, zoom);
    QFETCH(QString, count);
    StatusBar bar;
    // Starting from 100% and 7 lets the -1 row prove that the labels are cleared.
    bar.setZoom(100);
    bar.setCount(7);
    bar.setZoom(value);
    bar.setCount(value);
    QCOMPARE(label(&bar, "zoomLabel")->text(), zoom);
    QCOMPARE(label(&bar, "countLabel")->text(), count);
}

void TstStatusBar::temporaryMessageHidesTheLabelsUntilItEnds()
{
    QMainWindow window;
    auto* bar = new StatusBar(&window);
    window.setStatusBar(bar);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QLabel*> labels = bar->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    // Only direct children are taken, and exactly six are expected, so the hide and show checks
    // cover every label.
    QCOMPARE(labels.size(), 6);

    bar->showMessage("File pump.zarn loaded.", 200);
    // processEvents lets the bar apply the hiding before visibility is checked.
    QCoreApplication::processEvents();
    for (QLabel* l : labels)
        QVERIFY(!l->isVisible());
    QCOMPARE(bar->currentMessage(), QString("File pump.zarn loaded."));

    // QTRY_VERIFY polls while events run, so the 200 ms message expires during the wait and the
    // labels return.
    QTRY_VERIFY(bar->currentMessage().isEmpty());
    for (QLabel* l : labels)
        QVERIFY(l->isVisible());
}

QTEST_MAIN(TstStatusBar)
#include "tst_statusbar.moc"
