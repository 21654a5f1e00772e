/*
 * Drives a shown DrawArea with synthetic mouse, wheel and key events, then checks three things:
 * the requests it makes of the recording window double, what it does to the fixture project, and
 * what it paints. The Canvas helper builds the window, the fixture and the area, and ties the
 * window to the area's selection and to the fixture's project. Its press, move, release and drag
 * helpers send events straight to the area. Each test reads back the window's recorded calls and
 * mode, the area's selection, the project's records and changed flag, and signals caught by
 * QSignalSpy. Every _data slot fills rows that the slot of the same stem fetches column by column.
 */
#include "canvasfixture.h"
#include "canvaswindowdouble.h"
#include "diagram/drawarea.h"
#include "diagram/selecttool.h"
#include "diagram/tooltipsv.h"
#include "files/options.h"
#include "model/selection.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QSignalSpy>
#include <QToolTip>
#include <QtTest>

namespace {

// A shown canvas over the fixture project, with the recording window.
struct Canvas
{
    // Members are built in declaration order: window, then f, then area. The fixture and the area
    // therefore receive the window's address only after the window exists.
    Canvas() : f(&window), area(nullptr, &window)
    {
        // The window double gets the area's own selection object and the fixture's project, so
        // both sides of each test observe the same objects.
        window.selection = area.selection();
        window.project = f.project;
        // At 1000 by 800 pixels, the empty points used below, such as (700, 600) and (900, 700),
        // lie inside the widget at zoom 1.
        area.resize(1000, 800);
        area.show();
        // On failure, QVERIFY only returns from the constructor. The failure is still recorded
        // against the running test.
        QVERIFY(QTest::qWaitForWindowExposed(&area));
    }

    void showConnections()
    {
        // Switches both the fixture and the window's view kind, so the connection rows see task
        // boxes X, Y and Z where the state rows see states A, B and C.
        f.showConnections();
        window.viewKind = ViewKind::Connections;
    }
    void press(const QPoint& p, Qt::MouseButton b = Qt::LeftButton,
               Qt::KeyboardModifiers k = Qt::NoModifier)
    {
        QTest::mousePress(&area, b, k, p);
    }
    void release(const QPoint& p, Qt::MouseButton b = Qt::LeftButton,
                 Qt::KeyboardModifiers k = Qt::NoModifier)
    {
        QTest::mouseRelease(&area, b, k, p);
    }
    // Moves carry the held buttons and keys, as a mouse sends them.
    void move(const QPoint& p, Qt::MouseButtons held = Qt::LeftButton,
              Qt::KeyboardModifiers k = Qt::NoModifier)
    {
        // The event's own button is NoButton, as for any move, while the held buttons and keys go
        // in their own arguments. The global position is mapped from the area so both positions
        // agree.
        QMouseEvent event(QEvent::MouseMove, QPointF(p), area.mapToGlobal(QPointF(p)), Qt::NoButton,
                          held, k);
        QApplication::sendEvent(&area, &event);
    }
    void drag(const QPoint& from, const QPoint& to, Qt::MouseButton b = Qt::LeftButton,
              Qt::KeyboardModifiers k = Qt::NoModifier)
    {
        press(from, b, k);
        // A one-pixel step comes before the jump. The area therefore sees a move close to the
        // press before the far target, which is what starts a drag rather than a click.
        move(from + QPoint(1, 1), b, k);
        move(to, b, k);
        release(to, b, k);
    }
    // Keeps only recorded calls whose text starts with add, such as "addTransition A B". It drops
    // setMode, machineNew and other calls.
    QStringList requests() const
    {
        QStringList out;
        for (const QString& c : window.calls) {
            if (c.startsWith("add"))
                out << c;
        }
        return out;
    }
    // Comma-joined names in the order selectedStates gives them. The result is an empty string
    // when nothing is selected, which the tests compare against QString().
    QString listed() const
    {
        QStringList names;
        for (const GState* s : area.selection()->selectedStates())
            names << s->name;
        return names.join(',');
    }

    // Declared first, so it outlives the fixture and the area that both hold its address.
    CanvasWindowDouble window;
    CanvasFixture f;
    DrawArea area;
};

} // namespace

// Qt Test runs each private slot as a test case. A slot ending in _data supplies the rows for the
// slot of the same stem.
class TstDrawAreaInput : public QObject
{
    Q_OBJECT

private slots:
    void newTransition_data();
    void newTransition();
    void newStateAndTask_data();
    void newStateAndTask();
    void rightClick_data();
    void rightClick();
    void rightPressDuringLeftDragIsRefused();
    void panning_data();
    void panning();
    void wheel_data();
    void wheel();
    void zoomTool();
    void doubleClick_data();
    void doubleClick();
    void selectToolByMouse();
    void gridCorrectionByMouse();
    void fastDragMoves_data();
    void fastDragMoves();
    void escapeMidBand();
    void canvasSizeFollowsTheZoom();
    void dragOut();
    void refusalReachesTheStatusBar();
    void toolTips();
    void overlays_data();
    void overlays();
    void partOfTheCanvasPaintsAsTheWhole_data();
    void partOfTheCanvasPaintsAsTheWhole();
    void cachedSceneUnderDragPaintsAsAFullRepaint_data();
    void cachedSceneUnderDragPaintsAsAFullRepaint();
};

// Mode 3: a press on a state, then the gesture; the request the window gets,
// the mode afterwards; the changed flag is the companion's to set, never the
// canvas's.
void TstDrawAreaInput::newTransition_data()
{
    QTest::addColumn<bool>("connections");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("request");
    QTest::addColumn<int>("modeAfter");

    // Each case runs twice: in the states view with A and B, and in the connections view with X
    // and Y. After an add, the mode drops to 0 in the states view but stays at 3 in the
    // connections view.
    for (bool connections : {false, true}) {
        const QString add = connections ? "addConnection" : "addTransition";
        const QString a = connections ? "X" : "A";
        const QString b = connections ? "Y" : "B";
        const int afterAdd = connections ? 3 : 0;
        const char* view = connections ? "connections" : "states";
        QTest::addRow("%s: onto another", view)
            << connections << "other" << true << QString("%1 %2 %3").arg(add, a, b) << afterAdd;
        // A refusal still shows up as the same recorded request, and the mode afterwards is the
        // same as for an accepted one.
        QTest::addRow("%s: onto another, refused", view)
            << connections << "other" << false << QString("%1 %2 %3").arg(add, a, b) << afterAdd;
        QTest::addRow("%s: back onto itself", view)
            << connections << "same" << true << QString("%1 %2 %3").arg(add, a, a) << afterAdd;
        // Ending on empty canvas, never moving, or cancelling makes no request, and mode 3 stays
        // in force.
        QTest::addRow("%s: onto nothing", view)
            << connections << "nothing" << true << QString() << 3;
        QTest::addRow("%s: click without a move", view)
            << connections << "click" << true << QString() << 3;
        QTest::addRow("%s: Escape before the release", view)
            << connections << "escape" << true << QString() << 3;
    }
}

void TstDrawAreaInput::newTransition()
{
    QFETCH(bool, connections);
    QFETCH(QString, gesture);
    QFETCH(bool, answer);
    QFETCH(QString, request);
    QFETCH(int, modeAfter);

    Canvas c;
    if (connections)
        c.showConnections();
    c.window.mode = CanvasMode::NewEdge;
    c.window.answer = answer;
    const QPoint start(110, 100);
    // (310, 90) lies inside B's circle and (120, 110) lies back inside A's. (700, 600) is empty
    // canvas. The click and escape gestures keep the press point.
    QPoint end = gesture == "other"     ? QPoint(310, 90)
                 : gesture == "same"    ? QPoint(120, 110)
                 : gesture == "nothing" ? QPoint(700, 600)
                                        : start;
    c.press(start);
    if (gesture != "click") {
        c.move(start + QPoint(5, 5));
        c.move(end);
        // The pending transition exists only once the pointer has moved after the press, so the
        // click row skips this check.
        QVERIFY(c.area.pendingTransition());
    }
    if (gesture == "escape") {
        // Escape cancels first. The release is then moved onto B to show that a cancelled gesture
        // makes no request even over a valid target.
        c.area.escapePressed();
        end = QPoint(310, 90);
    }
    c.release(end);

    QCOMPARE(c.requests().join(';'), request);
    QCOMPARE(c.window.mode, CanvasMode(modeAfter));
    QCOMPARE(c.area.pendingTransition(), nullptr);
    // Holds in every row, refused or accepted: the canvas only asks the window and never marks the
    // project itself.
    QVERIFY(!c.f.project->changed);
    // A is at (100, 100), B at (300, 100), and the radius is 40. The line from A's centre towards
    // B's centre therefore leaves A's circle at (140, 100).
    if (gesture == "other") {
        // The geometry handed over is the drawn one: from A's circle towards
        // B's centre to B's circle towards the pointer.
        QCOMPARE(c.window.lastGeometry.at(0), 140.0);
        QCOMPARE(c.window.lastGeometry.at(1), 100.0);
    }
}

void TstDrawAreaInput::newStateAndTask_data()
{
    QTest::addColumn<bool>("connections");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("calls");

    // Accepted or refused, the add request is followed by setMode 0. Only an accepted task box in
    // the connections view adds a machineNew call between them.
    QTest::newRow("state") << false << true << "addState 500 500;setMode 0";
    QTest::newRow("state refused") << false << false << "addState 500 500;setMode 0";
    QTest::newRow("task box with its task")
        << true << true << "addTask 500 500;machineNew;setMode 0";
    QTest::newRow("task box refused") << true << false << "addTask 500 500;setMode 0";
}

void TstDrawAreaInput::newStateAndTask()
{
    QFETCH(bool, connections);
    QFETCH(bool, answer);
    QFETCH(QString, calls);
    Canvas c;
    if (connections)
        c.showConnections();
    c.window.mode = CanvasMode::NewNode;
    c.window.answer = answer;
    // Zooming about the origin makes pixel to model a plain division by the zoom of 1.2.
    c.area.zoomIn(QPoint(0, 0));
    // Clears whatever the zoom itself recorded, so only the click's calls are compared.
    c.window.calls.clear();
    // At zoom 1.2 the pixel (600, 600) is the model point (500, 500).
    c.press(QPoint(600, 600));
    c.release(QPoint(600, 600));
    QCOMPARE(c.window.calls.join(';'), calls);
    QCOMPARE(c.window.mode, CanvasMode::Select);
}

void TstDrawAreaInput::rightClick_data()
{
    QTest::addColumn<bool>("connections");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QString>("listed");
    QTest::addColumn<int>("kind");

    // The kind column holds an ObjectKind number: 0 for nothing, 1 for a state or task box, 2 for
    // a transition or connection, 3 for the initial arrow. Here, right-clicking A while only B is
    // selected replaces the selection with A.
    QTest::newRow("unselected state") << false << 0 << "B" << QPoint(100, 100) << "showContextState"
                                      << "A" << 1;
    // Right-clicking a state that is already selected keeps the whole selection rather than
    // narrowing it to that state.
    QTest::newRow("selected state keeps the selection")
        << false << 0 << "A,B" << QPoint(100, 100) << "showContextState"
        << "A,B" << 1;
    // (205, 101) is on the edge between A and B. The click leaves no state selected, and the edge
    // itself ends up selected.
    QTest::newRow("transition") << false << 0 << "A" << QPoint(205, 101) << "showContextTrans"
                                << "" << 2;
    QTest::newRow("initial arrow") << false << 0 << "A" << QPoint(30, 100) << "showContext"
                                   << "" << 3;
    QTest::newRow("empty canvas") << false << 0 << "A" << QPoint(700, 600) << "showContext"
                                  << "A" << 0;
    // Mode 3 still opens the state menu. Mode 5 opens no menu and yields no context object.
    QTest::newRow("in another mode") << false << 3 << "" << QPoint(100, 100) << "showContextState"
                                     << "A" << 1;
    QTest::newRow("while running") << false << 5 << "" << QPoint(100, 100) << ""
                                   << "" << 0;
    QTest::newRow("task box") << true << 0 << "" << QPoint(100, 100) << "showContextComponent"
                              << "X" << 1;
    QTest::newRow("connection") << true << 0 << "" << QPoint(205, 101) << "showContextZarn"
                                << "" << 2;
}

void TstDrawAreaInput::rightClick()
{
    QFETCH(bool, connections);
    QFETCH(int, mode);
    QFETCH(QString, selected);
    QFETCH(QPoint, at);
    QFETCH(QString, menu);
    QFETCH(QString, listed);
    QFETCH(int, kind);

    Canvas c;
    if (connections)
        c.showConnections();
    // SkipEmptyParts keeps an empty column from looking up a state with an empty name.
    for (const QString& name : selected.split(',', Qt::SkipEmptyParts))
        c.area.selection()->selectState(c.f.project->currentMachine->stateByName(name), true);
    c.window.mode = CanvasMode(mode);
    c.press(at, Qt::RightButton);
    c.release(at, Qt::RightButton);

    QStringList menus;
    for (const QString& call : c.window.calls) {
        if (call.startsWith("showContext"))
            menus << call;
    }
    QCOMPARE(menus.join(';'), menu);
    QCOMPARE(c.listed(), listed);
    // Starting from -1 proves that getContextObject wrote the kind, including the 0 case.
    ObjectKind gotKind = ObjectKind(-1);
    GObject* object = c.area.getContextObject(gotKind);
    QCOMPARE(gotKind, ObjectKind(kind));
    QCOMPARE(object != nullptr, kind != 0);
    if (kind == 1)
        QCOMPARE(object, c.f.project->currentMachine->stateByName(listed.section(',', 0, 0)));
    if (kind == 2)
        QVERIFY(object->selected);
}

void TstDrawAreaInput::rightPressDuringLeftDragIsRefused()
{
    Canvas c;
    // A left press and move on empty canvas start a rubber band. The right press in the middle of
    // it must open no menu.
    c.press(QPoint(700, 600));
    c.move(QPoint(710, 610));
    c.press(QPoint(100, 100), Qt::RightButton);
    QVERIFY(c.window.calls.filter("showContext").isEmpty());
    // Releasing the left button ends the band, so the area is not left in the middle of a gesture.
    c.release(QPoint(720, 620));
}

void TstDrawAreaInput::panning_data()
{
    QTest::addColumn<int>("mode");
    // The middle button pans the same way in every mode from 0 to 5.
    for (int mode = 0; mode <= 5; ++mode)
        QTest::addRow("mode %d", mode) << mode;
}

void TstDrawAreaInput::panning()
{
    QFETCH(int, mode);
    Canvas c;
    c.window.mode = CanvasMode(mode);
    QSignalSpy scrolls(&c.area, &DrawArea::scrollWidget);
    const QCursor before = c.area.cursor();
    c.press(QPoint(500, 500), Qt::MiddleButton);
    QCOMPARE(c.area.cursor().shape(), Qt::SizeAllCursor);
    c.move(QPoint(490, 495), Qt::MiddleButton);
    c.move(QPoint(470, 480), Qt::MiddleButton);
    c.release(QPoint(470, 480), Qt::MiddleButton);
    // Two moves yield a single scrollWidget signal. It carries the press point minus the last
    // point: (500 - 470, 500 - 480) = (30, 20).
    QCOMPARE(scrolls.size(), 1);
    QCOMPARE(scrolls.first().at(0).toInt(), 30);
    QCOMPARE(scrolls.first().at(1).toInt(), 20);
    // The size-all cursor shown while panning is replaced by the cursor in force before the press.
    QCOMPARE(c.area.cursor().shape(), before.shape());

    // During a left drag the middle button is refused.
    scrolls.clear();
    c.window.mode = CanvasMode::Select;
    c.press(QPoint(700, 600));
    c.move(QPoint(710, 610));
    c.press(QPoint(500, 500), Qt::MiddleButton);
    // Both buttons are reported as held, as a real mouse would report them while two buttons are
    // down.
    c.move(QPoint(480, 480), Qt::LeftButton | Qt::MiddleButton);
    c.move(QPoint(470, 470), Qt::LeftButton | Qt::MiddleButton);
    QCOMPARE(scrolls.size(), 0);
    // Releasing the left button ends the band started above.
    c.release(QPoint(470, 470));
}

void TstDrawAreaInput::wheel_data()
{
    // Each row sets keys, wheel delta, expected zoom, percentage (-1 means no signal) and scroll.
    // Zooming in at (500, 400) moves that point to (600, 480), so the view scrolls by (100, 80).
    QTest::addColumn<int>("keys");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("percentage");
    QTest::addColumn<QPoint>("scroll");

    // Zooming scrolls by as much as the point under the pointer moved.
    QTest::newRow("Control away zooms in")
        << int(Qt::ControlModifier) << QPoint(0, 120) << 1.2 << 120 << QPoint(100, 80);
    // Zooming out moves (500, 400) to (416.7, 333.3). The scroll is the difference, rounded to
    // (-83, -67). 100 / 1.2 gives 83 percent.
    QTest::newRow("Control towards zooms out")
        << int(Qt::ControlModifier) << QPoint(0, -120) << 1 / 1.2 << 83 << QPoint(-83, -67);
    // Shift turns a vertical wheel delta into a horizontal scroll. A horizontal delta also scrolls
    // horizontally, and without keys a vertical delta scrolls vertically by the same amount.
    QTest::newRow("Shift scrolls across")
        << int(Qt::ShiftModifier) << QPoint(0, 120) << 1.0 << -1 << QPoint(120, 0);
    QTest::newRow("Shift, sideways wheel")
        << int(Qt::ShiftModifier) << QPoint(-120, 0) << 1.0 << -1 << QPoint(-120, 0);
    QTest::newRow("plain scrolls down")
        << int(Qt::NoModifier) << QPoint(0, -120) << 1.0 << -1 << QPoint(0, -120);
}

void TstDrawAreaInput::wheel()
{
    QFETCH(int, keys);
    QFETCH(QPoint, delta);
    QFETCH(double, zoom);
    QFETCH(int, percentage);
    QFETCH(QPoint, scroll);

    Canvas c;
    QSignalSpy percentages(&c.area, &DrawArea::zoomedToPercentage);
    QSignalSpy scrolls(&c.area, &DrawArea::scrollWidget);
    QSignalSpy centres(&c.area, &DrawArea::scrollWidgetTo);
    const QPointF at(500, 400);
    // Only the angle delta is set. The pixel delta stays empty, as from a notched wheel.
    QWheelEvent event(at, c.area.mapToGlobal(at), QPoint(), delta, Qt::NoButton,
                      Qt::KeyboardModifiers(keys), Qt::NoScrollPhase, false);
    QApplication::sendEvent(&c.area, &event);
    QVERIFY(event.isAccepted());

    QVERIFY(std::fabs(c.area.getZoom() - zoom) < 1e-9);
    QCOMPARE(percentages.size(), percentage < 0 ? 0 : 1);
    if (percentage >= 0) {
        QCOMPARE(percentages.first().at(0).toInt(), percentage);
        // A zoom reports its scroll through scrollWidget alone and never through scrollWidgetTo.
        QCOMPARE(centres.size(), 0);
    }
    // Every row here expects a scroll. A null point would instead demand that no scroll signal is
    // sent.
    QCOMPARE(scrolls.size(), scroll.isNull() ? 0 : 1);
    if (!scroll.isNull()) {
        QCOMPARE(scrolls.first().at(0).toInt(), scroll.x());
        QCOMPARE(scrolls.first().at(1).toInt(), scroll.y());
    }
}

void TstDrawAreaInput::zoomTool()
{
    Canvas c;
    c.window.mode = CanvasMode::Zoom;
    QSignalSpy percentages(&c.area, &DrawArea::zoomedToPercentage);
    c.press(QPoint(500, 400));
    c.release(QPoint(500, 400));
    // A plain click with the zoom tool zooms in by 1.2. Each Control click then divides by 1.2, so
    // after two the zoom is 1.2 / 1.2 / 1.2 = 1 / 1.2.
    QVERIFY(std::fabs(c.area.getZoom() - 1.2) < 1e-9);
    c.press(QPoint(500, 400), Qt::LeftButton, Qt::ControlModifier);
    c.release(QPoint(500, 400), Qt::LeftButton, Qt::ControlModifier);
    c.press(QPoint(500, 400), Qt::LeftButton, Qt::ControlModifier);
    c.release(QPoint(500, 400), Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(std::fabs(c.area.getZoom() - 1 / 1.2) < 1e-9);
    // Unlike the wheel, the zoom tool emits no zoomedToPercentage signal.
    QCOMPARE(percentages.size(), 0);
}

void TstDrawAreaInput::doubleClick_data()
{
    QTest::addColumn<bool>("connections");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("call");

    // Columns: view, mode, double-click point, and the single request expected, where empty means
    // none. The initial arrow, mode 1 and empty canvas in the connections view expect nothing.
    QTest::newRow("state") << false << 0 << QPoint(100, 100) << "editState A";
    QTest::newRow("transition") << false << 0 << QPoint(205, 101) << "editTransition";
    QTest::newRow("empty state view") << false << 0 << QPoint(700, 600) << "connectionView";
    QTest::newRow("initial arrow") << false << 0 << QPoint(30, 100) << "";
    QTest::newRow("another mode") << false << 1 << QPoint(100, 100) << "";
    QTest::newRow("task box") << true << 0 << QPoint(100, 100) << "taskConf X";
    QTest::newRow("board task box") << true << 0 << QPoint(300, 300) << "boardConf Z";
    QTest::newRow("connection") << true << 0 << QPoint(205, 101) << "editConnection";
    QTest::newRow("empty connection view") << true << 0 << QPoint(700, 600) << "";
}

void TstDrawAreaInput::doubleClick()
{
    QFETCH(bool, connections);
    QFETCH(int, mode);
    QFETCH(QPoint, at);
    QFETCH(QString, call);

    Canvas c;
    if (connections)
        c.showConnections();
    // Set in every row. Only the board task box row at (300, 300) in the connections view expects
    // boardConf Z.
    c.f.z->finalstate = true;
    c.window.mode = CanvasMode(mode);
    QTest::mouseDClick(&c.area, Qt::LeftButton, Qt::NoModifier, at);
    const QStringList expected = call.isEmpty() ? QStringList() : QStringList{call};
    QStringList got;
    for (const QString& made : c.window.calls) {
        // Drops setMode calls, so only the editing request is compared: at most one per row.
        if (!made.startsWith("setMode"))
            got << made;
    }
    QCOMPARE(got, expected);
}

void TstDrawAreaInput::selectToolByMouse()
{
    Canvas c;
    c.press(QPoint(100, 100));
    c.release(QPoint(100, 100));
    QCOMPARE(c.listed(), QString("A"));
    // One selected state is not a group; two are, as the check after the Shift click shows.
    QVERIFY(!c.area.group());
    // Shift comes from the event, not from a key the window saw.
    c.press(QPoint(300, 100), Qt::LeftButton, Qt::ShiftModifier);
    c.release(QPoint(300, 100), Qt::LeftButton, Qt::ShiftModifier);
    QCOMPARE(c.listed(), QString("A,B"));
    QVERIFY(c.area.group());
    const int updates = c.window.updates;

    // The group moves as a whole: one record, the changed flag.
    c.drag(QPoint(100, 100), QPoint(150, 130));
    // Dragging A's centre by (50, 30) moves the whole group. A goes to (150, 130) and B from (300,
    // 100) to (350, 130).
    QCOMPARE(QPointF(c.f.a->xpos, c.f.a->ypos), QPointF(150, 130));
    QCOMPARE(QPointF(c.f.b->xpos, c.f.b->ypos), QPointF(350, 130));
    // The group move leaves exactly one record, not one per state or per move event.
    QCOMPARE(c.f.records(), 1);
    QVERIFY(c.f.project->changed);
    QVERIFY(c.window.updates > updates);

    // A click on empty canvas clears both the selection and the group.
    c.press(QPoint(700, 600));
    c.release(QPoint(700, 600));
    QCOMPARE(c.listed(), QString());
    QVERIFY(!c.area.group());
}

void TstDrawAreaInput::gridCorrectionByMouse()
{
    Canvas c;
    // D is placed at (13, 27). Dragging it down two pixels ends it on (10, 32) rather than (13,
    // 29), so the drop snaps to a corrected point instead of the raw offset.
    GState* d = CanvasFixture::state(c.f.task, "D", 13, 27);
    c.press(QPoint(13, 27));
    c.move(QPoint(13, 28));
    c.move(QPoint(13, 29));
    c.release(QPoint(13, 29));
    QCOMPARE(QPointF(d->xpos, d->ypos), QPointF(10, 32));
}

// The first move of a fast drag already lands outside the circle it
// pressed: the state grabbed at the press moves all the same.
void TstDrawAreaInput::fastDragMoves_data()
{
    // stepsOut zoom-outs of 1.2 come first. Four give 1 / 1.2^4 ≈ 0.482, the 48 percent row. A
    // 60-pixel step exceeds the 40-unit radius even at 100 percent.
    QTest::addColumn<int>("stepsOut");
    QTest::addColumn<QPoint>("step");

    QTest::newRow("100 %, across") << 0 << QPoint(60, 0);
    QTest::newRow("100 %, down") << 0 << QPoint(0, 60);
    QTest::newRow("48 %, across") << 4 << QPoint(60, 0);
}

void TstDrawAreaInput::fastDragMoves()
{
    QFETCH(int, stepsOut);
    QFETCH(QPoint, step);

    Canvas c;
    for (int i = 0; i < stepsOut; ++i)
        c.area.zoomOut(QPoint(0, 0));
    const double zoom = c.area.getZoom();
    // A's centre in pixels. At 0.482 zoom, int(48.2) gives (48, 48).
    const QPoint from(int(100 * zoom), int(100 * zoom));
    c.press(from);
    c.move(from + step);
    c.release(from + step);
    QCOMPARE(c.listed(), QString("A"));
    // Moved by the step, give or take the grid and a pixel's rounding.
    QVERIFY2(std::fabs(c.f.a->xpos - (100 + step.x() / zoom)) < 12,
             qPrintable(QString::number(c.f.a->xpos)));
    QVERIFY2(std::fabs(c.f.a->ypos - (100 + step.y() / zoom)) < 12,
             qPrintable(QString::number(c.f.a->ypos)));
    // The fast drag still leaves exactly one record.
    QCOMPARE(c.f.records(), 1);
}

void TstDrawAreaInput::escapeMidBand()
{
    Canvas c;
    c.press(QPoint(700, 50));
    c.move(QPoint(710, 60));
    c.move(QPoint(900, 700));
    // Escape in the middle of the band drops it. The release that follows selects nothing even
    // though the band spanned up to (900, 700).
    c.area.escapePressed();
    c.release(QPoint(900, 700));
    QCOMPARE(c.listed(), QString());
    // After the cancel, a drag on C at (300, 300) moves it normally, so the band left no gesture
    // behind.
    c.drag(QPoint(300, 300), QPoint(350, 300));
    QCOMPARE(QPointF(c.f.c->xpos, c.f.c->ypos), QPointF(350, 300));
}

void TstDrawAreaInput::canvasSizeFollowsTheZoom()
{
    Canvas c;
    // Two zoom-ins give 1.2 × 1.2 = 1.44, so A's centre (100, 100) is at pixel (144, 144).
    c.area.zoomIn(QPoint(0, 0));
    c.area.zoomIn(QPoint(0, 0));
    const double zoom = c.area.getZoom();
    QSignalSpy sizes(&c.area, &DrawArea::updateCanvasSize);
    // A at zoom 1.44 sits at the pixel (144, 144); the frame's far corner is
    // asked for in model units.
    c.drag(QPoint(144, 144), QPoint(288, 144));
    QCOMPARE(sizes.size(), 1);
    // Moving 144 pixels at zoom 1.44 is 100 units. A's right edge goes from 140 to 240, and 100
    // more gives the 340 asked for as the first value. The third value is the zoom.
    QCOMPARE(sizes.first().at(0).toInt(), int(140 + (288 - 144) / zoom) + 100);
    QCOMPARE(sizes.first().at(2).toDouble(), zoom);
}

void TstDrawAreaInput::dragOut()
{
    Canvas c;
    // A band from (50, 50) to (350, 150) covers both A and B, and only them.
    c.drag(QPoint(50, 50), QPoint(350, 150));
    QCOMPARE(c.listed(), QString("A,B"));
    const QString before = c.f.text();
    c.press(QPoint(100, 100));
    c.move(QPoint(101, 101));
    // Leaving the widget with Control held hands the selection over as a copy. This is recorded as
    // "dragSelection copy".
    c.move(QPoint(-20, 100), Qt::LeftButton, Qt::ControlModifier);
    QVERIFY(c.window.calls.contains("dragSelection copy"));
    // Lets any queued work run before the model is checked, so a late edit would still show up.
    QCoreApplication::processEvents();
    QCOMPARE(c.f.text(), before);
    QCOMPARE(c.f.records(), 0);
    QVERIFY(!c.f.project->changed);
}

void TstDrawAreaInput::refusalReachesTheStatusBar()
{
    Canvas c;
    c.area.selection()->selectTransition(c.f.bc, true);
    // B -> C's start onto A, which already leaves on "go".
    c.drag(QPoint(300, 140), QPoint(110, 105));
    QCOMPARE(c.window.messages, QStringList{SelectTool::eventTakenText()});
    // The refusal leaves the transition starting at B, with no dragged copy and no record.
    QCOMPARE(c.f.bc->startState(), c.f.b);
    QVERIFY(!c.f.bc->dragged);
    QCOMPARE(c.f.records(), 0);
}

void TstDrawAreaInput::toolTips()
{
    Canvas c;
    QString text;
    const QRect r = c.area.tipAt(QPoint(100, 100), text);
    QVERIFY(text.contains("A"));
    // A's tip rectangle is its circle's box: centre 100, radius 40, so from 60 to 140 on each
    // axis.
    QCOMPARE(r, QRect(60, 60, 80, 80));
    c.area.tipAt(QPoint(700, 600), text);
    QVERIFY(text.isEmpty());
    // With tooltips switched off in the options, even a point on A gives an empty text.
    c.window.options.tooltips = false;
    c.area.tipAt(QPoint(100, 100), text);
    QVERIFY(text.isEmpty());
    // Diagram tips line up in a fixed-pitch face.
    QVERIFY(QToolTip::font().fixedPitch());
    QCOMPARE(QToolTip::font().styleHint(), QFont::TypeWriter);
}

// What a drag shows over the machine, grabbed mid-gesture at zoom 1.2;
// the pictures land in the build tree for a person to look at. `dark` is a
// pixel on the overlay, `clear` one that only the overlay would cover.
// What a drag shows over the machine, grabbed mid-gesture at zoom 1.2;
// the pictures land in the build tree for a person to look at. `dark` is a
// pixel rectangle the overlay crosses, `clear` one it must leave alone.
void TstDrawAreaInput::overlays_data()
{
    // Mode, preparation ("band" selects A and B, "A->B" selects that transition), press and end
    // points in pixels, the dark and clear rectangles, and the keys held. At zoom 1.2 the band's
    // pixels (480, 240) to (720, 600) are model (400, 200) to (600, 500).
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("dark");
    QTest::addColumn<QRect>("clear");
    // The selection frame row presses A's centre at 120 pixels and moves 60 pixels, 50 units. A's
    // left edge at 72 pixels therefore lands at 132. The pending transition row presses (132,
    // 120), model (110, 100) inside A.
    QTest::addColumn<int>("keys");

    // The band from model (400,200) to (600,500): its top edge at y 240 px.
    QTest::newRow("rubber band") << 0 << "" << QPoint(480, 240) << QPoint(720, 600)
                                 << QRect(590, 236, 20, 8) << QRect(550, 300, 100, 100)
                                 << int(Qt::NoModifier);
    // With states selected a Shift band is not shown (its release still
    // inverts what it covers).
    QTest::newRow("Shift band over a selection")
        << 0 << "band" << QPoint(480, 240) << QPoint(720, 600) << QRect() << QRect(590, 236, 20, 8)
        << int(Qt::ShiftModifier);
    // A and B moved by (50,0) as a dotted frame from x 132 px.
    QTest::newRow("selection frame")
        << 0 << "band" << QPoint(120, 120) << QPoint(180, 120) << QRect(128, 130, 8, 30)
        << QRect(550, 300, 100, 100) << int(Qt::NoModifier);
    // A -> B's start dragged onto B: a self-loop preview over B.
    QTest::newRow("edge onto its end state")
        << 0 << "A->B" << QPoint(168, 120) << QPoint(348, 84) << QRect(320, 10, 80, 50)
        << QRect(276, 114, 20, 12) << int(Qt::NoModifier);
    // A transition drawn out of A towards (250,250) model units.
    QTest::newRow("pending transition")
        << 3 << "" << QPoint(132, 120) << QPoint(300, 300) << QRect(210, 210, 12, 12)
        << QRect(550, 300, 100, 100) << int(Qt::NoModifier);
}

void TstDrawAreaInput::overlays()
{
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, dark);
    QFETCH(QRect, clear);
    QFETCH(int, keys);
    const auto modifiers = Qt::KeyboardModifiers(keys);

    Canvas c;
    c.area.zoomIn(QPoint(0, 0));
    // At zoom 1.2 this band spans model (50, 50) to (350, 150), covering A and B.
    if (before == "band")
        c.drag(QPoint(60, 60), QPoint(420, 180));
    if (before == "A->B")
        c.area.selection()->selectTransition(c.f.ab, true);
    c.window.mode = CanvasMode(mode);
    c.press(from, Qt::LeftButton, modifiers);
    // The one-pixel step comes first, as in drag, so the gesture is a drag before the jump to the
    // end point.
    c.move(from + QPoint(1, 0), Qt::LeftButton, modifiers);
    c.move(to, Qt::LeftButton, modifiers);
    // Grabbed before Escape, so the picture shows the overlay in the middle of the gesture.
    const QImage picture = c.area.grab().toImage();
    c.area.escapePressed();
    c.release(to, Qt::LeftButton, modifiers);

    const QDir dir(QStringLiteral(CORVANE_PICTURES_DIR));
    QVERIFY(dir.mkpath(QStringLiteral(".")));
    // The data tag becomes a file name with dashes for spaces.
    QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
    QVERIFY(picture.save(dir.filePath("overlay-" + name + ".png")));
    // Scans the rectangle inclusively. QRect's right and bottom are its last pixels, so exactly
    // its area is scanned. Any pixel with a gray value below 128 counts as dark.
    auto darkIn = [&picture](const QRect& r) {
        for (int x = r.left(); x <= r.right(); ++x) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                if (qGray(picture.pixel(x, y)) < 128)
                    return true;
            }
        }
        return false;
    };
    // A null dark rectangle means no overlay is expected. The Shift band row then only checks that
    // its edge stays clear.
    if (!dark.isNull())
        QVERIFY(darkIn(dark));
    // (550, 300, 100, 100) lies inside the band and the frame rows. Keeping it clear shows that
    // the overlay is an outline, not a fill.
    QVERIFY(!darkIn(clear));
    // Escape dropped the copy; the model did not change.
    QVERIFY(!c.f.ab->dragged);
    QCOMPARE(c.f.records(), 0);
}

void TstDrawAreaInput::partOfTheCanvasPaintsAsTheWhole_data()
{
    // zoomSteps counts zoom-ins when positive and zoom-outs when negative, each about the origin.
    // The part is the pixel rectangle to repaint on its own.
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QRect>("part");
    // Edges of the fixture at zoom 1: A at (100,100), B (300,100), C
    // (300,300), radius 40; the loose edge from (500,400) to (600,400).
    QTest::newRow("through a state") << 0 << QRect(120, 60, 60, 90);
    QTest::newRow("below a state, over its name's room") << 0 << QRect(60, 142, 90, 30);
    QTest::newRow("a label alone") << 0 << QRect(185, 80, 30, 30);
    QTest::newRow("an arrow head") << 0 << QRect(250, 90, 20, 20);
    QTest::newRow("the loose edge's end") << 0 << QRect(590, 390, 30, 30);
    QTest::newRow("nothing drawn") << 0 << QRect(800, 600, 100, 100);
    // Two zoom-ins put the edges between A and B around y 144, inside this band.
    QTest::newRow("zoomed in, across the band of edges") << 2 << QRect(150, 100, 400, 40);
    QTest::newRow("zoomed out, a corner") << -3 << QRect(0, 0, 90, 70);
}

void TstDrawAreaInput::partOfTheCanvasPaintsAsTheWhole()
{
    QFETCH(int, zoomSteps);
    QFETCH(QRect, part);
    Canvas c;
    for (int i = 0; i < qAbs(zoomSteps); ++i) {
        if (zoomSteps > 0)
            c.area.zoomIn(QPoint(0, 0));
        else
            c.area.zoomOut(QPoint(0, 0));
    }
    DRect bounds;
    // Everything is selected, so the selected look is also painted in both renders.
    QVERIFY(c.area.selection()->selectAll(c.f.task, bounds));
    // A repaint of the part leaves out what cannot reach it; nothing that
    // can may go missing.
    auto paint = [&c](const QRegion& region) {
        QImage image(c.area.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // At the part's own place: the same pixels, not shifted ones.
        c.area.render(&image, region.boundingRect().topLeft(), region);
        return image;
    };
    // The whole widget is painted, then cut to the part. The second image repaints only the part,
    // then is cut the same way.
    const QImage whole = paint(QRegion(c.area.rect())).copy(part);
    const QImage painted = paint(QRegion(part)).copy(part);
    QVERIFY(painted == whole);
}

void TstDrawAreaInput::cachedSceneUnderDragPaintsAsAFullRepaint_data()
{
    // Each row sets the zoom steps, whether to select everything first, the press point in pixels,
    // the pointer positions for the moves, and whether the area is shown through a smaller parent.
    QTest::addColumn<int>("zoomSteps");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QList<QPoint>>("steps");
    QTest::addColumn<bool>("scrolled");

    const QList<QPoint> frameSteps{{130, 125}, {160, 140}, {210, 190}, {260, 230}};
    // (100, 100) is A's centre at zoom 1. Two zoom-ins make it 144. Three zoom-outs make it 100 /
    // 1.728 ≈ 58.
    QTest::newRow("selection frame at zoom 1")
        << 0 << "all" << QPoint(100, 100) << frameSteps << false;
    QTest::newRow("selection frame zoomed in")
        << 2 << "all" << QPoint(144, 144) << frameSteps << false;
    QTest::newRow("selection frame zoomed out")
        << -3 << "all" << QPoint(58, 58) << frameSteps << false;
    // A press at (20, 20) at zoom 1.2 hits nothing, so the moves draw a rubber band.
    QTest::newRow("rubber band") << 1 << "" << QPoint(20, 20)
                                 << QList<QPoint>{{60, 70}, {300, 200}, {420, 380}} << false;
    // Only part of the canvas shows: the picture holds that part alone.
    QTest::newRow("selection frame scrolled")
        << 1 << "all" << QPoint(120, 120) << QList<QPoint>{{180, 150}, {300, 260}} << true;
}

void TstDrawAreaInput::cachedSceneUnderDragPaintsAsAFullRepaint()
{
    QFETCH(int, zoomSteps);
    QFETCH(QString, before);
    QFETCH(QPoint, from);
    QFETCH(QList<QPoint>, steps);
    QFETCH(bool, scrolled);

    Canvas c;
    // view is declared after c, so it is destroyed first. The area must be taken back out of it
    // before then.
    QWidget view;
    QRect shown = c.area.rect();
    if (scrolled) {
        view.resize(400, 300);
        c.area.setParent(&view);
        // Moving the area by (-90, -70) inside a 400 by 300 parent leaves only the area's
        // rectangle (90, 70, 400, 300) visible.
        c.area.move(-90, -70);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        shown = QRect(90, 70, 400, 300);
    }
    for (int i = 0; i < qAbs(zoomSteps); ++i) {
        if (zoomSteps > 0)
            c.area.zoomIn(QPoint(0, 0));
        else
            c.area.zoomOut(QPoint(0, 0));
    }
    if (before == "all") {
        DRect bounds;
        QVERIFY(c.area.selection()->selectAll(c.f.task, bounds));
    }
    c.press(from);
    // Every step paints over the picture taken at the first one; each must
    // match the scene painted whole under the same overlay.
    for (const QPoint& step : steps) {
        c.move(step);
        // Caching on, then a forced repaint, paints over the stored scene. Caching off paints the
        // whole scene again. The two grabs of the same shown part must match pixel for pixel.
        c.area.setSceneCaching(true);
        c.area.repaint();
        const QImage cached = c.area.grab(shown).toImage();
        c.area.setSceneCaching(false);
        const QImage whole = c.area.grab(shown).toImage();
        QCOMPARE(cached.size(), whole.size());
        QVERIFY2(cached == whole,
                 qPrintable(QStringLiteral("step to %1,%2 differs").arg(step.x()).arg(step.y())));
    }
    c.area.setSceneCaching(true);
    // The release ends the drag started by the press.
    c.release(steps.last());
    // Unparents the area so that view, destroyed first, does not delete the area that c still
    // owns.
    c.area.setParent(nullptr);
}

QTEST_MAIN(TstDrawAreaInput)
#include "tst_drawareainput.moc"
