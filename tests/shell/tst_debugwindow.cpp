// Start Debug in a real window offscreen: the factory's debug session and source viewer drive
// the window's mode, Start Debug, docks and lists through its debug host, against the hand-made
// board under the GDB server's stand-in and gdb-multiarch.
#include "answeringmessages.h"
#include "boardfixture.h"
#include "debug/codereader.h"
#include "debug/gdbmanager.h"
#include "diagram/canvasmode.h"
#include "editor/codeeditwidget.h"
#include "freeports.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/docks/mytreewidget.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

// Checks Start Debug on MainWindow in three cases: a refused start with no server set, a start
// followed by a stop, and a session begun from the canvas of an opened project. Every test
// function shares the board folder that initTestCase lays out once.
class TestDebugWindow : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole class when any of the four tools is not on PATH. Otherwise it lays out the
    // board folder: the image built by boardfixture copied in as build/fw.elf, the linker script
    // beside it, and an empty board.ioc.
    void initTestCase();
    // Runs after each test function, so a test that fails or ends does not leave m_boxes receiving
    // a later test's messages.
    void cleanup() { setMessageHandler(nullptr); }
    void refusedStartLeavesStartDebugUnchecked();
    void startDebugRunsAndEndsTheSession();
    void sessionDocksStayOnTheCanvas();

private:
    MainWindow* openWindow(MainControl& control);

    // Lives as long as the test object, so the folder and the image built in initTestCase serve
    // every test function.
    QTemporaryDir m_dir;
    // The board folder, whose name holds a blank and "ä"; every session points boardProjectFile
    // inside it.
    QString m_project;
    // Once installed with setMessageHandler, it collects the warnings the window raises; tests
    // compare its warnings list with what they expect.
    AnsweringMessages m_boxes;
};

void TestDebugWindow::initTestCase()
{
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    // Only the path is formed here; mkpath below creates the folder together with its build
    // subfolder.
    m_project = m_dir.filePath(QStringLiteral("board ä"));
    QString error;
    const QString image =
        boardfixture::buildBoardImage(m_dir.filePath(QStringLiteral("out")), &error);
    // On failure buildBoardImage returns an empty path and fills error, which is printed with the
    // failed check.
    QVERIFY2(!image.isEmpty(), qPrintable(error));
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("/build")));
    // QFile::copy fails when the target exists, which the fresh temporary folder rules out.
    QVERIFY(QFile::copy(image, m_project + QStringLiteral("/build/fw.elf")));
    QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/board/stm32f100.ld"),
                        m_project + QStringLiteral("/STM32F100RBTx_FLASH.ld")));
    QFile ioc(m_project + QStringLiteral("/board.ioc"));
    // Opening with WriteOnly creates the file empty; the QFile closes it when the function
    // returns.
    QVERIFY(ioc.open(QIODevice::WriteOnly));
}

// The caller owns the returned window. The warnings are cleared and the handler installed only
// after fileNew, so only messages from later steps are collected.
MainWindow* TestDebugWindow::openWindow(MainControl& control)
{
    MainWindow* window = control.newWindow();
    window->fileNew();
    m_boxes.warnings.clear();
    setMessageHandler(&m_boxes);
    window->project()->boardProjectFile = m_project + QStringLiteral("/board.ioc");
    // Both fields are set on the new project, which replaces what fileNew made; machineDebug reads
    // them.
    window->project()->debug = true;
    return window;
}

void TestDebugWindow::refusedStartLeavesStartDebugUnchecked()
{
    MainControl control(QStringLiteral("English"), programServices());
    std::unique_ptr<MainWindow> window(openWindow(control));
    // No server set, whatever an earlier run's settings held.
    window->options().jlinkUrl.clear();
    // The click has checked the action before the command runs.
    window->actions()->debugAct->setChecked(true);
    // With jlinkUrl empty, the start is refused with exactly one warning naming the menu entry.
    // The action the click had checked is unchecked again.
    window->machineDebug();
    QCOMPARE(m_boxes.warnings,
             QStringList{"Error: not found jlink server. Menu: Board-Jlink Configure"});
    QVERIFY(!window->actions()->debugAct->isChecked());
    // A refused start leaves the canvas in Select mode and no session running.
    QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
    QVERIFY(!window->debugRunning());
}

void TestDebugWindow::startDebugRunsAndEndsTheSession()
{
    MainControl control(QStringLiteral("English"), programServices());
    std::unique_ptr<MainWindow> window(openWindow(control));
    // 0 is taken to mean no free pair was found.
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    // The same form that Jlink Configure stores: blanks in the server path become '?'.
    window->options().jlinkUrl = QStringLiteral(CORVANE_STANDIN).replace(' ', '?');
    window->options().jlinkPort = QString::number(port);
    auto* manager = window->findChild<GdbManager*>();
    QVERIFY(manager);

    // The first call starts the session and the second call, below, ends it; machineDebug toggles.
    window->machineDebug();
    QCOMPARE(m_boxes.warnings, QStringList());
    QVERIFY(window->debugRunning());
    QCOMPARE(window->canvasInputMode(), CanvasMode::Session);
    QVERIFY(window->actions()->debugAct->isChecked());
    // The debug lists' docks follow the code view in the refresh; the trace log is shown.
    QVERIFY(window->docks()->xprintfDock->toggleViewAction()->isChecked());
    // The register list reaching 17 rows is the sign of a stop; QTRY polls for up to 30000 ms
    // while events run.
    QTRY_COMPARE_WITH_TIMEOUT(window->docks()->registerList()->count(), 17, 30000);

    window->machineDebug();
    QVERIFY(!window->debugRunning());
    QVERIFY(!manager->sessionRunning());
    QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
    QVERIFY(!window->actions()->debugAct->isChecked());
    QVERIFY(!window->docks()->xprintfDock->toggleViewAction()->isChecked());
    // Both children are already NotRunning when the second machineDebug returns, with no waiting
    // in between.
    QCOMPARE(manager->gdbProcess().state(), QProcess::NotRunning);
    QCOMPARE(manager->serverProcess().state(), QProcess::NotRunning);
    QVERIFY(m_boxes.warnings.isEmpty());
}

// A user who starts the session from the canvas sees where the board
// stopped, and a file picked in View Source Files is the one the viewer
// shows, with its breakpoints, until the next stop.
void TestDebugWindow::sessionDocksStayOnTheCanvas()
{
    const QString path = m_project + QStringLiteral("/board.zarn");
    // Removed first because QFile::copy will not overwrite, and the folder outlives each test
    // function.
    QFile::remove(path);
    QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/objects.zarn"), path));
    // Gives the owner read and write on the copy, whatever permissions the source file had.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("/Src")));
    const QString picked = m_project + QStringLiteral("/Src/extra.c");
    // The .dummy file names Src/extra.c relative to the project folder. Further on, the test
    // expects exactly one "extra.c" item in View Source Files.
    const QList<std::pair<QString, QByteArray>> files{
        {m_project + QStringLiteral("/.dummy"), QByteArray("Src/extra.c\n")},
        {picked, QByteArray("int extra;\nint more;\n")}};
    for (const auto& [file, text] : files) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(text);
    }

    MainControl control(QStringLiteral("English"), programServices());
    std::unique_ptr<MainWindow> window(control.newWindow());
    setMessageHandler(&m_boxes);
    m_boxes.warnings.clear();
    window->fileOpenRecent(path);
    QVERIFY(window->project());
    // The folder has no make file for the open's board load; that is not the session's.
    m_boxes.warnings.clear();
    window->project()->boardProjectFile = m_project + QStringLiteral("/board.ioc");
    window->project()->debug = true;
    window->setViewKind(ViewKind::States);
    window->project()->currentMachine = window->project()->machineAt(0);
    window->show();
    // Waiting until the window is exposed makes the isVisible checks on the docks meaningful.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->updateAll();
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    window->options().jlinkUrl = QStringLiteral(CORVANE_STANDIN).replace(' ', '?');
    window->options().jlinkPort = QString::number(port);

    QVERIFY(!window->codeViewShown());
    window->actions()->debugAct->trigger();
    QVERIFY(window->debugRunning());
    QTRY_COMPARE_WITH_TIMEOUT(window->docks()->registerList()->count(), 17, 30000);
    auto* reader = qobject_cast<CodeReader*>(window->sourceViewer());
    QVERIFY(reader);
    MainDocks* docks = window->docks();
    const QList<QDockWidget*> sessionDocks{docks->disassemblyDock, docks->registerDock,
                                           docks->localDock,       docks->breakpointDock,
                                           docks->watchDock,       docks->viewSourceFilesDock};
    // Two passes: each session dock must stay visible after updateAll refreshes the window, not
    // only right after the start.
    for (int refresh = 0; refresh < 2; ++refresh) {
        for (QDockWidget* dock : sessionDocks)
            QVERIFY2(dock->isVisible(), qPrintable(dock->windowTitle()));
        window->updateAll();
    }
    // The manual's picture: the source viewer is the code view's page.
    window->actions()->codeViewAct->trigger();
    QVERIFY(window->codeViewShown());
    // With Code View on, the central stack's page is the reader's viewer widget.
    QCOMPARE(window->centralStack()->currentWidget(), reader->viewerWidget());
    // The mkpath result is not checked; a missing folder shows up as the failed save below.
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(window->grab().save(QStringLiteral(CORVANE_PICTURES "/manual-debug.png")));
    window->actions()->codeViewAct->trigger();
    QVERIFY(!window->codeViewShown());

    QTreeWidget* tree = docks->viewSourceFilesTree();
    const QList<QTreeWidgetItem*> found =
        tree->findItems(QStringLiteral("extra.c"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(found.size(), 1);
    // Scrolled into view first, so the item's rectangle lies inside the viewport when clicked.
    tree->scrollToItem(found.first());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      tree->visualItemRect(found.first()).center());
    // The click shows the picked file before mouseClick returns, with no waiting.
    QCOMPARE(reader->shownFile(), picked);
    QCOMPARE(reader->viewer()->text(), QStringLiteral("int extra;\nint more;\n"));
    // A breakpoint of the picked file is marked there; the arrow is not.
    reader->setBreakpoint(picked + QStringLiteral("*2"), 1);
    QVERIFY(reader->viewer()->markersAtLine(1) & (1 << CodeReader::BreakpointMarker));
    // The arrow stays off this line because the file was picked by the user and is not where the
    // board stopped.
    QCOMPARE(reader->viewer()->markersAtLine(1) & (1 << CodeReader::ProgramCounterMarker), 0);

    // The second toggle ends the session and hides all six session docks.
    window->machineDebug();
    QVERIFY(!window->debugRunning());
    for (QDockWidget* dock : sessionDocks)
        QVERIFY2(!dock->isVisible(), qPrintable(dock->windowTitle()));
    // Joined with '|' so that every stray warning is printed on failure.
    QVERIFY2(m_boxes.warnings.isEmpty(), qPrintable(m_boxes.warnings.join('|')));
}

QTEST_MAIN(TestDebugWindow)
#include "tst_debugwindow.moc"
