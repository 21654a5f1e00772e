// Painting of transitions, connections, labels, handles, the initial arrow
// and arrow heads, read back from a recording device in device pixels.

#include "canvaswindowdouble.h"
#include "diagram/draw.h"
#include "drawfixture.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/transitioninfobin.h"
#include "recordingdevice.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Colours used to pick records apart: white brushes are label boxes, green brushes are end handles
// and red brushes are control handles, while a red pen marks selection frames, control lines and
// edges without a start state.
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);

// The painter lives in an inner scope so it ends painting before the records are read; the printer
// flag is handed to the device so Draw can tell a print from a screen paint.
QList<PaintRecord> record(const std::function<void(QPainter*)>& paint, bool printer = false)
{
    RecordingDevice device(1000, 1000, printer);
    {
        QPainter painter(&device);
        paint(&painter);
    }
    return device.records();
}

// States, transitions and the initial arrow, in the order every caller uses.
QList<PaintRecord> paintAll(Draw& draw, Machine* task, double zoom, bool printer = false)
{
    // The initial arrow is painted only when the task's draw_it is set, and the label rectangle it
    // reports is thrown away here.
    return record(
        [&](QPainter* painter) {
            draw.drawStates(task, painter, 0, 0, zoom);
            draw.drawTransitions(task, painter, 0, 0, zoom);
            if (task->draw_it) {
                QRect labelRect;
                draw.drawInitialTransition(task, task->initialTransition, painter, 0, 0, zoom,
                                           &labelRect, false, false);
            }
        },
        printer);
}

// Rectangles without a brush are skipped, so outline-only frames never match any colour asked for.
QList<PaintRecord> rectsWithBrush(const QList<PaintRecord>& records, const QColor& colour)
{
    QList<PaintRecord> result;
    for (const PaintRecord& r : ofKind(records, PaintRecord::Rect)) {
        if (r.hasBrush() && r.brush.color() == colour)
            result.append(r);
    }
    return result;
}

// Only line records with a dotted pen are kept; in these tests those are the control lines from an
// edge's ends to its control points.
QList<PaintRecord> dottedLines(const QList<PaintRecord>& records)
{
    QList<PaintRecord> result;
    for (const PaintRecord& r : ofKind(records, PaintRecord::Line)) {
        if (r.pen.style() == Qt::DotLine)
            result.append(r);
    }
    return result;
}

// Text records are returned in paint order, so tests that expect two labels also check their
// order.
QStringList texts(const QList<PaintRecord>& records)
{
    QStringList result;
    for (const PaintRecord& r : ofKind(records, PaintRecord::Text))
        result.append(r.text);
    return result;
}

// Builds a square of side 2t whose top-left is p moved by t on both axes, with int() truncating
// toward zero; for p = (100, 100) and t = 4 it gives QRect(96, 96, 8, 8).
QRect handleSquare(QPointF p, int t)
{
    return QRect(int(p.x() - t), int(p.y() - t), 2 * t, 2 * t);
}

// Two states and an edge between them labelled "go(0)" about (200, 100).
Machine* labelledEdge()
{
    // The caller owns the returned task; with the event list {"go"} the condition's event sits at
    // index 0, which is where the expected text "go(0)" comes from.
    Machine* task = fixture::newTask({"go"});
    GState* a = fixture::addState(task, "A", 100, 100);
    GState* b = fixture::addState(task, "B", 300, 100);
    fixture::addEdge(task, a, b, fixture::condition("go"), {140, 100}, {260, 100});
    return task;
}

} // namespace

// Each slot with a matching _data slot runs once per row added there, and each row reads its
// columns back with QFETCH.
class TestDrawTransitions : public QObject
{
    Q_OBJECT

private slots:
    void labelTexts_data();
    void labelTexts();
    void labelBoxFollowsFontMetrics_data();
    void labelBoxFollowsFontMetrics();
    void labelBoxFollowsAChangedFont_data();
    void labelBoxFollowsAChangedFont();
    void straightSelfLoopIsLabelledOnItsCurve();
    void handleSizes_data();
    void handleSizes();
    void placeholderEdge_data();
    void placeholderEdge();
    void controlLines_data();
    void controlLines();
    void dragHiddenEdges();
    void descriptorPlacement_data();
    void descriptorPlacement();
    void initialArrowFlags();
    void headCornersBeforeTruncation();
    void heads_data();
    void heads();
    void penWidthsAtZoomTwo_data();
    void penWidthsAtZoomTwo();
    void badInputPaintsWhatItCan();
};

void TestDrawTransitions::labelTexts_data()
{
    QTest::addColumn<bool>("hasCondition");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::addColumn<int>("connectionShow");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<QStringList>("expected");

    // In these rows "hasCondition" false passes no condition at all, "connectionShow" goes into
    // the window options and "events" is the task's event list used for the index in parentheses.
    const QStringList abc{"a", "b", "c"};
    // "b" is at index 1 of abc, so its index is appended in parentheses.
    QTest::newRow("event with its index") << true << "b"
                                          << "" << 0 << abc << QStringList{"b(1)"};
    // An event missing from the list, or a task with no list at all, is shown by name alone with
    // no index.
    QTest::newRow("event not listed") << true << "x"
                                      << "" << 0 << abc << QStringList{"x"};
    QTest::newRow("event without list") << true << "b"
                                        << "" << 0 << QStringList() << QStringList{"b"};
    // Each numbered event is a separate list entry, so "e[2]" is found at index 2 like any plain
    // name.
    QTest::newRow("numbered event, one by one")
        << true << "e[2]"
        << "" << 0 << QStringList{"e[0]", "e[1]", "e[2]", "e[3]"} << QStringList{"e[2](2)"};
    // Matching against the list is case sensitive: "B" does not match "b", so no index is added.
    QTest::newRow("case counts") << true << "B"
                                 << "" << 0 << abc << QStringList{"B"};
    // With no input, the output alone is shown after a slash.
    QTest::newRow("output only") << true << ""
                                 << "x" << 0 << abc << QStringList{"/x"};
    // Empty fields and a missing condition both paint no text, and so no white box either.
    QTest::newRow("both empty") << true << ""
                                << "" << 0 << abc << QStringList();
    QTest::newRow("no condition") << false << ""
                                  << "" << 0 << abc << QStringList();
    // These rows have an empty event list and both fields set; the label then follows
    // connectionShow: 0 shows the output without a slash, 1 the input in angle brackets, 2 both as
    // two separate texts, and 7 nothing.
    QTest::newRow("connection, show 0") << true << "slot"
                                        << "sig" << 0 << QStringList() << QStringList{"sig"};
    QTest::newRow("connection, show 1") << true << "slot"
                                        << "sig" << 1 << QStringList() << QStringList{"<slot>"};
    QTest::newRow("connection, show 2")
        << true << "slot"
        << "sig" << 2 << QStringList() << QStringList{"sig", "<slot>"};
    QTest::newRow("connection, show 7") << true << "slot"
                                        << "sig" << 7 << QStringList() << QStringList();
    // Each bar separator is padded with a space on both sides, in the input and in the output
    // alike.
    QTest::newRow("bars in the event") << true << "a|b"
                                       << "" << 0 << abc << QStringList{"a | b"};
    QTest::newRow("bars in the output") << true << ""
                                        << "x|y|z" << 0 << abc << QStringList{"/x | y | z"};
}

void TestDrawTransitions::labelTexts()
{
    QFETCH(bool, hasCondition);
    QFETCH(QString, in);
    QFETCH(QString, out);
    QFETCH(int, connectionShow);
    QFETCH(QStringList, events);
    QFETCH(QStringList, expected);

    // The states are far enough apart that the edge from (140, 100) to (360, 100) has room for one
    // label.
    std::unique_ptr<Machine> task(fixture::newTask(events));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 400, 100);
    fixture::addEdge(task.get(), a, b, hasCondition ? fixture::condition(in, out) : nullptr,
                     {140, 100}, {360, 100});
    CanvasWindowDouble window;
    window.options.connectionShow = connectionShow;
    // Draw reads connectionShow from the window's options, so it must be set before the paint
    // below.
    Draw draw(nullptr, &window.options, &window);

    const QList<PaintRecord> records =
        record([&](QPainter* p) { draw.drawTransitions(task.get(), p, 0, 0, 1.0); });
    QCOMPARE(texts(records), expected);
    // The white box comes with the text and only then.
    QCOMPARE(rectsWithBrush(records, white).size(), expected.isEmpty() ? 0 : 1);
    // Curve and head are there either way.
    QCOMPARE(ofKind(records, PaintRecord::Path).size(), 1);
    QCOMPARE(ofKind(records, PaintRecord::Polygon).size(), 1);
}

void TestDrawTransitions::labelBoxFollowsFontMetrics_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("drawBox");

    // Every zoom is paired with the frame both off and on; %g keeps row names short, such as "zoom
    // 0.5, frame".
    for (double zoom : {0.5, 1.0, 2.0}) {
        QTest::addRow("zoom %g, no frame", zoom) << zoom << false;
        QTest::addRow("zoom %g, frame", zoom) << zoom << true;
    }
}

void TestDrawTransitions::labelBoxFollowsFontMetrics()
{
    QFETCH(double, zoom);
    QFETCH(bool, drawBox);

    std::unique_ptr<Machine> task(labelledEdge());
    CanvasWindowDouble window;
    window.options.drawBox = drawBox;
    Draw draw(nullptr, &window.options, &window);

    // The device is built here, not through record(), so the font metrics below measure on the
    // same device the painter used.
    RecordingDevice device(1000, 1000);
    {
        QPainter painter(&device);
        draw.drawTransitions(task.get(), &painter, 0, 0, zoom);
    }
    const QFontMetrics metrics(task->transFont, &device);
    // The text is measured at zoom 1 with the same flags Draw uses for labels; only its size
    // matters, since it is re-centred on (200, 100) below.
    const QRect text =
        metrics.boundingRect(QRect(200, 100, 1000, 100), Draw::labelFlags, QStringLiteral("go(0)"));
    const double tx = 200 - text.width() / 2.0;
    const double ty = 100 - text.height() / 2.0;
    // The box adds 5 pixels on each side of the centred text; a text 30 by 14 gives tx = 185, ty =
    // 93 and a box of QRect(180, 88, 40, 24) before zooming.
    const QRect box(int(tx - 5), int(ty - 5), text.width() + 10, text.height() + 10);

    const QList<PaintRecord> boxes = rectsWithBrush(device.records(), white);
    QCOMPARE(boxes.size(), 1);
    // The box is worked out in unzoomed coordinates and only then passed through scaled with the
    // zoom, so Draw is expected to lay out the label at zoom 1 and scale the result.
    QCOMPARE(boxes.at(0).rect, scaled(box, zoom));
    // Without drawBox the box still paints, but with a white solid pen, so no frame shows around
    // the label.
    QCOMPARE(boxes.at(0).penColour(), drawBox ? black : white);
    QCOMPARE(boxes.at(0).pen.style(), drawBox ? Qt::DotLine : Qt::SolidLine);
    const QList<PaintRecord> label = device.records(PaintRecord::Text);
    QCOMPARE(label.size(), 1);
    QCOMPARE(label.at(0).penColour(), black);
    // The only check on the text's place is that its baseline point falls inside the zoomed box.
    QVERIFY(scaled(box, zoom).contains(label.at(0).baseline));
}

void TestDrawTransitions::labelBoxFollowsAChangedFont_data()
{
    QTest::addColumn<QFont>("changed");

    // Each font changes the measured width of "go(0)" in its own way: by size, by weight or by
    // letter spacing.
    QFont larger;
    larger.setPointSize(24);
    QFont bold;
    bold.setBold(true);
    QFont spaced;
    spaced.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    QTest::newRow("larger") << larger;
    QTest::newRow("bold") << bold;
    QTest::newRow("letters spaced") << spaced;
}

// The label sizes a painter keeps from one paint to the next belong to the
// font they were measured in: the task's font edited, the boxes follow.
void TestDrawTransitions::labelBoxFollowsAChangedFont()
{
    QFETCH(QFont, changed);

    std::unique_ptr<Machine> task(labelledEdge());
    CanvasWindowDouble window;
    Draw draw(nullptr, &window.options, &window);
    // Paints once at zoom 1 and returns the single label box's width, or -1 when there is not
    // exactly one box, so a missing or doubled box also fails the comparison.
    const auto boxWidth = [&] {
        RecordingDevice device(1000, 1000);
        {
            QPainter painter(&device);
            draw.drawTransitions(task.get(), &painter, 0, 0, 1.0);
        }
        const QList<PaintRecord> boxes = rectsWithBrush(device.records(), white);
        return boxes.size() == 1 ? boxes.at(0).rect.width() : -1;
    };
    // The expected width is the text width in the task's current font plus the 10 pixels of
    // margin.
    const auto expectedWidth = [&] {
        RecordingDevice device(1000, 1000);
        return QFontMetrics(task->transFont, &device)
                   .boundingRect(QRect(0, 0, 1000, 100), Draw::labelFlags, QStringLiteral("go(0)"))
                   .width() +
               10;
    };

    QCOMPARE(boxWidth(), expectedWidth());
    task->transFont = changed;
    // The second paint reuses the same Draw, so this catches a label size kept from the first
    // paint in the old font.
    QCOMPARE(boxWidth(), expectedWidth());
}

void TestDrawTransitions::straightSelfLoopIsLabelledOnItsCurve()
{
    std::unique_ptr<Machine> task(fixture::newTask({"loop"}));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    // A self-loop from (140, 100) to (140, 110) with controls at (200, 0) and (200, 200) bends far
    // away from its short chord.
    GTransition* loop = fixture::addCurve(task.get(), a, a, fixture::condition("loop"), {140, 100},
                                          {200, 0}, {200, 200}, {140, 110});
    loop->straight = true;
    // Draw is built without options or window here, so the label code has to work with those
    // absent.
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> records =
        record([&](QPainter* p) { draw.drawTransitionLabel(task.get(), loop, p, 0, 0, 1.0); });
    const QList<PaintRecord> boxes = rectsWithBrush(records, white);
    QCOMPARE(boxes.size(), 1);
    double x = 0;
    double y = 0;
    // bezierPoint writes the point at t = 0.5 into x and y through its reference arguments.
    loop->bezierPoint(0.5, x, y);
    // Centred on the curve point (185, 105), not on the chord's midpoint.
    QVERIFY(qAbs(boxes.at(0).rect.center().x() - x) <= 1.0);
    QVERIFY(qAbs(boxes.at(0).rect.center().y() - y) <= 1.0);
}

void TestDrawTransitions::handleSizes_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("half");

    // The rows follow 4 divided by the zoom, truncated and raised to at least 1, so handles keep
    // roughly 8 device pixels across until the zoom passes 4.
    QTest::newRow("zoom 1") << 1.0 << 4;
    QTest::newRow("zoom 10, raised to 1") << 10.0 << 1;
    QTest::newRow("zoom 0.1") << 0.1 << 40;
    QTest::newRow("zoom 2") << 2.0 << 2;
    QTest::newRow("zoom 3") << 3.0 << 1;
}

void TestDrawTransitions::handleSizes()
{
    QFETCH(double, zoom);
    QFETCH(int, half);

    // The static helper is checked first, then the handles actually painted are expected to use
    // the same half side.
    QCOMPARE(Draw::handleHalfSide(zoom), half);
    std::unique_ptr<Machine> task(fixture::newTask());
    GState* a = fixture::addState(task.get(), "A", 60, 100);
    GState* b = fixture::addState(task.get(), "B", 340, 100);
    GTransition* edge =
        fixture::addCurve(task.get(), a, b, nullptr, {100, 100}, {150, 50}, {250, 150}, {300, 100});
    // Handles and control lines are only expected on a selected edge.
    edge->selected = true;
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> records =
        record([&](QPainter* p) { draw.drawTransitions(task.get(), p, 0, 0, zoom); });
    const QList<PaintRecord> ends = rectsWithBrush(records, green);
    const QList<PaintRecord> controls = rectsWithBrush(records, red);
    QCOMPARE(ends.size(), 2);
    QCOMPARE(controls.size(), 2);
    // End handles come in order start then end, and control handles in the order of the two
    // control points.
    QCOMPARE(ends.at(0).rect, scaled(handleSquare({100, 100}, half), zoom));
    QCOMPARE(ends.at(1).rect, scaled(handleSquare({300, 100}, half), zoom));
    QCOMPARE(controls.at(0).rect, scaled(handleSquare({150, 50}, half), zoom));
    QCOMPARE(controls.at(1).rect, scaled(handleSquare({250, 150}, half), zoom));
    for (const PaintRecord& handle : ends + controls)
        QCOMPARE(handle.penColour(), black);

    const QList<PaintRecord> lines = dottedLines(records);
    QCOMPARE(lines.size(), 2);
    // Each control line runs from an end point to its own control point: start to first control,
    // end to second.
    QCOMPARE(lines.at(0).line, QLineF(100 * zoom, 100 * zoom, 150 * zoom, 50 * zoom));
    QCOMPARE(lines.at(1).line, QLineF(300 * zoom, 100 * zoom, 250 * zoom, 150 * zoom));
    QCOMPARE(lines.at(0).penColour(), red);
}

void TestDrawTransitions::placeholderEdge_data()
{
    // "how" chooses a full repaint, a full repaint on a printer, or a single-edge redraw;
    // "placeholder" leaves the edge without a start state.
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<bool>("curveCosmetic");
    QTest::addColumn<QColor>("curveColour");
    QTest::addColumn<QColor>("headColour");
    QTest::addColumn<bool>("handles");

    // An edge without a start state paints a red curve; the full repaints use a cosmetic pen with
    // a black head, the single redraw a non-cosmetic pen with a red head, and its handles show
    // even on a printer.
    QTest::newRow("full repaint") << "full" << true << true << red << black << true;
    QTest::newRow("full repaint on a printer") << "printer" << true << true << red << black << true;
    QTest::newRow("single redraw") << "single" << true << false << red << red << true;
    QTest::newRow("real edge, full repaint") << "full" << false << false << black << black << true;
    // A real selected edge loses its handles only when printed.
    QTest::newRow("real edge on a printer")
        << "printer" << false << false << black << black << false;
    QTest::newRow("real edge, single redraw")
        << "single" << false << false << black << black << true;
}

void TestDrawTransitions::placeholderEdge()
{
    QFETCH(QString, how);
    QFETCH(bool, placeholder);
    QFETCH(bool, curveCosmetic);
    QFETCH(QColor, curveColour);
    QFETCH(QColor, headColour);
    QFETCH(bool, handles);

    std::unique_ptr<Machine> task(fixture::newTask({"go"}));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 300, 100);
    // The start point (20, 20) is off state A, so the placeholder edge does not begin at any
    // state.
    GTransition* edge = fixture::addEdge(task.get(), placeholder ? nullptr : a, b,
                                         fixture::condition("go"), {20, 20}, {260, 100});
    edge->selected = true;
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> records = record(
        [&](QPainter* p) {
            // The single redraw calls drawTransition directly with both trailing flags false,
            // skipping the pass over all transitions.
            if (how == QLatin1String("single"))
                draw.drawTransition(task.get(), edge, p, 0, 0, 1.0, false, false);
            else
                draw.drawTransitions(task.get(), p, 0, 0, 1.0);
        },
        how == QLatin1String("printer"));
    const QList<PaintRecord> curves = ofKind(records, PaintRecord::Path);
    QCOMPARE(curves.size(), 1);
    QCOMPARE(curves.at(0).penColour(), curveColour);
    QCOMPARE(curves.at(0).pen.isCosmetic(), curveCosmetic);
    // The curve is stroked only; a brush on it would fill the area under the Bezier.
    QVERIFY(!curves.at(0).hasBrush());
    const QList<PaintRecord> heads = ofKind(records, PaintRecord::Polygon);
    QCOMPARE(heads.size(), 1);
    QCOMPARE(heads.at(0).penColour(), headColour);
    QCOMPARE(texts(records), QStringList{"go(0)"});
    // Green squares count the end handles: two when handles show, none otherwise.
    QCOMPARE(rectsWithBrush(records, green).size(), handles ? 2 : 0);
}

void TestDrawTransitions::controlLines_data()
{
    QTest::addColumn<bool>("straight");
    QTest::addColumn<bool>("single");
    QTest::addColumn<bool>("showControlLines");
    QTest::addColumn<int>("lines");

    // A straight edge shows its control lines in a full repaint, but in a single redraw only when
    // the last flag asks for them; a curved edge shows them either way.
    QTest::newRow("straight, full repaint") << true << false << false << 2;
    QTest::newRow("straight, single redraw") << true << true << false << 0;
    QTest::newRow("straight, single redraw asked for") << true << true << true << 2;
    QTest::newRow("curved, single redraw") << false << true << false << 2;
}

void TestDrawTransitions::controlLines()
{
    QFETCH(bool, straight);
    QFETCH(bool, single);
    QFETCH(bool, showControlLines);
    QFETCH(int, lines);

    std::unique_ptr<Machine> task(fixture::newTask());
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 300, 100);
    // The last argument makes the edge straight or curved for the row.
    GTransition* edge =
        fixture::addEdge(task.get(), a, b, nullptr, {140, 100}, {260, 100}, straight);
    edge->selected = true;
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> records = record([&](QPainter* p) {
        if (single)
            draw.drawTransition(task.get(), edge, p, 0, 0, 1.0, false, showControlLines);
        else
            draw.drawTransitions(task.get(), p, 0, 0, 1.0);
    });
    QCOMPARE(dottedLines(records).size(), lines);
    // The single redraw paints without antialiasing, the full repaint with.
    QCOMPARE(ofKind(records, PaintRecord::Path).at(0).antialiased, !single);
}

void TestDrawTransitions::dragHiddenEdges()
{
    std::unique_ptr<Machine> task(fixture::newTask({"go"}));
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 300, 100);
    // Every edge here is both dragged and selected, so only dragging explains what is left out.
    GTransition* real =
        fixture::addEdge(task.get(), a, b, fixture::condition("go"), {140, 100}, {260, 100});
    // This edge has no start state, which is what keeps it painted while dragged.
    GTransition* loose =
        fixture::addEdge(task.get(), nullptr, b, fixture::condition("go"), {300, 300}, {300, 140});
    real->dragged = true;
    real->selected = true;
    loose->dragged = true;
    loose->selected = true;
    task->initialTransition->dragged = true;
    Draw draw(nullptr, nullptr, nullptr);

    const QList<PaintRecord> records = record([&](QPainter* p) {
        draw.drawTransitions(task.get(), p, 0, 0, 1.0);
        // The prefilled rectangle must come back unchanged while the initial arrow is dragged; a
        // failing QCOMPARE here only returns from the lambda, but QTest still records the failure.
        QRect untouched(1, 2, 3, 4);
        draw.drawInitialTransition(task.get(), task->initialTransition, p, 0, 0, 1.0, &untouched,
                                   false, false);
        QCOMPARE(untouched, QRect(1, 2, 3, 4));
    });
    // Only the edge without start shows, and without its handles.
    QCOMPARE(ofKind(records, PaintRecord::Path).size(), 1);
    // No lines at all means neither control lines nor the initial arrow's shaft were painted.
    QCOMPARE(ofKind(records, PaintRecord::Line).size(), 0);
    QCOMPARE(rectsWithBrush(records, green).size(), 0);
}

void TestDrawTransitions::descriptorPlacement_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // The text's left edge is ax, less the text width when minusWidth; its
    // top is ay less half the text height.
    QTest::addColumn<double>("ax");
    QTest::addColumn<bool>("minusWidth");
    QTest::addColumn<double>("ay");

    // In each row the descriptor sits 20 pixels behind the arrow's start, against its direction:
    // from (40, 100) going right it ends at x = 20, so its width is taken off; going left from
    // (200, 100) it starts at x = 220.
    QTest::newRow("left to right")
        << QPointF(40, 100) << QPointF(100, 100) << 20.0 << true << 100.0;
    QTest::newRow("right to left")
        << QPointF(200, 100) << QPointF(140, 100) << 220.0 << false << 100.0;
    // Vertically only the top moves: 20 pixels above a downward arrow starting at y = 40, or at y
    // = 220 below an upward one starting at y = 200.
    QTest::newRow("down") << QPointF(100, 40) << QPointF(100, 100) << 100.0 << false << 20.0;
    QTest::newRow("up") << QPointF(100, 200) << QPointF(100, 140) << 100.0 << false << 220.0;
    // The direction (30, 40) has length 50, so 20 pixels back is (12, 16) back: (300 - 12, 300 -
    // 16) = (288, 284), and (312, 316) for the reversed arrow.
    QTest::newRow("down to the right, 3:4")
        << QPointF(300, 300) << QPointF(330, 340) << 288.0 << true << 284.0;
    QTest::newRow("up to the left, 3:4")
        << QPointF(300, 300) << QPointF(270, 260) << 312.0 << false << 316.0;
}

void TestDrawTransitions::descriptorPlacement()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    QFETCH(double, ax);
    QFETCH(bool, minusWidth);
    QFETCH(double, ay);

    std::unique_ptr<Machine> task(fixture::newTask());
    // The state is placed well away from every arrow used in the rows.
    fixture::addState(task.get(), "A", 500, 500);
    GITransition* arrow = task->initialTransition;
    arrow->setPosition(start.x(), start.y());
    arrow->endx = end.x();
    arrow->endy = end.y();
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init state");
    Draw draw(nullptr, &window.options, &window);

    RecordingDevice device(1000, 1000);
    QRect labelRect;
    {
        QPainter painter(&device);
        draw.drawInitialTransition(task.get(), arrow, &painter, 0, 0, 1.0, &labelRect, false,
                                   false);
    }
    // Measured with the flags Draw uses for descriptors, on the same device, so the size must
    // match exactly while the position is allowed one pixel.
    const QRect measured = QFontMetrics(task->transFont, &device)
                               .boundingRect(QRect(0, 0, 1000, 100), Draw::descriptorFlags,
                                             window.options.initialDescriptor);
    QCOMPARE(labelRect.size(), measured.size());
    const double left = ax - (minusWidth ? measured.width() : 0);
    const double top = ay - measured.height() / 2;
    // The message prints the actual coordinate when the check fails.
    QVERIFY2(qAbs(labelRect.left() - left) <= 1.0, qPrintable(QString::number(labelRect.left())));
    QVERIFY2(qAbs(labelRect.top() - top) <= 1.0, qPrintable(QString::number(labelRect.top())));
    QCOMPARE(texts(device.records()), QStringList{"init state"});
}

void TestDrawTransitions::initialArrowFlags()
{
    std::unique_ptr<Machine> task(fixture::newTask());
    fixture::addState(task.get(), "A", 100, 100);
    GITransition* arrow = task->initialTransition;
    // A selected initial arrow is expected to show two green handles on screen.
    arrow->selected = true;
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init");
    Draw draw(nullptr, &window.options, &window);

    // The same Draw paints once to the screen and once to a printer, so nothing from the first
    // paint may change the second.
    for (bool printer : {false, true}) {
        QRect labelRect(1, 1, 5, 5);
        const QList<PaintRecord> records = record(
            [&](QPainter* p) {
                // The first true flag asks for the arrow without its descriptor, even though a
                // descriptor is set in the options.
                draw.drawInitialTransition(task.get(), arrow, p, 0, 0, 1.0, &labelRect, true,
                                           false);
            },
            printer);
        // No label asked for: an empty rectangle is reported.
        QCOMPARE(labelRect, QRect());
        QVERIFY(texts(records).isEmpty());
        // The arrow's shaft is a single line record.
        QCOMPARE(ofKind(records, PaintRecord::Line).size(), 1);
        QCOMPARE(rectsWithBrush(records, green).size(), printer ? 0 : 2);
    }
}

void TestDrawTransitions::headCornersBeforeTruncation()
{
    QPointF p1;
    QPointF p2;
    QPointF p3;
    // For a horizontal edge ending at (200, 100) the two corners lie 15 pixels from the tip at 20
    // degrees off the shaft: 15 cos 20 = 14.095 back and 15 sin 20 = 5.130 to each side; the third
    // point is the notch 9.9 back on the axis.
    Draw::arrowHeadPoints(0, 100, 200, 100, p1, p2, p3);
    QVERIFY(qAbs(p1.x() - (200 - 14.095)) < 1e-3);
    QVERIFY(qAbs(p1.y() - (100 - 5.130)) < 1e-3);
    QVERIFY(qAbs(p2.x() - (200 - 14.095)) < 1e-3);
    QVERIFY(qAbs(p2.y() - (100 + 5.130)) < 1e-3);
    QVERIFY(qAbs(p3.x() - (200 - 9.9)) < 1e-9);
    QVERIFY(qAbs(p3.y() - 100) < 1e-9);
}

void TestDrawTransitions::heads_data()
{
    QTest::addColumn<bool>("initialArrow");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("tip");
    QTest::addColumn<int>("type");
    QTest::addColumn<QPolygonF>("polygon");
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<int>("lines");

    // Painted heads use the corners truncated toward zero: 200 - 14.095 = 185.9 gives 185, 100 -
    // 5.13 = 94.87 gives 94, 105.13 gives 105, and the notch at 190.1 gives 190.
    const QPolygonF right{{185, 94}, {200, 100}, {185, 105}};
    const QPolygonF rightNotched{{185, 94}, {200, 100}, {185, 105}, {190, 100}};
    // Type 0 is open, two lines and no polygon; 1 and 2 are triangles filled black or white, 3 and
    // 4 add the notch as a fourth point, and 5 and 9 paint nothing.
    QTest::newRow("right, open") << false << QPointF(0, 100) << QPointF(200, 100) << 0
                                 << QPolygonF() << QColor() << 2;
    QTest::newRow("right, filled")
        << false << QPointF(0, 100) << QPointF(200, 100) << 1 << right << black << 0;
    QTest::newRow("right, white") << false << QPointF(0, 100) << QPointF(200, 100) << 2 << right
                                  << white << 0;
    QTest::newRow("right, filled pointed")
        << false << QPointF(0, 100) << QPointF(200, 100) << 3 << rightNotched << black << 0;
    QTest::newRow("right, white pointed")
        << false << QPointF(0, 100) << QPointF(200, 100) << 4 << rightNotched << white << 0;
    QTest::newRow("type 5: none") << false << QPointF(0, 100) << QPointF(200, 100) << 5
                                  << QPolygonF() << QColor() << 0;
    QTest::newRow("type 9: none") << false << QPointF(0, 100) << QPointF(200, 100) << 9
                                  << QPolygonF() << QColor() << 0;
    // Pointing left from (300, 100) the corners sit at 100 + 14.095, truncated to 114, and the
    // notch at 109.9 becomes 109.
    QTest::newRow("left") << false << QPointF(300, 100) << QPointF(100, 100) << 3
                          << QPolygonF{{114, 105}, {100, 100}, {114, 94}, {109, 100}} << black << 0;
    QTest::newRow("up") << false << QPointF(100, 300) << QPointF(100, 100) << 1
                        << QPolygonF{{94, 114}, {100, 100}, {105, 114}} << black << 0;
    QTest::newRow("down") << false << QPointF(100, 100) << QPointF(100, 300) << 1
                          << QPolygonF{{105, 285}, {100, 300}, {94, 285}} << black << 0;
    QTest::newRow("initial arrow, right")
        << true << QPointF(0, 100) << QPointF(200, 100) << 1 << right << black << 0;
    // When the arrow's start and end coincide the head is drawn pointing down, as if coming from
    // above: 100 - 14.095 = 85.9 gives 85.
    QTest::newRow("initial arrow, coincident points points down")
        << true << QPointF(100, 100) << QPointF(100, 100) << 1
        << QPolygonF{{105, 85}, {100, 100}, {94, 85}} << black << 0;
}

void TestDrawTransitions::heads()
{
    QFETCH(bool, initialArrow);
    QFETCH(QPointF, from);
    QFETCH(QPointF, tip);
    QFETCH(int, type);
    QFETCH(QPolygonF, polygon);
    QFETCH(QColor, fill);
    QFETCH(int, lines);

    std::unique_ptr<Machine> task(fixture::newTask());
    GState* a = fixture::addState(task.get(), "A", 500, 500);
    // The edge has a start state but no end state, so the head is placed only from the given
    // points.
    GTransition* edge = fixture::addEdge(task.get(), a, nullptr, nullptr, from, tip);
    GITransition* arrow = task->initialTransition;
    arrow->setPosition(from.x(), from.y());
    arrow->endx = tip.x();
    arrow->endy = tip.y();
    Draw draw(nullptr, nullptr, nullptr);

    // Every head is drawn with the same solid black pen, so its outline colour is checked against
    // black.
    const QPen pen = Draw::solidPen(black);
    const QList<PaintRecord> records = record([&](QPainter* p) {
        if (initialArrow)
            draw.drawInitialArrowHead(arrow, p, pen, type);
        else
            draw.drawArrowHead(edge, p, pen, type);
    });
    const QList<PaintRecord> polygons = ofKind(records, PaintRecord::Polygon);
    QCOMPARE(polygons.size(), polygon.isEmpty() ? 0 : 1);
    if (!polygon.isEmpty()) {
        QCOMPARE(polygons.at(0).polygon, polygon);
        QCOMPARE(polygons.at(0).brush.color(), fill);
        QCOMPARE(polygons.at(0).penColour(), black);
    }
    const QList<PaintRecord> drawn = ofKind(records, PaintRecord::Line);
    QCOMPARE(drawn.size(), lines);
    // Only the open head draws lines, one from the upper corner to the tip and one from the tip to
    // the lower corner.
    if (lines == 2) {
        QCOMPARE(drawn.at(0).line, QLineF(185, 94, 200, 100));
        QCOMPARE(drawn.at(1).line, QLineF(200, 100, 185, 105));
    }
}

void TestDrawTransitions::penWidthsAtZoomTwo_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<double>("width");

    // The solid and dotted pens and the states' own pens scale with the
    // zoom; the red pen of an edge without start stays one pixel.
    QTest::newRow("state outline") << "state" << 2.0;
    QTest::newRow("selection frame") << "frame" << 2.0;
    QTest::newRow("edge") << "edge" << 2.0;
    QTest::newRow("edge without start") << "loose" << 1.0;
    QTest::newRow("head") << "head" << 2.0;
    QTest::newRow("control lines") << "control" << 2.0;
    QTest::newRow("initial arrow") << "arrow" << 2.0;
}

void TestDrawTransitions::penWidthsAtZoomTwo()
{
    QFETCH(QString, element);
    QFETCH(double, width);

    // The scene holds one of each element: a selected state for its frame, a selected edge for its
    // control lines, an edge without a start for the red curve, and the initial arrow.
    std::unique_ptr<Machine> task(fixture::newTask());
    GState* a = fixture::addState(task.get(), "A", 100, 100);
    GState* b = fixture::addState(task.get(), "B", 300, 100);
    a->selected = true;
    fixture::addEdge(task.get(), a, b, nullptr, {140, 100}, {260, 100})->selected = true;
    fixture::addEdge(task.get(), nullptr, b, nullptr, {300, 300}, {300, 140});
    Draw draw(nullptr, nullptr, nullptr);

    // All of it is painted in the order paintAll uses, at zoom 2.
    const QList<PaintRecord> records = paintAll(draw, task.get(), 2.0);
    QList<PaintRecord> found;
    // Elements are told apart by record kind, pen colour and pen style, since every record of the
    // whole paint is in one list.
    for (const PaintRecord& r : records) {
        const bool isRed = r.penColour() == red;
        if ((element == "state" && r.kind == PaintRecord::Ellipse) ||
            (element == "frame" && r.kind == PaintRecord::Rect && isRed) ||
            (element == "edge" && r.kind == PaintRecord::Path && !isRed) ||
            (element == "loose" && r.kind == PaintRecord::Path && isRed) ||
            (element == "head" && r.kind == PaintRecord::Polygon) ||
            (element == "control" && r.kind == PaintRecord::Line && r.pen.style() == Qt::DotLine) ||
            (element == "arrow" && r.kind == PaintRecord::Line && r.pen.style() == Qt::SolidLine))
            found.append(r);
    }
    // At least one record must match, so the width loop below cannot pass on nothing.
    QVERIFY(!found.isEmpty());
    for (const PaintRecord& r : found) {
        // Besides the device width, every pen is expected to use square caps and bevel joins.
        QCOMPARE(r.devicePenWidth(), width);
        QCOMPARE(r.pen.capStyle(), Qt::SquareCap);
        QCOMPARE(r.pen.joinStyle(), Qt::BevelJoin);
    }
}

void TestDrawTransitions::badInputPaintsWhatItCan()
{
    // The task is built with its event list and 9, which the check below ties to arrow type 9, so
    // no edge paints a head.
    std::unique_ptr<Machine> task(fixture::newTask({"e"}, 9));
    GState* first = fixture::addState(task.get(), "first", 100, 100, 0);
    // Coordinates of 1e9 still fit in an int, whose largest value is about 2.147e9, so integer
    // bounds can hold them.
    GState* far = fixture::addState(task.get(), "far", 1e9, -1e9);
    // The four edges are: one to no state at a far point, one from the far state, one with neither
    // end and zero length, and a zero-length self-loop that is selected.
    fixture::addEdge(task.get(), first, nullptr, nullptr, {100, 100}, {-1e9, 1e9});
    fixture::addEdge(task.get(), far, first, fixture::condition("e"), {1e9, -1e9}, {100, 100});
    // Passing false as the last argument makes this zero-length edge curved.
    fixture::addEdge(task.get(), nullptr, nullptr, fixture::condition("", "x"), {5, 5}, {5, 5},
                     false);
    GTransition* still =
        fixture::addEdge(task.get(), first, first, fixture::condition("e"), {100, 100}, {100, 100});
    still->selected = true;
    // The initial state is deleted; its arrow is still drawn.
    first->deleted = true;
    task->initialTransition->selected = true;
    CanvasWindowDouble window;
    window.options.initialDescriptor = QStringLiteral("init");
    Draw draw(nullptr, &window.options, &window);

    // The tiny and huge zooms push sizes and coordinates to extremes while the same Draw repaints
    // the task.
    for (double zoom : {0.05, 1.0, 50.0}) {
        const QList<PaintRecord> records = paintAll(draw, task.get(), zoom);
        // Curves and labels paint; arrow type 9 has no head.
        QCOMPARE(ofKind(records, PaintRecord::Path).size(), 4);
        QCOMPARE(ofKind(records, PaintRecord::Polygon).size(), 0);
        // The single redraw of the zero-length self-loop, with both flags set, is not checked; the
        // call only has to return.
        record([&](QPainter* p) {
            draw.drawTransition(task.get(), still, p, 0, 0, zoom, true, true);
        });
    }
    RecordingDevice device;
    QPainter painter(&device);
    // The bounds must span from the far state's y of -1e9 to its x of 1e9, so far-off states are
    // counted and not dropped.
    const QRect bounds = draw.drawingBounds(task.get(), &painter);
    QVERIFY(bounds.isValid());
    QVERIFY(bounds.top() < -900000000 && bounds.right() > 900000000);
}

// QTEST_MAIN supplies main, which runs every private slot; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDrawTransitions)
#include "tst_drawtransitions.moc"
