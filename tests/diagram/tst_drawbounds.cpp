// The drawing bounds used to crop exported pictures, the print header, and
// one real printout through QPrinter.

#include "canvaswindowdouble.h"
#include "diagram/draw.h"
#include "diagram/grid.h"
#include "drawfixture.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "recordingdevice.h"

#include <QFile>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Runs Draw::drawingBounds with a painter on a RecordingDevice and returns the rectangle only if
// the device recorded nothing. A measurement that paints gives a null QRect instead, which none of
// the expected rectangles below equals, so the comparison fails along with the warning.
QRect boundsOf(Draw& draw, Machine* task)
{
    RecordingDevice device;
    QPainter painter(&device);
    const QRect bounds = draw.drawingBounds(task, &painter);
    // The painter is ended before the records are read, so everything it sent has reached the
    // device.
    painter.end();
    // Measuring paints nothing.
    if (!device.records().isEmpty())
        qWarning("the measurement painted");
    return device.records().isEmpty() ? bounds : QRect();
}

// Turns the out-parameters of GTransition::bezierPoint into a point. at is the curve parameter, as
// in the 0.85 and 0.9 used below.
QPointF curvePoint(const GTransition* t, double at)
{
    double x = 0;
    double y = 0;
    t->bezierPoint(at, x, y);
    return QPointF(x, y);
}

} // namespace

class TestDrawBounds : public QObject
{
    Q_OBJECT

private slots:
    void oneState();
    void emptyAndNegativeDrawings_data();
    void emptyAndNegativeDrawings();
    void straightEdgeAddsItsEnds();
    void curvesAreSampledUpToTheirLastSample_data();
    void curvesAreSampledUpToTheirLastSample();
    void labelBoxesCountWithThePaintedText();
    void initialDescriptorCounts();
    void headerFollowsThePageMapping();
    void gridCrosses_data();
    void gridCrosses();
    void taskListing();
    void printsToPdf();
};

void TestDrawBounds::oneState()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), "S", 100, 100, 40);
    // Each bounds test except initialDescriptorCounts clears draw_it. There, the initial arrow
    // starting at x = 0 widens the bounds, so clearing it keeps the expected rectangle down to
    // states and edges.
    task->draw_it = false;
    Draw draw(nullptr, nullptr, nullptr);

    // The state covers 60 to 140 on both axes. The corners are int(60 - 5.5) = 54 and int(140 +
    // 4.5) = 144, the same margins written out in curvesAreSampledUpToTheirLastSample and
    // initialDescriptorCounts.
    QCOMPARE(boundsOf(draw, task.get()), QRect(QPoint(54, 54), QPoint(144, 144)));
}

void TestDrawBounds::emptyAndNegativeDrawings_data()
{
    // The lone origin gives int(-5.5) = -5 and int(4.5) = 4. A state at (-200, -200) with radius
    // 40 gives int(-245.5) = -245 and int(-155.5) = -155, because int truncates toward zero on
    // both sides.
    QTest::addColumn<bool>("withState");
    QTest::addColumn<QRect>("expected");

    // Nothing painted: the bounds of the point (0, 0).
    QTest::newRow("nothing") << false << QRect(QPoint(-5, -5), QPoint(4, 4));
    // A drawing wholly at negative coordinates is not stretched to 0.
    QTest::newRow("all negative") << true << QRect(QPoint(-245, -245), QPoint(-155, -155));
}

void TestDrawBounds::emptyAndNegativeDrawings()
{
    QFETCH(bool, withState);
    QFETCH(QRect, expected);

    std::unique_ptr<Machine> task(fixture::newTask());
    // Without a state the task is empty, so only the origin is measured.
    if (withState)
        fixture::addState(task.get(), "S", -200, -200, 40);
    task->draw_it = false;
    Draw draw(nullptr, nullptr, nullptr);

    QCOMPARE(boundsOf(draw, task.get()), expected);
}

void TestDrawBounds::straightEdgeAddsItsEnds()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    // A spans 60..140 and B spans 260..340, so x runs from int(54.5) = 54 to int(344.5) = 344. Had
    // the control points at y = 900 counted, the bottom would lie near 904 instead of 144.
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 300, 100);
    // Control points far outside: a straight edge counts only its ends.
    GTransition* edge = fixture::addCurve(task.get(), a, b, nullptr, {140, 100}, {140, 900},
                                          {260, 900}, {260, 100});
    edge->straight = true;
    task->draw_it = false;
    Draw draw(nullptr, nullptr, nullptr);

    QCOMPARE(boundsOf(draw, task.get()), QRect(QPoint(54, 54), QPoint(344, 144)));
}

void TestDrawBounds::curvesAreSampledUpToTheirLastSample_data()
{
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<double>("lastSample");

    QTest::newRow("edge of a state, up to 0.85") << false << 0.85;
    QTest::newRow("edge without start, up to 0.9") << true << 0.9;
}

void TestDrawBounds::curvesAreSampledUpToTheirLastSample()
{
    QFETCH(bool, placeholder);
    QFETCH(double, lastSample);

    std::unique_ptr<Machine> task(fixture::newTask());
    // placeholder passes nullptr as the start, giving an edge without a start state.
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    // Bulging right, far beyond the state, without an end state.
    GTransition* curve = fixture::addCurve(task.get(), placeholder ? nullptr : a, nullptr, nullptr,
                                           {140, 100}, {140, 100}, {600, 100}, {800, 100});
    task->draw_it = false;
    Draw draw(nullptr, nullptr, nullptr);

    // The right edge comes from the last sample alone: its x plus the 4.5 margin, truncated. The
    // end point at x = 800 stays outside, which the next check confirms.
    const QRect bounds = boundsOf(draw, task.get());
    QCOMPARE(bounds.right(), int(curvePoint(curve, lastSample).x() + 4.5));
    QVERIFY(bounds.right() < 800);
}

void TestDrawBounds::labelBoxesCountWithThePaintedText()
{
    // A vertical edge whose label sticks out right of both states; the
    // event's index "(0)" belongs to the measured text.
    const QString event = QStringLiteral("a_rather_long_event_name");
    // newTask receives the event list; the "(0)" appended to the measured text is this event's
    // index in that list.
    std::unique_ptr<Machine> task(fixture::newTask({event}));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 100, 300);
    fixture::addEdge(task.get(), a, b, fixture::condition(event), {100, 140}, {100, 260});
    task->draw_it = false;
    Draw draw(nullptr, nullptr, nullptr);

    // The text is measured with the task's font on the same kind of device boundsOf measures on,
    // so both see the same metrics.
    RecordingDevice device;
    const QRect text = QFontMetrics(task->transFont, &device)
                           .boundingRect(QRect(100, 200, 1000, 100), Draw::labelFlags,
                                         event + QStringLiteral("(0)"));
    // The box is centred on (100, 200), halfway between the states, and padded by 5 on each side.
    // A 180 × 14 text gives x = 100 - 90 - 5 = 5 to 5 + 190 - 1 = 194 and y = 188 to 211.
    const QRect box(int(100 - text.width() / 2.0 - 5), int(200 - text.height() / 2.0 - 5),
                    text.width() + 10, text.height() + 10);
    // This makes sure the label, not the circles ending at 140, decides the right edge.
    QVERIFY(box.right() > 140);
    // Top and bottom still come from the states: int(60 - 5.5) = 54 and int(340 + 4.5) = 344.
    QCOMPARE(boundsOf(draw, task.get()),
             QRect(QPoint(int(box.left() - 5.5), 54), QPoint(box.right() + 4, 344)));
}

void TestDrawBounds::initialDescriptorCounts()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), "A", 100, 100);
    // The arrow runs from (0, 100) to the circle at (60, 100).
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init state");
    Draw draw(nullptr, &window.options, &window);

    RecordingDevice device;
    const QRect text = QFontMetrics(task->transFont, &device)
                           .boundingRect(QRect(0, 0, 3000, 100), Draw::descriptorFlags,
                                         window.options.initialDescriptor);
    // Left of the start by 20 and the text, and 10 % larger than the text.
    const int left = std::lround(-text.width() - 20 - 0.05 * text.width());
    const int top = std::lround(100 - text.height() / 2 - 0.05 * text.height());
    const QRect bounds = boundsOf(draw, task.get());
    QCOMPARE(bounds.left(), int(left - 5.5));
    // The right edge is still the state's int(140 + 4.5).
    QCOMPARE(bounds.right(), 144);
    // A descriptor no taller than the circle leaves the state's top of 54 in place, hence the min.
    QCOMPARE(bounds.top(), std::min(54, int(top - 5.5)));

    // Without a descriptor only the arrow's start counts.
    window.options.initialDescriptor.clear();
    // With no descriptor, the arrow's start at x = 0 gives int(-5.5) = -5.
    QCOMPARE(boundsOf(draw, task.get()), QRect(QPoint(-5, 54), QPoint(144, 144)));
}

void TestDrawBounds::headerFollowsThePageMapping()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    task->name = QStringLiteral("blinky");
    fixture::addState(task.get(), "A", 100, 100);
    Draw draw(nullptr, nullptr, nullptr);

    // An 800 wide page: d = 20; painted at scale 2 with offset 10 the
    // header's point lands at (2d - 10, 2d - 10).
    RecordingDevice device(800, 600, true);
    {
        QPainter painter(&device);
        draw.drawStates(task.get(), &painter, 10, 10, 2.0);
        // Clearing drops the state records so only the header's text remains. The painter and its
        // mapping stay as they are.
        device.clear();
        draw.drawHeader(task.get(), &painter);
    }
    const QList<PaintRecord> header = device.records(PaintRecord::Text);
    QCOMPARE(header.size(), 1);
    // The task name is followed by two spaces and further text.
    QVERIFY(header.at(0).text.startsWith(QStringLiteral("blinky  ")));
    QVERIFY(header.at(0).text.size() > 8);
    QCOMPARE(header.at(0).baseline, QPointF(30, 30));
    QCOMPARE(header.at(0).font.family(), task->transFont.family());
}

void TestDrawBounds::gridCrosses_data()
{
    // spacing and first are in device pixels. At zoom 0.5, 10 units are 5 pixels, under 6, so one
    // doubling gives 10. At 0.1 they are 1 pixel, doubled to 2, 4 and 8.
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("first");

    // 10 units at the zoom, doubled until at least 6 pixels.
    QTest::newRow("zoom 1") << 1.0 << 0 << 10.0 << 0.0;
    QTest::newRow("zoom 0.5, doubled once") << 0.5 << 0 << 10.0 << 0.0;
    QTest::newRow("zoom 0.1, doubled three times") << 0.1 << 0 << 8.0 << 0.0;
    QTest::newRow("zoom 2") << 2.0 << 0 << 20.0 << 0.0;
    // The first point is the grid point nearest to offset / zoom.
    QTest::newRow("zoom 1, offset 13") << 1.0 << 13 << 10.0 << -3.0;
    // 13 / 1 = 13 is nearest the grid point 10, drawn at 10 - 13 = -3. 17 / 2 = 8.5 is also
    // nearest 10, drawn at 20 - 17 = 3.
    QTest::newRow("zoom 2, offset 17") << 2.0 << 17 << 20.0 << 3.0;
}

void TestDrawBounds::gridCrosses()
{
    QFETCH(double, zoom);
    QFETCH(int, offset);
    QFETCH(double, spacing);
    QFETCH(double, first);

    CanvasWindowDouble window;
    window.options.colour = QColor(10, 20, 30);
    Draw draw(nullptr, &window.options, &window);
    Grid grid(&window.options);
    // The device size limits how many crosses the counting loops below expect.
    RecordingDevice device(100, 60);
    {
        QPainter painter(&device);
        draw.drawGrid(&grid, &painter, offset, offset, zoom);
    }
    const QList<PaintRecord> lines = device.records(PaintRecord::Line);
    QVERIFY(!lines.isEmpty());
    // Each arm reaches a tenth of the spacing on either side of its grid point, e.g. 1 pixel at
    // zoom 1.
    const double arm = spacing / 10;
    // The first cross, horizontal arm then vertical arm.
    QCOMPARE(lines.at(0).line, QLineF(first - arm, first, first + arm, first));
    QCOMPARE(lines.at(1).line, QLineF(first, first - arm, first, first + arm));
    // The third line is the next cross's horizontal arm, one spacing to the right, so crosses run
    // along a row first.
    QCOMPARE(lines.at(2).line.p1().x(), first + spacing - arm);
    // At zoom 1 with offset 0, x takes 0..90 (10 columns) and y takes 0..50 (6 rows), giving 120
    // lines.
    int columns = 0;
    for (double x = first; x <= 99; x += spacing)
        ++columns;
    int rows = 0;
    for (double y = first; y <= 59; y += spacing)
        ++rows;
    QCOMPARE(lines.size(), 2 * columns * rows);
    for (const PaintRecord& line : lines) {
        QCOMPARE(line.penColour(), window.options.colour);
        QCOMPARE(line.devicePenWidth(), 1.0);
        QVERIFY(!line.antialiased);
    }
}

void TestDrawBounds::taskListing()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    task->name = QStringLiteral("blinky");
    auto* slot = new Interface();
    slot->funName = QStringLiteral("sloStart");
    slot->funType = QStringLiteral("void");
    task->interface->providers.append(slot);
    auto* signal = new Interface();
    signal->funName = QStringLiteral("sigDone");
    signal->funType = QStringLiteral("int");
    task->interface->users.append(signal);
    Draw draw(nullptr, nullptr, nullptr);

    RecordingDevice device(800, 600);
    {
        QPainter painter(&device);
        draw.drawTaskListing(task.get(), &painter);
    }
    // The tab splits the second line into two text items on one baseline.
    QStringList texts;
    QList<double> baselines;
    // Items on the same baseline as the previous one are joined, so the listing can be compared
    // line by line.
    for (const PaintRecord& item : device.records(PaintRecord::Text)) {
        QVERIFY(item.baseline.x() >= 20);
        if (baselines.isEmpty() || baselines.last() != item.baseline.y()) {
            baselines.append(item.baseline.y());
            texts.append(item.text);
        } else {
            texts.last() += item.text;
        }
    }
    // Lines lie 15 apart, with one line skipped between 35 and 65.
    QCOMPARE(baselines, (QList<double>{20, 35, 65, 80, 95}));
    QVERIFY(texts.at(1).startsWith(QStringLiteral("blinky ")));
    QVERIFY(texts.at(1).endsWith(QStringLiteral("Version 1.0")));
    QCOMPARE(texts.mid(2),
             (QStringList{"timer void mstimerCallback() { ... }", "provider void sloStart { ... }",
                          "user int sigDone { ... }"}));
}

void TestDrawBounds::printsToPdf()
{
    std::unique_ptr<Machine> task(fixture::newTask({"go"}));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    // B is final, and both A and the edge are selected, so the printer branches for those looks
    // are exercised too.
    GState* b = fixture::addState(task.get(), "B", 300, 100, 40, true);
    a->selected = true;
    fixture::addEdge(task.get(), a, b, fixture::condition("go"), {140, 100}, {260, 100})->selected =
        true;
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init state");
    Draw draw(nullptr, &window.options, &window);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("task.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    {
        QPainter painter;
        QVERIFY(painter.begin(&printer));
        // Confirms the painter targets a printer device, not an image.
        QCOMPARE(painter.device()->devType(), int(QInternal::Printer));
        const QRect bounds = draw.drawingBounds(task.get(), &painter);
        // containment rather than equality, since the descriptor, the edge label and the selection
        // can widen the bounds beyond the two states.
        QVERIFY(bounds.contains(QRect(QPoint(54, 54), QPoint(344, 144))));
        draw.drawStates(task.get(), &painter, 0, 0, 4.0);
        draw.drawTransitions(task.get(), &painter, 0, 0, 4.0);
        QRect labelRect;
        draw.drawInitialTransition(task.get(), task->initialTransition, &painter, 0, 0, 4.0,
                                   &labelRect, false, false);
        draw.drawHeader(task.get(), &painter);
        // A non-empty label rectangle shows the initial transition's descriptor was laid out on
        // the printer.
        QVERIFY(!labelRect.isEmpty());
    }
    QFile pdf(path);
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    // A written PDF is more than a few bytes and opens with the standard "%PDF-" header.
    QVERIFY(pdf.size() > 500);
    QVERIFY(pdf.read(5) == "%PDF-");
}

QTEST_MAIN(TestDrawBounds)
#include "tst_drawbounds.moc"
