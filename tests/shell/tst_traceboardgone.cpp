// A trace session on the serial port of a board under qemu: when qemu is
// ended by its id the port goes away, and the window says so where it stays
// readable, in the Output log and on the status bar.
#include "../trace/testpty.h"
#include "answeringmessages.h"
#include "boardfixture.h"
#include "dialogs/dialogrunner.h"
#include "model/messages.h"
#include "model/project.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"

#include <QAction>
#include <QDockWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <csignal>
#include <memory>

class TestTraceBoardGone : public QObject
{
    Q_OBJECT

private slots:
    // Skips the whole test when make, the ARM compiler or qemu is missing, and otherwise builds
    // the board image once into the temporary folder.
    void initTestCase();
    void endedQemuEndsTheSessionWithAReason();

private:
    QTemporaryDir m_dir;
    QString m_image;
};

void TestTraceBoardGone::initTestCase()
{
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    QString error;
    // An empty path means the build failed, and error then says why.
    m_image = boardfixture::buildBoardImage(m_dir.filePath(QStringLiteral("out")), &error);
    QVERIFY2(!m_image.isEmpty(), qPrintable(error));
}

void TestTraceBoardGone::endedQemuEndsTheSessionWithAReason()
{
    QProcess qemu;
    // Merged channels let the loop below find the port line whichever stream qemu writes it to.
    qemu.setProcessChannelMode(QProcess::MergedChannels);
    qemu.start(QStringLiteral("qemu-system-arm"),
               {QStringLiteral("-M"), QStringLiteral("stm32vldiscovery"),
                QStringLiteral("-nographic"), QStringLiteral("-monitor"), QStringLiteral("none"),
                QStringLiteral("-serial"), QStringLiteral("pty"), QStringLiteral("-kernel"),
                m_image});
    QVERIFY(qemu.waitForStarted(10000));
    // qemu names its pseudo-terminal: "char device redirected to /dev/pts/5 (label serial0)".
    static const QRegularExpression redirected(QStringLiteral("redirected to (\\S+)"));
    QString port;
    QByteArray said;
    // Reads qemu's output as it arrives until the pty name appears or qemu has quit, for at most
    // 20 s. QVERIFY2 then shows everything qemu printed.
    QVERIFY(QTest::qWaitFor(
        [&] {
            said += qemu.readAll();
            const QRegularExpressionMatch match = redirected.match(QString::fromLocal8Bit(said));
            if (match.hasMatch())
                port = match.captured(1);
            return !port.isEmpty() || qemu.state() == QProcess::NotRunning;
        },
        20000));
    QVERIFY2(!port.isEmpty(), said.constData());
    TestPty::name({port});

    AnsweringMessages boxes;
    setMessageHandler(&boxes);
    DialogRunner::setTestMode(true);
    ServiceFactory services = shellTestServices();
    // The program's own trace display replaces the one from the test services, so the session
    // really reads the serial port.
    services.traceDisplay = programServices().traceDisplay;
    {
        MainControl control(QStringLiteral("English"), services);
        std::unique_ptr<MainWindow> window(control.newWindow());
        MainWindow& w = *window;
        w.fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/road.zarn"));
        QVERIFY(w.project());
        w.setViewKind(ViewKind::States);
        w.project()->currentMachine = w.project()->machineAt(0);
        w.updateAll();
        w.serial().portName = port;
        w.serial().baudRate = QStringLiteral("115200");
        w.actions()->traceAct->trigger();
        // The session must be running before qemu is killed.
        QCOMPARE(int(w.canvasInputMode()), 5);

        // SIGKILL ends qemu at once, which takes its pty away while the session is reading it.
        QCOMPARE(::kill(pid_t(qemu.processId()), SIGKILL), 0);
        QVERIFY(qemu.waitForFinished(10000));
        // Waits up to 10 s for the window to leave the session's mode on its own.
        QTRY_COMPARE_WITH_TIMEOUT(int(w.canvasInputMode()), 0, 10000);
        const QString reason =
            QStringLiteral("The trace session ended: The serial port went away.");
        const QTextBlock last = w.outputView()->document()->lastBlock();
        QCOMPARE(last.text(), reason);
        // The reason is the last line of the Output log, written in red, and it matches the status
        // bar message.
        QCOMPARE(last.begin().fragment().charFormat().foreground().color(), QColor(Qt::red));
        QCOMPARE(w.statusBar()->currentMessage(), reason);
        QVERIFY(!w.docks()->xprintfDock->isVisibleTo(&w));
        QVERIFY(!w.actions()->traceAct->isChecked());
    }
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    // Checked after the handler is removed: no warning box appeared during the whole run.
    QCOMPARE(boxes.warnings, QStringList());
}

QTEST_MAIN(TestTraceBoardGone)
#include "tst_traceboardgone.moc"
