// The main window as the canvas's window: the scroll view on page 0, the
// zoom commands and the percentage they report, and the size requests
// between the canvas and the shown project.

#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/statusbar.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <algorithm>
#include <memory>

// Each slot builds its own MainControl and window from shellTestServices, and the unique_ptr
// destroys the window when the slot ends, so no window or project carries over from one slot to
// the next.
class TestCanvasWindow : public QObject
{
    Q_OBJECT

private slots:
    // No dialog belongs to these commands; one that opened would be refused.
    void initTestCase() { DialogRunner::setTestMode(true); }

    void canvasIsPageZero()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // qobject_cast gives null if page 0 of the central stack is any widget other than a
        // ScrollView; the QVERIFY stops the slot there, before the window's canvas accessors are
        // compared with it.
        auto* view = qobject_cast<ScrollView*>(window->centralStack()->widget(0));
        QVERIFY(view);
        QCOMPARE(view, window->canvasView());
        QCOMPARE(window->canvasViewport(), view->viewport());
        DrawArea* canvas = view->drawArea();
        QCOMPARE(window->canvasSelection(), canvas->selection());

        // The canvas's mode requests reach the window.
        emit canvas->setMode(CanvasMode::NewEdge);
        // The mode is set only by emitting the canvas's setMode signal, so the window reports
        // NewEdge only if it is connected to that signal.
        QCOMPARE(window->canvasInputMode(), CanvasMode::NewEdge);

        // A new project turns the background white.
        window->fileNew();
        // fileNew resets the canvas even after the mode change above: a white background, zoom 1.0
        // and Select mode instead of NewEdge.
        QCOMPARE(canvas->palette().brush(QPalette::Active, canvas->backgroundRole()).color(),
                 QColor(255, 255, 255));
        QCOMPARE(canvas->getZoom(), 1.0);
        QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
    }

    void closingTheProjectEmptiesTheSelection()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/trio.zarn"));
        QVERIFY(window->project());
        Selection* selection = window->canvasSelection();
        // stateAt(1) needs the fixture's current machine to have at least two states.
        selection->selectState(window->project()->currentMachine->stateAt(1), true);
        QCOMPARE(selection->selectedStates().size(), 1);
        // The Selection pointer taken before closeProject is read again after it, so the window
        // must keep the same Selection object when the project closes.
        window->closeProject();
        QVERIFY(selection->selectedStates().isEmpty());
    }

    void zoomCommandsReportThePercentage()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->fileNew();
        DrawArea* canvas = window->canvasView()->drawArea();
        // The spies are attached after fileNew, so earlier emissions are not counted, and last()
        // reads the emission of the latest command.
        QSignalSpy percentages(window.get(), &MainWindow::updateStatusZoom);
        QSignalSpy scrolls(canvas, &DrawArea::scrollWidgetTo);

        // The centre is read before zooming; the scroll target is that point scaled by the new
        // zoom, e.g. a centre of (300, 200) at 1.2 gives (360, 240), cut to whole pixels by int().
        const QPoint centre = window->canvasView()->viewCentre();
        window->viewZoomIn();
        // Each zoom step multiplies or divides by 1.2: 1.0 to 1.2 (120), then 1.44 (144), then
        // back to 1.2 (120) on zoom out.
        QCOMPARE(percentages.last().at(0).toInt(), 120);
        // About the canvas point under the centre of the view.
        QCOMPARE(scrolls.last().at(0).toInt(), int(centre.x() * 1.2));
        QCOMPARE(scrolls.last().at(1).toInt(), int(centre.y() * 1.2));
        window->viewZoomIn();
        QCOMPARE(percentages.last().at(0).toInt(), 144);
        window->viewZoomOut();
        QCOMPARE(percentages.last().at(0).toInt(), 120);
        window->viewZoom100();
        QCOMPARE(percentages.last().at(0).toInt(), 100);
        QCOMPARE(canvas->getZoom(), 1.0);

        // While the code view is shown the editor zooms, not the canvas.
        const qsizetype reported = percentages.size();
        // With the code view shown, none of the three zoom commands may change the canvas zoom or
        // emit updateStatusZoom, so the spy count stays at the value saved before.
        window->setCodeViewShown(true);
        window->viewZoomIn();
        window->viewZoomOut();
        window->viewZoom100();
        QCOMPARE(canvas->getZoom(), 1.0);
        QCOMPARE(percentages.size(), reported);
    }

    void openedProjectIsShown()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The window is sized before it is shown, so the canvas width is checked against a
        // viewport of known size.
        window->resize(700, 500);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/trio.zarn"));
        QVERIFY(window->project());
        DrawArea* canvas = window->canvasView()->drawArea();
        QVERIFY(canvas->width() >= window->canvasView()->viewport()->width());

        // The connection view, then a task's state view, as a person sees
        // them; the pictures are left for a look.
        const QDir pictures(QStringLiteral(CORVANE_PICTURES));
        // mkpath with "." creates the pictures folder itself when it does not exist yet.
        QVERIFY(pictures.mkpath(QStringLiteral(".")));
        QImage shown = window->canvasView()->grab().toImage();
        QVERIFY(shown.save(pictures.filePath(QStringLiteral("window-connectionview.png"))));
        // A point 30 pixels in from the bottom-right corner of the view should be empty
        // background, so it must be white.
        QCOMPARE(shown.pixelColor(shown.width() - 30, shown.height() - 30), QColor(Qt::white));
        // The outline of the box "blink" at (100, 100) with radius 50.
        const QImage painted = canvas->grab().toImage();
        // The box edge is at x = 100 − 50 = 50, so either column 49 or column 50 on row 100 must
        // be darker than gray 200.
        QVERIFY(qMin(qGray(painted.pixel(49, 100)), qGray(painted.pixel(50, 100))) < 200);

        window->setViewKind(ViewKind::States);
        // machineAt(1) needs the fixture to have at least two machines; the canvas is resized and
        // repainted before the grab so that the picture shows this machine.
        window->project()->currentMachine = window->project()->machineAt(1);
        window->canvasView()->resizeCanvas();
        window->repaintViewport();
        shown = window->canvasView()->grab().toImage();
        QVERIFY(shown.save(pictures.filePath(QStringLiteral("window-stateview.png"))));
    }

    void zoomActionsShowInTheStatusBar()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileNew();
        // Looks for a QLabel anywhere in the status bar whose text is exactly the given string.
        auto zoomShown = [&window](const QString& text) {
            const QList<QLabel*> labels = window->statusBarWidget()->findChildren<QLabel*>();
            return std::any_of(labels.begin(), labels.end(),
                               [&text](const QLabel* label) { return label->text() == text; });
        };

        window->actions()->zoomInAct->trigger();
        QCOMPARE(window->canvasView()->drawArea()->getZoom(), 1.2);
        QVERIFY(zoomShown(QStringLiteral("120%")));
        // A full refresh must not replace the zoom text with anything else.
        window->updateAll();
        QVERIFY(zoomShown(QStringLiteral("120%")));
        window->actions()->zoomOutAct->trigger();
        // Two zoom-out steps from 1.2: 1.2 / 1.2 = 1.0, then 1.0 / 1.2 ≈ 0.833, which is shown as
        // 83%.
        window->actions()->zoomOutAct->trigger();
        QVERIFY(zoomShown(QStringLiteral("83%")));
        window->actions()->zoom100Act->trigger();
        QCOMPARE(window->canvasView()->drawArea()->getZoom(), 1.0);
        QVERIFY(zoomShown(QStringLiteral("100%")));
    }

    void sizeRequestsTravelBetweenCanvasAndProject()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileNew();
        DrawArea* canvas = window->canvasView()->drawArea();
        Machine* shown = window->project()->currentMachine;

        // A machine that grows widens the canvas, never narrows it.
        shown->updateCanvasSize(5000, 10);
        QCOMPARE(canvas->width(), 5000);
        const int height = canvas->height();
        // 100 × 100 is smaller in both directions, so the canvas keeps its width of 5000 and the
        // height read before.
        shown->setCanvasSize(100, 100);
        QCOMPARE(canvas->size(), QSize(5000, height));

        // The canvas asks the project's machines for room, in model units.
        emit canvas->updateCanvasSize(300, 7000, 2.0);
        // The canvas sends 7000 in model units at zoom 2.0; the machine stores 7000, and the
        // canvas becomes 7000 × 2.0 = 14000 pixels high.
        QCOMPARE(shown->canvasHeight, 7000);
        QCOMPARE(canvas->height(), 14000);
    }
};

// The moc include is needed because a Q_OBJECT class is declared in this .cpp file; QTEST_MAIN
// runs each private slot in turn.
QTEST_MAIN(TestCanvasWindow)
#include "tst_canvaswindow.moc"
