// The canvas's input in a real window: the mode commands as the tool bar
// triggers them, and a task box selected, banded and moved with the mouse,
// with the group flag that the selection's move sets through the window.

#include "canvasgestures.h"
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QTest>

#include <memory>

class TestCanvasInput : public QObject
{
    Q_OBJECT

private slots:
    // Puts DialogRunner into its test mode before any test of the class runs.
    void initTestCase() { DialogRunner::setTestMode(true); }

    // mode is the expected CanvasMode as int; with the code view shown the zoom command leaves the
    // mode at 1, the pan mode set before triggering.
    void modeCommands_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("codeView");
        QTest::addColumn<int>("mode");
        QTest::newRow("select") << "select" << false << 0;
        QTest::newRow("pan") << "pan" << false << 1;
        QTest::newRow("new task box") << "object" << false << 2;
        QTest::newRow("new connection") << "link" << false << 3;
        QTest::newRow("zoom") << "zoom" << false << 4;
        QTest::newRow("zoom, code view shown") << "zoom" << true << 1;
    }

    void modeCommands()
    {
        QFETCH(QString, action);
        QFETCH(bool, codeView);
        QFETCH(int, mode);
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
        QVERIFY(window->project());
        // Pan is set first, so a command that does not change the mode leaves a known value, which
        // the code-view row expects.
        window->setMode(CanvasMode::Pan);
        window->setCodeViewShown(codeView);
        MainActions* a = window->actions();
        // Maps each row's action name to the command the tool bar triggers.
        const QMap<QString, QAction*> actions{{"select", a->selectAct},
                                              {"pan", a->panAct},
                                              {"object", a->newObjectAct},
                                              {"link", a->newLinkAct},
                                              {"zoom", a->zoomAct}};
        actions.value(action)->trigger();
        QCOMPARE(window->canvasInputMode(), CanvasMode(mode));
        // The new task box command also selects the blank task kind.
        if (action == "object")
            QCOMPARE(window->newTaskKind(), NewTaskKind::Blank);
    }

    void boxesAreSelectedAndMoved()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
        Project* project = window->project();
        QVERIFY(project);
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        DrawArea* canvas = window->canvasView()->drawArea();
        GState* box = project->currentMachine->stateAt(0);
        project->changed = false;

        // The band selects the box and makes a group.
        dragOnCanvas(canvas, QPoint(20, 20), QPoint(200, 200));
        QCOMPARE(window->canvasSelection()->selectedStates().size(), 1);
        QVERIFY(canvas->group());
        // Selecting alone does not mark the project changed.
        QVERIFY(!project->changed);

        // Escape from the window ends the group; the move of the selection
        // sets it again through the window.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!canvas->group());
        // Pressing on the box at (100, 100) and releasing at (130, 140) moves it by (30, 40); the
        // first move to (101, 101) starts the drag.
        dragOnCanvas(canvas, QPoint(100, 100), QPoint(130, 140));
        QCOMPARE(QPointF(box->xpos, box->ypos), QPointF(130, 140));
        QVERIFY(canvas->group());
        QVERIFY(project->changed);
        // The whole drag is a single undo record, not one per mouse move.
        QCOMPARE(project->undoLog->records.size(), 1);

        // Undoing that one record puts the box back at (100, 100).
        project->undoLog->undo();
        QCOMPARE(QPointF(box->xpos, box->ypos), QPointF(100, 100));
    }
};

QTEST_MAIN(TestCanvasInput)
#include "tst_canvasinput.moc"
