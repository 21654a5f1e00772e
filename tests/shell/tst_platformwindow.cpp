// The PlatformIO road in a real window, offscreen, with the stand-in PlatformIO run by the
// real python3: after the STM32CubeMX load in a trusted folder and a board set by the test,
// the platform is installed, the list refreshed once, the project created and built; each
// end closes the progress dialog and says how it went, and the next build runs.
#include "answeringmessages.h"
#include "boardfixture.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "files/folders.h"
#include "firmware/platformcommands.h"
#include "firmware/stm32commands.h"
#include "model/messages.h"
#include "model/project.h"
#include "process/toolrun.h"
#include "processgroups.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

void answerTrust(bool yes)
{
    // Queues a handler for the next dialog DialogRunner shows: it must be a message box, and the
    // handler clicks Yes or No; cleanup fails if a queued handler is never used.
    DialogRunner::expect([yes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
}

PlatformCommands* platformOf(MainWindow* window)
{
    // qobject_cast gives null when the window's board commands are not Stm32Commands, and the
    // helper then returns null instead of calling platform().
    auto* commands = qobject_cast<Stm32Commands*>(window->commandBoardCommands());
    return commands ? commands->platform() : nullptr;
}

// The load that opening the project started has ended well.
bool loaded(MainWindow* window)
{
    // Waits up to 60 s for the status bar to report a good Cube load; on timeout it returns false,
    // so the caller's QVERIFY fails.
    return QTest::qWaitFor(
        [window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        60000);
}

// The PlatformIO progress dialog on screen; null when none is.
QProgressDialog* shownPlatformDialog(MainWindow* window)
{
    for (QProgressDialog* dialog : window->findChildren<QProgressDialog*>()) {
        // The build progress dialog is skipped, so only another visible progress dialog counts;
        // the first such child found is returned.
        if (dialog != window->buildProgress() && dialog->isVisible()) {
            return dialog;
        }
    }
    return nullptr;
}

bool anyPlatformDialogShown(MainWindow* window)
{
    return shownPlatformDialog(window) != nullptr;
}

} // namespace

class TestPlatformWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void installCreateBuildAndDownload();
    void noToTrustRunsNothing();
    void cancelClosesTheDialogAndEndsTheRun();

private:
    QStringList logged() const;
    ServiceFactory services() const;
    MainWindow* openWindow(MainControl& control, bool trust);

    AnsweringMessages m_boxes;
    std::unique_ptr<QTemporaryDir> m_root;
    std::unique_ptr<QTemporaryDir> m_state;
    QString m_projectFile;
    ToolPaths m_tools;
};

void TestPlatformWindow::init()
{
    // Test mode with an empty queue of dialog answers, and the test's message handler, so no box
    // waits for a real click.
    DialogRunner::setTestMode(true);
    DialogRunner::clear();
    setMessageHandler(&m_boxes);
    // Removing the trust file means every test starts with no stored answer, so opening the
    // project asks the trust question again.
    QFile::remove(trustFilePath());
    m_root = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    m_projectFile = boardfixture::layOut(m_root->path() + QStringLiteral("/board"));
    QVERIFY(!m_projectFile.isEmpty());
    // The launcher script writes its state, including log.jsonl read by logged(), into this fresh
    // folder, so each test sees only its own runs.
    qputenv("CORVANE_PIO_STATE", m_state->path().toUtf8());
    m_tools = ToolPaths(QString(), qEnvironmentVariable("PATH"));
    m_tools.setPython(QStringLiteral("/usr/bin/python3"));
    m_tools.setPlatformLauncher(QStringLiteral(CORVANE_TEST_DATA "/platformio/corvane.py"));
}

void TestPlatformWindow::cleanup()
{
    // Every dialog a test prepared for must have appeared.
    QCOMPARE(DialogRunner::pending(), 0);
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    // These variables are set only by some tests; clearing them keeps them from affecting the next
    // test.
    qunsetenv("CORVANE_PIO_EXIT");
    qunsetenv("CORVANE_PIO_SLEEP");
    qunsetenv("CORVANE_PIO_ON");
    // Objects queued with deleteLater are deleted now, before the project folder goes away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_root.reset();
}

QStringList TestPlatformWindow::logged() const
{
    QStringList runs;
    // Each non-empty line of log.jsonl is one JSON object; its argv list is joined with spaces,
    // e.g. ["run","-e","bluepill_f103c8"] gives "run -e bluepill_f103c8". If the log is missing,
    // the result is empty.
    QFile log(m_state->filePath(QStringLiteral("log.jsonl")));
    if (log.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : log.readAll().split('\n')) {
            if (!line.isEmpty()) {
                runs << QJsonDocument::fromJson(line)
                            .object()
                            .value("argv")
                            .toVariant()
                            .toStringList()
                            .join(' ');
            }
        }
    }
    return runs;
}

ServiceFactory TestPlatformWindow::services() const
{
    ServiceFactory factory = programServices(m_tools);
    // An empty FileDialogs pointer, so no real file dialog is created in the test.
    factory.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    return factory;
}

MainWindow* TestPlatformWindow::openWindow(MainControl& control, bool trust)
{
    MainWindow* window = control.newWindow();
    // The answer is queued before opening, because opening the project raises the trust question.
    answerTrust(trust);
    window->fileOpenRecent(m_projectFile);
    return window;
}

void TestPlatformWindow::installCreateBuildAndDownload()
{
    MainControl control(QStringLiteral("English"), services());
    control.tools = m_tools;
    std::unique_ptr<MainWindow> window(openWindow(control, true));
    QVERIFY(loaded(window.get()));
    PlatformCommands* platform = platformOf(window.get());
    QVERIFY(platform);
    // No command sets a board PlatformIO reads: the test does.
    window->project()->board = QStringLiteral("ststm32;bluepill_f103c8");

    // The first call starts the platform install, and the list is refreshed after it; the second
    // call, once "ststm32" is known, creates the project.
    window->genProjectIni();
    QVERIFY(QTest::qWaitFor([&] { return !platform->isInstalling(); }, 20000));
    QVERIFY(QTest::qWaitFor([&] { return control.platforms.contains("ststm32"); }, 20000));
    window->genProjectIni();
    QVERIFY(QTest::qWaitFor([&] { return !platform->isCreating(); }, 20000));
    QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("create project ok"));

    window->build();
    // build() returns while the run is still going, so isBuilding() is true here and the end is
    // waited for.
    QVERIFY(platform->isBuilding());
    QVERIFY(QTest::qWaitFor([&] { return !platform->isBuilding(); }, 20000));
    QVERIFY(!anyPlatformDialogShown(window.get()));
    QString output = window->outputView()->toPlainText();
    // The output must include the non-ASCII text and every expected line, in order, ending with
    // the success line.
    QVERIFY2(output.contains(QStringLiteral("Größe: 1234 Bytes\nzerobyte\nfirst half second half")),
             qPrintable(output));
    QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));

    // The next run exits with code 1, so the upload that download() starts must end as a failed
    // build, and its progress dialog must close as well.
    qputenv("CORVANE_PIO_EXIT", "1");
    window->download();
    QVERIFY(QTest::qWaitFor([&] { return !platform->isBuilding(); }, 20000));
    QVERIFY(!anyPlatformDialogShown(window.get()));
    output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build failed: PlatformIO exited with code 1")),
             qPrintable(output));

    // The exact order of runs: one install, a single list refresh, one init with the part of the
    // board after the semicolon, then the build and the upload.
    QCOMPARE(logged(), (QStringList{"platform install ststm32", "platform list --json-output",
                                    "init --ide atom --board bluepill_f103c8",
                                    "run -e bluepill_f103c8", "run -e bluepill_f103c8 -t upload"}));
}

void TestPlatformWindow::noToTrustRunsNothing()
{
    MainControl control(QStringLiteral("English"), services());
    control.tools = m_tools;
    std::unique_ptr<MainWindow> window(openWindow(control, false));
    // No load wait here, because the trust question was answered No.
    window->project()->board = QStringLiteral("ststm32;bluepill_f103c8");
    // genProjectIni asks the trust question again, so a second No is queued; cleanup's pending
    // check would fail if it did not ask.
    answerTrust(false);
    window->genProjectIni();
    QCOMPARE(window->statusBar()->currentMessage(),
             QStringLiteral("PlatformIO not run: folder not trusted."));
    QVERIFY(!platformOf(window.get())->isInstalling());
    // Nothing was run, so the launcher wrote no log.
    QVERIFY(logged().isEmpty());
}

void TestPlatformWindow::cancelClosesTheDialogAndEndsTheRun()
{
    MainControl control(QStringLiteral("English"), services());
    control.tools = m_tools;
    std::unique_ptr<MainWindow> window(openWindow(control, true));
    QVERIFY(loaded(window.get()));
    PlatformCommands* platform = platformOf(window.get());
    window->project()->board = QStringLiteral("ststm32;bluepill_f103c8");
    // A build that would hold the window far longer than anyone waits.
    qputenv("CORVANE_PIO_SLEEP", "60");
    qputenv("CORVANE_PIO_ON", "run");
    window->build();
    QVERIFY(platform->isBuilding());
    // The process group is read while the run is alive, so after Cancel the test can check that
    // the whole group is gone.
    const qint64 group = platform->buildRun()->processGroup();
    QVERIFY(group > 0);
    QVERIFY(QTest::qWaitFor([&window] { return anyPlatformDialogShown(window.get()); }, 5000));
    QProgressDialog* dialog = shownPlatformDialog(window.get());
    // The first push button child of the progress dialog is taken as its cancel button, and its
    // text confirms that.
    auto* cancel = dialog->findChild<QPushButton*>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(cancel, Qt::LeftButton);
    // No waiting after the click: by the time the click returns, the run must have ended, its
    // process group must be dead and the dialog must be closed.
    QVERIFY(!platform->isBuilding());
    QVERIFY(!processgroups::alive(group));
    QVERIFY(!anyPlatformDialogShown(window.get()));
    const QString output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build failed: cancelled")), qPrintable(output));
}

QTEST_MAIN(TestPlatformWindow)
#include "tst_platformwindow.moc"
