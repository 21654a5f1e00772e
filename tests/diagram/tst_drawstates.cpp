// Painting of states and task boxes, read back from a recording device in
// device pixels: looks, selection frames, overlap order and the series
// split of the connection view.

#include "canvaswindowdouble.h"
#include "diagram/draw.h"
#include "drawfixture.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "recordingdevice.h"

#include <QPainter>
#include <QTest>

#include <memory>

namespace {

// 1000 device pixels wide, so trunc(zoom x width) / width is the zoom itself
// for the zooms used here.
QList<PaintRecord> paintStates(Draw& draw, Machine* machine, double zoom, bool printer = false)
{
    // printer is forwarded so the selected-on-printer look can be tested.
    RecordingDevice device(1000, 1000, printer);
    {
        QPainter painter(&device);
        draw.drawStates(machine, &painter, 0, 0, zoom);
    }
    // The painter's scope has closed, so all painting has reached the device.
    return device.records();
}

} // namespace

class TestDrawStates : public QObject
{
    Q_OBJECT

private slots:
    void stateLooks_data();
    void stateLooks();
    void earlierStateCoversLater();
    void deletedStateIsNotPainted();
    void seriesSplit_data();
    void seriesSplit();
    void badStatesPaintWithoutHarm();
    void wideDeviceKeepsTheZoom();
};

void TestDrawStates::stateLooks_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QString>("look");
    QTest::addColumn<bool>("printer");
    QTest::addColumn<int>("ellipses");
    QTest::addColumn<QColor>("outline");
    // The selection frame in model units (null when none is painted).
    QTest::addColumn<QRectF>("frame");

    const QColor black(0, 0, 0);
    const QColor red(255, 0, 0);
    // The four looks are repeated at every zoom, and none of them gets a frame.
    for (double zoom : {0.5, 1.0, 2.0}) {
        const QByteArray z = QByteArray::number(zoom);
        QTest::newRow("plain " + z) << zoom << "plain" << false << 1 << black << QRectF();
        QTest::newRow("final " + z) << zoom << "final" << false << 2 << black << QRectF();
        QTest::newRow("marked " + z) << zoom << "marked" << false << 1 << red << QRectF();
        QTest::newRow("selected on printer " + z)
            << zoom << "selected" << true << 1 << black << QRectF();
    }
    // Below zoom 1 the frame keeps 3 device pixels off the circle's square,
    // that is 6 model units at 0.5; from zoom 1 on it keeps 3 model units.
    QTest::newRow("selected 0.5") << 0.5 << "selected" << false << 1 << black
                                  << QRectF(54, 54, 92, 92);
    // From zoom 1 on, 3 units off the square 60..140 give 57..143, a side of 86. At 0.5, 6 units
    // give 54..146, a side of 92.
    QTest::newRow("selected 1") << 1.0 << "selected" << false << 1 << black
                                << QRectF(57, 57, 86, 86);
    QTest::newRow("selected 2") << 2.0 << "selected" << false << 1 << black
                                << QRectF(57, 57, 86, 86);
}

void TestDrawStates::stateLooks()
{
    QFETCH(double, zoom);
    QFETCH(QString, look);
    QFETCH(bool, printer);
    QFETCH(int, ellipses);
    QFETCH(QColor, outline);
    QFETCH(QRectF, frame);

    std::unique_ptr<Machine> task(fixture::newTask());
    // Only the final look passes true as the last argument.
    GState* state = fixture::addState(task.get(), QStringLiteral("S"), 100, 100, 40,
                                      look == QLatin1String("final"));
    state->marked = look == QLatin1String("marked");
    state->selected = look == QLatin1String("selected");
    CanvasWindowDouble window;
    Draw draw(nullptr, &window.options, &window);

    const QList<PaintRecord> records = paintStates(draw, task.get(), zoom, printer);
    const QList<PaintRecord> circles = ofKind(records, PaintRecord::Ellipse);
    QCOMPARE(circles.size(), ellipses);
    // The outer circle is the square of radius 40 around (100, 100), scaled exactly because the
    // device is 1000 wide.
    QCOMPARE(circles.at(0).rect, scaled(QRectF(60, 60, 80, 80), zoom));
    if (ellipses == 2)
        QCOMPARE(circles.at(1).rect, scaled(QRectF(64, 64, 72, 72), zoom));
    for (const PaintRecord& circle : circles) {
        QCOMPARE(circle.penColour(), outline);
        QCOMPARE(circle.brush, state->brush);
        QVERIFY(!circle.pen.isCosmetic());
        // The pen is one model unit wide and scales with the zoom, not a cosmetic pixel pen.
        QCOMPARE(circle.devicePenWidth(), zoom);
    }

    // The name stays black whatever the outline, inside the name square.
    const QList<PaintRecord> texts = ofKind(records, PaintRecord::Text);
    QCOMPARE(texts.size(), 1);
    QCOMPARE(texts.at(0).text, QStringLiteral("S"));
    QCOMPARE(texts.at(0).penColour(), QColor(0, 0, 0));
    // The inscribed square's half side is 40 / √2 ≈ 28.3, reduced by 2 (to ≈ 26.3) for the final
    // look's inner circle.
    const double a = 40 / std::sqrt(2.0) - (look == QLatin1String("final") ? 2 : 0);
    QVERIFY(scaled(QRectF(100 - a, 100 - a, 2 * a, 2 * a), zoom).contains(texts.at(0).baseline));

    const QList<PaintRecord> rects = ofKind(records, PaintRecord::Rect);
    if (frame.isNull()) {
        QVERIFY(rects.isEmpty());
    } else {
        QCOMPARE(rects.size(), 1);
        QCOMPARE(rects.at(0).rect, scaled(frame, zoom));
        // The frame is red and unfilled, whatever colour the outline has.
        QCOMPARE(rects.at(0).penColour(), QColor(255, 0, 0));
        QVERIFY(!rects.at(0).hasBrush());
    }
}

void TestDrawStates::earlierStateCoversLater()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), QStringLiteral("First"), 100, 100);
    fixture::addState(task.get(), QStringLiteral("Second"), 130, 100);
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> circles =
        ofKind(paintStates(draw, task.get(), 1.0), PaintRecord::Ellipse);
    QCOMPARE(circles.size(), 2);
    // Painted last, so on top.
    QCOMPARE(circles.at(0).rect.center(), QPointF(130, 100));
    QCOMPARE(circles.at(1).rect.center(), QPointF(100, 100));
}

void TestDrawStates::deletedStateIsNotPainted()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), QStringLiteral("Gone"), 100, 100)->deleted = true;
    fixture::addState(task.get(), QStringLiteral("Kept"), 300, 100);
    Draw draw(nullptr, nullptr, nullptr);

    RecordingDevice device;
    QPainter painter(&device);
    draw.drawStates(task.get(), &painter, 0, 0, 1.0);
    painter.end();
    // The deleted state contributes no name and no circle.
    QCOMPARE(device.texts(), QStringList{QStringLiteral("Kept")});
}

void TestDrawStates::seriesSplit_data()
{
    QTest::addColumn<int>("viewKind");
    QTest::addColumn<QString>("framework");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("split");

    // 1 and 2 are cast to ViewKind. Only the connection view with a named series splits the box.
    QTest::newRow("connection view, series") << 1 << "STM32F4" << false << true;
    QTest::newRow("connection view, marked") << 1 << "STM32F4" << true << true;
    QTest::newRow("connection view, All") << 1 << "All" << false << false;
    QTest::newRow("connection view, none") << 1 << "" << false << false;
    QTest::newRow("state view, series") << 2 << "STM32F4" << false << false;
}

void TestDrawStates::seriesSplit()
{
    QFETCH(int, viewKind);
    QFETCH(QString, framework);
    QFETCH(bool, marked);
    QFETCH(bool, split);

    // Box 0 at (100, 100), radius 50; a bound box is final.
    std::unique_ptr<Project> project(fixture::newProject({framework}));
    Machine* zarn = project->zarnMachine;
    GState* box = zarn->stateAt(0);
    box->marked = marked;
    CanvasWindowDouble window;
    window.project = project.get();
    window.viewKind = ViewKind(viewKind);
    Draw draw(nullptr, &window.options, &window);

    const QList<PaintRecord> records = paintStates(draw, zarn, 1.0);
    const QList<PaintRecord> texts = ofKind(records, PaintRecord::Text);
    const QList<PaintRecord> lines = ofKind(records, PaintRecord::Line);
    if (!split) {
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.at(0).text, QStringLiteral("task0"));
        QVERIFY(lines.isEmpty());
        return;
    }
    QCOMPARE(texts.size(), 2);
    // The series text is painted before the name.
    QCOMPARE(texts.at(0).text, framework);
    QCOMPARE(texts.at(1).text, QStringLiteral("task0"));
    // The name sits above the divider, the series below it.
    QVERIFY(texts.at(1).baseline.y() < 100);
    QVERIFY(texts.at(0).baseline.y() > 100);
    QCOMPARE(texts.at(1).penColour(), QColor(0, 0, 0));
    // A final box's divider stops 7 units short of the circle at each end.
    QCOMPARE(lines.size(), 1);
    // The box circle spans 50..150; stopping 7 short at each end gives 57 and 143.
    QCOMPARE(lines.at(0).line, QLineF(57, 100, 143, 100));
    // Marking turns the divider and series red, while the name stays black.
    QCOMPARE(lines.at(0).penColour(), marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
    QCOMPARE(texts.at(0).penColour(), marked ? QColor(255, 0, 0) : QColor(0, 0, 0));
}

void TestDrawStates::badStatesPaintWithoutHarm()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    // A zero radius, a position far out of range and a negative radius, two of them final and
    // selected.
    fixture::addState(task.get(), QStringLiteral("zero"), 100, 100, 0, true)->selected = true;
    fixture::addState(task.get(), QStringLiteral("far"), 1e9, -1e9, 40, true)->selected = true;
    fixture::addState(task.get(), QStringLiteral("negative"), -1e9, 1e9, -5);
    Draw draw(nullptr, nullptr, nullptr);

    for (double zoom : {0.05, 1.0, 50.0}) {
        const QList<PaintRecord> records = paintStates(draw, task.get(), zoom);
        // All three names are painted at every one of these zooms.
        QCOMPARE(ofKind(records, PaintRecord::Text).size(), 3);
    }
    // A zoom that maps nothing paints nothing.
    for (double zoom : {0.0, -1.0, qQNaN()})
        QVERIFY(paintStates(draw, task.get(), zoom).isEmpty());
    // A null machine paints nothing either.
    QVERIFY(paintStates(draw, nullptr, 1.0).isEmpty());
}

void TestDrawStates::wideDeviceKeepsTheZoom()
{
    // A canvas of a million pixels at zoom 40: the mapping is no widget
    // size and must not be capped like one.
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), QStringLiteral("S"), 100, 100, 40);
    Draw draw(nullptr, nullptr, nullptr);
    RecordingDevice device(1000000, 100);
    {
        QPainter painter(&device);
        draw.drawStates(task.get(), &painter, 0, 0, 40.0);
    }
    const QList<PaintRecord> circles = device.records(PaintRecord::Ellipse);
    QCOMPARE(circles.size(), 1);
    // 60 × 40 = 2400 and 80 × 40 = 3200, the full zoom on a device 1,000,000 wide.
    QCOMPARE(circles.at(0).rect, QRectF(2400, 2400, 3200, 3200));
}

QTEST_MAIN(TestDrawStates)
#include "tst_drawstates.moc"
