// Start Debug in a real window offscreen: the factory's debug session and source viewer drive
// the window's mode, Start Debug, docks and lists through its debug host, against the hand-made
// board under the GDB server's stand-in and gdb-multiarch.
#include "answeringmessages.h"
#include "debug/gdbmanager.h"
#include "diagram/canvasmode.h"
#include "freeports.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

class TestDebugWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup() { setMessageHandler(nullptr); }
    void refusedStartLeavesStartDebugUnchecked();
    void startDebugRunsAndEndsTheSession();

private:
    MainWindow* openWindow(MainControl& control);

    QTemporaryDir m_dir;
    QString m_project;
    AnsweringMessages m_boxes;
};

void TestDebugWindow::initTestCase()
{
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    m_project = m_dir.filePath(QStringLiteral("board ä"));
    QProcess make;
    make.setProcessChannelMode(QProcess::MergedChannels);
    make.start(QStringLiteral("make"),
               {QStringLiteral("-C"), QStringLiteral(CORVANE_TEST_DATA "/board"),
                QStringLiteral("O=") + m_dir.filePath(QStringLiteral("out")),
                QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")});
    QVERIFY2(make.waitForFinished(60000) && make.exitCode() == 0, make.readAll().constData());
    QVERIFY(QDir().mkpath(m_project + QStringLiteral("/build")));
    QVERIFY(QFile::copy(m_dir.filePath(QStringLiteral("out/fw.elf")),
                        m_project + QStringLiteral("/build/fw.elf")));
    QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/board/stm32f100.ld"),
                        m_project + QStringLiteral("/STM32F100RBTx_FLASH.ld")));
    QFile ioc(m_project + QStringLiteral("/board.ioc"));
    QVERIFY(ioc.open(QIODevice::WriteOnly));
}

MainWindow* TestDebugWindow::openWindow(MainControl& control)
{
    MainWindow* window = control.newWindow();
    window->fileNew();
    m_boxes.warnings.clear();
    setMessageHandler(&m_boxes);
    window->project()->boardProjectFile = m_project + QStringLiteral("/board.ioc");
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
    window->machineDebug();
    QCOMPARE(m_boxes.warnings,
             QStringList{"Error: not found jlink server. Menu: Board-Jlink Configure"});
    QVERIFY(!window->actions()->debugAct->isChecked());
    QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
    QVERIFY(!window->debugRunning());
}

void TestDebugWindow::startDebugRunsAndEndsTheSession()
{
    MainControl control(QStringLiteral("English"), programServices());
    std::unique_ptr<MainWindow> window(openWindow(control));
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    window->options().jlinkUrl = QStringLiteral(CORVANE_STANDIN).replace(' ', '?');
    window->options().jlinkPort = QString::number(port);
    auto* manager = window->findChild<GdbManager*>();
    QVERIFY(manager);

    window->machineDebug();
    QCOMPARE(m_boxes.warnings, QStringList());
    QVERIFY(window->debugRunning());
    QCOMPARE(window->canvasInputMode(), CanvasMode::Session);
    QVERIFY(window->actions()->debugAct->isChecked());
    // The debug lists' docks follow the code view in the refresh; the trace log is shown.
    QVERIFY(window->docks()->xprintfDock->toggleViewAction()->isChecked());
    QTRY_COMPARE_WITH_TIMEOUT(window->docks()->registerList->count(), 17, 30000);

    window->machineDebug();
    QVERIFY(!window->debugRunning());
    QVERIFY(!manager->sessionRunning());
    QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
    QVERIFY(!window->actions()->debugAct->isChecked());
    QVERIFY(!window->docks()->xprintfDock->toggleViewAction()->isChecked());
    QCOMPARE(manager->gdbProcess().state(), QProcess::NotRunning);
    QCOMPARE(manager->serverProcess().state(), QProcess::NotRunning);
    QVERIFY(m_boxes.warnings.isEmpty());
}

QTEST_MAIN(TestDebugWindow)
#include "tst_debugwindow.moc"
