// The canvas as a widget: zoom steps and their bounds, zoom about a point,
// sizes against the viewport, scrolling, background, the grid snap, and
// the paint order with the drag overlay last.

#include "canvaswindowdouble.h"
#include "diagram/drawarea.h"
#include "diagram/grid.h"
#include "diagram/scrollview.h"
#include "diagram/zoom.h"
#include "drawfixture.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

// A window double holding a project with one task of one state, shown.
struct ShownTask
{
    // fixture::newProject with no frameworks yields only the connection machine, so "blinky" is
    // the single task, with state A at (100, 100) on a 600 by 500 canvas, made current.
    ShownTask()
    {
        project.reset(fixture::newProject({}));
        Machine* task = project->newMachine(QStringLiteral("blinky"), QStringLiteral("1.0"),
                                            QString(), QString(), 0, 0, QString(), 0, QString(), 0,
                                            QString(), fixture::font(), fixture::font(), 1, true);
        fixture::addState(task, QStringLiteral("A"), 100, 100);
        task->setCanvasSize(600, 500);
        project->currentMachine = task;
        window.project = project.get();
        window.central = QSize(400, 300);
    }

    // Declared before the window, so the window is destroyed first and the project last.
    std::unique_ptr<Project> project;
    CanvasWindowDouble window;
};

// Shows the view at this size. Without scroll bars its viewport keeps its
// size while the canvas changes.
bool showWithoutScrollBars(ScrollView& view, QSize size)
{
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.show();
    // Waits until the window is really exposed, so viewport sizes read afterwards are the ones
    // laid out.
    return QTest::qWaitForWindowExposed(&view);
}

// A canvas whose drag overlay covers everything with one colour.
class OverlayCanvas : public DrawArea
{
public:
    using DrawArea::DrawArea;
    // Sets DrawArea's protected drag flag, so the next paint goes through the overlay path.
    void startDrag() { m_dragging = true; }
    int overlays = 0;

protected:
    void paintDragOverlay(QPainter* painter) override
    {
        ++overlays;
        // Resetting the transform and viewport makes the fill cover the widget's own pixels at any
        // zoom.
        painter->resetTransform();
        painter->setViewport(painter->window());
        painter->fillRect(rect(), QColor(0, 0, 255));
    }
};

} // namespace

class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void zoomStepsStopAtTheirBounds_data();
    void zoomStepsStopAtTheirBounds();
    void percentagesAreRounded_data();
    void percentagesAreRounded();
    void zoomOutNeverShrinksBelowTheViewportButResetCan();
    void zoomWithoutPointUsesTheLastPress();
    void gridSnap_data();
    void gridSnap();
    void scrollSlots();
    void wheelZoomKeepsThePointUnderThePointer_data();
    void wheelZoomKeepsThePointUnderThePointer();
    void resizeFollowsTheShownMachine();
    void backgroundFollowsTheProject();
    void paintsTheMachineThenTheDragOverlay();
    void selectionAsksTheWindowToRefresh();
};

void TestCanvas::zoomStepsStopAtTheirBounds_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("last");

    // Each step multiplies or divides the zoom by 1.2: 1.2^21 ≈ 46.0 and 1.2^-16 ≈ 0.054.
    QTest::newRow("in: 21 steps to about 46") << true << 21 << std::pow(1.2, 21);
    QTest::newRow("out: 16 steps to about 0.054") << false << 16 << std::pow(1.2, -16);
}

void TestCanvas::zoomStepsStopAtTheirBounds()
{
    QFETCH(bool, in);
    QFETCH(int, steps);
    QFETCH(double, last);

    ShownTask shown;
    ScrollView view(nullptr, &shown.window);
    DrawArea* canvas = view.drawArea();
    QSignalSpy scrolls(canvas, &DrawArea::scrollWidgetTo);
    QSignalSpy percentages(canvas, &DrawArea::zoomedToPercentage);

    const QPoint about(100, 50);
    for (int i = 0; i < steps; ++i)
        in ? canvas->zoomIn(about) : canvas->zoomOut(about);
    // Relative tolerance, since the bound compared differs by about a thousandfold between the two
    // rows.
    QVERIFY(qAbs(canvas->getZoom() - last) < 1e-9 * last);
    const QSize size = canvas->size();
    QCOMPARE(percentages.size(), steps);

    // Refused at the bound: zoom and size stay, yet the view scrolls and
    // the percentage is reported again.
    in ? canvas->zoomIn(about) : canvas->zoomOut(about);
    QVERIFY(qAbs(canvas->getZoom() - last) < 1e-9 * last);
    QCOMPARE(canvas->size(), size);
    // Each accepted step scrolled once, and the refused step scrolled again.
    QCOMPARE(scrolls.size(), steps + 1);
    QCOMPARE(percentages.size(), steps + 1);
    QCOMPARE(percentages.last().at(0).toInt(), int(last * 100 + 0.5));
    const QList<QVariant> scrolled = scrolls.last();
    // Equals `about` scaled by one step even though the step was refused: 100·1.2 = 120 and 50·1.2
    // = 60 going in; 100/1.2 ≈ 83 and 50/1.2 ≈ 41, truncated, going out.
    QCOMPARE(scrolled.at(0).toInt(), in ? 120 : 83);
    QCOMPARE(scrolled.at(1).toInt(), in ? 60 : 41);

    // The zoom on its own refuses as well.
    Zoom zoom;
    for (int i = 0; i < steps; ++i)
        QVERIFY(zoom.step(nullptr, in));
    QVERIFY(!zoom.step(nullptr, in));
}

void TestCanvas::percentagesAreRounded_data()
{
    QTest::addColumn<bool>("in");
    QTest::addColumn<int>("percentage");

    QTest::newRow("in") << true << 120;
    // Going in gives 1.2, so 120 %; going out gives 1/1.2 = 0.833, rounded to 83 %.
    QTest::newRow("out") << false << 83;
}

void TestCanvas::percentagesAreRounded()
{
    QFETCH(bool, in);
    QFETCH(int, percentage);

    ShownTask shown;
    ScrollView view(nullptr, &shown.window);
    QSignalSpy percentages(view.drawArea(), &DrawArea::zoomedToPercentage);
    in ? view.drawArea()->zoomIn(QPoint(0, 0)) : view.drawArea()->zoomOut(QPoint(0, 0));
    QCOMPARE(percentages.size(), 1);
    QCOMPARE(percentages.at(0).at(0).toInt(), percentage);

    view.drawArea()->zoomReset();
    QCOMPARE(view.drawArea()->getZoom(), 1.0);
    QCOMPARE(percentages.last().at(0).toInt(), 100);
}

void TestCanvas::zoomOutNeverShrinksBelowTheViewportButResetCan()
{
    ShownTask shown;
    ScrollView view(nullptr, &shown.window);
    QVERIFY(showWithoutScrollBars(view, QSize(500, 400)));
    DrawArea* canvas = view.drawArea();
    const QSize viewport = view.viewport()->size();
    QCOMPARE(canvas->size(), QSize(600, 500));

    for (int i = 0; i < 5; ++i) {
        // After five steps the zoom is 1.2^-5 ≈ 0.40, so the scaled canvas of about 241 by 201
        // would be smaller than the viewport, and it is held at the viewport's size.
        canvas->zoomOut(QPoint(0, 0));
        QVERIFY(canvas->width() >= viewport.width());
        QVERIFY(canvas->height() >= viewport.height());
    }
    QCOMPARE(canvas->size(), viewport);

    // Back to 1.0 divides the size by the zoom with no lower bound.
    const double zoom = canvas->getZoom();
    canvas->zoomReset();
    // The viewport-sized canvas divided by about 0.40 comes out roughly 2.5 times the viewport.
    QCOMPARE(canvas->size(), QSize(int(viewport.width() / zoom), int(viewport.height() / zoom)));
    QVERIFY(canvas->width() > viewport.width());

    // A canvas held at the viewport while zoomed in shrinks below it.
    for (int i = 0; i < 4; ++i)
        canvas->zoomIn(QPoint(0, 0));
    // The zoom is now 1.2^4 ≈ 2.07, so a 100 by 100 canvas scales to about 207 by 207, which is
    // below the viewport and held at it; the reset then divides the viewport size by 2.07.
    shown.project->currentMachine->setCanvasSize(100, 100);
    view.resizeCanvas();
    QCOMPARE(canvas->size(), viewport);
    canvas->zoomReset();
    QVERIFY(canvas->width() < viewport.width());
    QVERIFY(canvas->height() < viewport.height());
}

void TestCanvas::zoomWithoutPointUsesTheLastPress()
{
    ShownTask shown;
    ScrollView view(nullptr, &shown.window);
    view.resize(500, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    DrawArea* canvas = view.drawArea();
    QSignalSpy scrolls(canvas, &DrawArea::scrollWidgetTo);

    QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(50, 40));
    // With no point given, both steps use the stored press point (50, 40): 50·1.2 = 60 and 40·1.2
    // = 48 going in, then 50/1.2 ≈ 41 and 40/1.2 ≈ 33 going out.
    canvas->zoomIn();
    canvas->zoomOut();
    QCOMPARE(scrolls.size(), 2);
    QCOMPARE(scrolls.at(0), (QList<QVariant>{60, 48}));
    QCOMPARE(scrolls.at(1), (QList<QVariant>{41, 33}));
}

void TestCanvas::gridSnap_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("snapped");
    // The same value negated: halves round up, not away from zero.
    QTest::addColumn<double>("mirrored");

    QTest::newRow("14.9") << 14.9 << 10.0 << 0.0;
    // The rows fit a spacing of 10 with half a cell added and the result truncated toward zero:
    // -16 gives (-16+5)/10 = -1.1, so -10; -1e9 gives -99999999.5, so -999999990.
    QTest::newRow("15") << 15.0 << 20.0 << -10.0;
    QTest::newRow("0") << 0.0 << 0.0 << 0.0;
    QTest::newRow("-4.9") << -4.9 << 0.0 << 0.0;
    QTest::newRow("-7") << -7.0 << 0.0 << 10.0;
    QTest::newRow("-16") << -16.0 << -10.0 << 20.0;
    QTest::newRow("1e9") << 1e9 << 1e9 << -999999990.0;
}

void TestCanvas::gridSnap()
{
    QFETCH(double, value);
    QFETCH(double, snapped);
    QFETCH(double, mirrored);

    Grid grid(nullptr);
    double gx = 1;
    double gy = 1;
    // One call snaps x and y together, so each row checks a value and its negation at once.
    grid.snap(value, -value, gx, gy);
    QCOMPARE(gx, snapped);
    QCOMPARE(gy, mirrored);
}

void TestCanvas::scrollSlots()
{
    ShownTask shown;
    shown.project->currentMachine->setCanvasSize(2000, 2000);
    ScrollView view(nullptr, &shown.window);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resizeCanvas();
    QCOMPARE(view.drawArea()->size(), QSize(2000, 2000));

    // The canvas point comes to the centre of the view.
    view.scrollContentsTo(1000, 700);
    // The bar values are the point minus half of the view's 400 by 300 size: 1000−200 = 800 and
    // 700−150 = 550.
    QCOMPARE(view.horizontalScrollBar()->value(), 1000 - 200);
    QCOMPARE(view.verticalScrollBar()->value(), 700 - 150);
    // A relative move from there: 800−30 = 770 and 550+20 = 570.
    view.scrollContents(-30, 20);
    QCOMPARE(view.horizontalScrollBar()->value(), 770);
    QCOMPARE(view.verticalScrollBar()->value(), 570);
    // The zoom commands zoom about the canvas point under the centre.
    const int frame = view.frameWidth();
    QCOMPARE(view.viewCentre(), QPoint(200 + 770 - frame, 150 + 570 - frame));
}

void TestCanvas::wheelZoomKeepsThePointUnderThePointer_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::newRow("lower right corner of the view") << QPoint(390, 290);
    QTest::newRow("upper left corner of the view") << QPoint(5, 5);
    QTest::newRow("centre") << QPoint(200, 150);
}

void TestCanvas::wheelZoomKeepsThePointUnderThePointer()
{
    QFETCH(QPoint, pointer);
    ShownTask shown;
    shown.project->currentMachine->setCanvasSize(3000, 3000);
    ScrollView view(nullptr, &shown.window);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.resizeCanvas();
    view.horizontalScrollBar()->setValue(900);
    view.verticalScrollBar()->setValue(700);
    DrawArea* canvas = view.drawArea();
    // The model point under a pointer at this place of the viewport.
    auto modelPoint = [&] {
        const QPoint onCanvas = canvas->mapFrom(view.viewport(), pointer);
        return QPointF(onCanvas) / canvas->getZoom();
    };
    const QPointF before = modelPoint();
    // Three steps in, five out and two in take the zoom above and below 1 and end back at 1.0,
    // which is checked after the loop.
    for (const int delta : {120, 120, 120, -120, -120, -120, -120, -120, 120, 120}) {
        const QPointF at = canvas->mapFrom(view.viewport(), QPointF(pointer));
        // A vertical angle delta of ±120 is one wheel notch in Qt; Control is held throughout.
        QWheelEvent event(at, canvas->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(canvas, &event);
        const QPointF now = modelPoint();
        // Within a pixel's rounding at this zoom.
        const double slack = 1.5 / canvas->getZoom();
        QVERIFY2(std::fabs(now.x() - before.x()) < slack && std::fabs(now.y() - before.y()) < slack,
                 qPrintable(QStringLiteral("%1,%2 moved to %3,%4 at zoom %5")
                                .arg(before.x())
                                .arg(before.y())
                                .arg(now.x())
                                .arg(now.y())
                                .arg(canvas->getZoom())));
    }
    QVERIFY(std::fabs(canvas->getZoom() - 1.0) < 1e-9);
}

void TestCanvas::resizeFollowsTheShownMachine()
{
    ShownTask shown;
    // The test takes over the project's lifetime, and clearing the window's pointer makes the
    // canvas see no machine shown.
    Project* project = shown.project.release();
    shown.window.project = nullptr;
    ScrollView view(nullptr, &shown.window);
    QVERIFY(showWithoutScrollBars(view, QSize(500, 400)));
    DrawArea* canvas = view.drawArea();
    QCOMPARE(canvas->size(), QSize(400, 300));

    // Nothing shown: a resize leaves the canvas alone.
    view.resize(700, 600);
    // Lets the event loop deliver the resize before the size is checked.
    QTest::qWait(1);
    QCOMPARE(canvas->size(), QSize(400, 300));

    // Shown at zoom 1.2: the machine's canvas scaled, at least the viewport.
    shown.window.project = project;
    canvas->zoomIn(QPoint(0, 0));
    view.resizeCanvas();
    // 1.2·600 = 720 and 1.2·500 = 600, each compared against the viewport's content size.
    QCOMPARE(canvas->width(), qMax(int(1.2 * 600), view.viewport()->contentsRect().width()));
    QCOMPARE(canvas->height(), qMax(int(1.2 * 500), view.viewport()->contentsRect().height()));
    // At 1.2, a 100 by 100 canvas scales to 120 by 120, below the viewport, so the canvas falls
    // back to the viewport's size.
    project->currentMachine->setCanvasSize(100, 100);
    view.resizeCanvas();
    QCOMPARE(canvas->size(), view.viewport()->contentsRect().size());

    // Growing only: a machine's request never shrinks the canvas.
    canvas->resizeContentsNotSmaller(10, 5000);
    QCOMPARE(canvas->size(), QSize(view.viewport()->contentsRect().width(), 5000));
    delete project;
    // Clears the dangling pointer while the view is still alive until the end of scope.
    shown.window.project = nullptr;
}

void TestCanvas::backgroundFollowsTheProject()
{
    ShownTask shown;
    ScrollView view(nullptr, &shown.window);
    auto colour = [](const QWidget* w) {
        return w->palette().brush(QPalette::Active, w->backgroundRole()).color();
    };

    view.updateBackground();
    // White while a machine is shown; grey 220 once none is, for the view and the canvas alike,
    // and for the inactive window brush as well.
    QCOMPARE(colour(&view), QColor(255, 255, 255));
    QCOMPARE(colour(view.drawArea()), QColor(255, 255, 255));
    shown.project->currentMachine = nullptr;
    view.updateBackground();
    QCOMPARE(colour(&view), QColor(220, 220, 220));
    QCOMPARE(colour(view.drawArea()), QColor(220, 220, 220));
    QCOMPARE(view.drawArea()->palette().brush(QPalette::Inactive, QPalette::Window).color(),
             QColor(220, 220, 220));
}

void TestCanvas::paintsTheMachineThenTheDragOverlay()
{
    ShownTask shown;
    // A non-empty initial descriptor, so the canvas paints one for the initial state and keeps its
    // rectangle.
    shown.window.options.initialDescriptor = QStringLiteral("init");
    OverlayCanvas canvas(nullptr, &shown.window);
    canvas.resize(300, 200);
    canvas.updateBackground();

    QImage picture = canvas.grab().toImage();
    // The state's outline at (60, 100), the white inside at its centre.
    QVERIFY(qMin(qGray(picture.pixel(59, 100)), qGray(picture.pixel(60, 100))) < 200);
    QCOMPARE(picture.pixelColor(100, 120), QColor(Qt::white));
    QCOMPARE(canvas.overlays, 0);
    // The descriptor's place as painted is kept for later repaints.
    QVERIFY(!canvas.initialArrowRect().isEmpty());
    QVERIFY(canvas.initialArrowRect().right() < 0 + 1);

    canvas.startDrag();
    picture = canvas.grab().toImage();
    QCOMPARE(canvas.overlays, 1);
    // The outline pixel is now the overlay's blue, so the overlay was painted after the machine.
    QCOMPARE(picture.pixelColor(60, 100), QColor(0, 0, 255));

    // No machine shown: nothing but the background.
    shown.project->currentMachine = nullptr;
    canvas.updateBackground();
    picture = canvas.grab().toImage();
    // Even with the drag flag still set, the overlay count stays at 1, so with no machine shown
    // nothing but the grey background is painted.
    QCOMPARE(picture.pixelColor(60, 100), QColor(220, 220, 220));
    QCOMPARE(canvas.overlays, 1);
}

void TestCanvas::selectionAsksTheWindowToRefresh()
{
    ShownTask shown;
    DrawArea canvas(nullptr, &shown.window);
    emit canvas.selection()->updateAll();
    // One `updateAll` signal from the selection reaches the double's `updates` counter exactly
    // once.
    QCOMPARE(shown.window.updates, 1);
}

QTEST_MAIN(TestCanvas)
#include "tst_canvas.moc"
