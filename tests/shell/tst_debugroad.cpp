// The debug road in a real window, offscreen: the board project opened in a folder whose
// name holds a blank and "ä" (trusted), built by make with debug information, the GDB
// server's stand-in chosen in Jlink Configure, and a session in the task's code view:
// the arrow at the reset, a breakpoint set by a click in the viewer's margin, Continue and
// Step Into into the generated main source, then SWO lighting a state on the canvas, and
// Start Debug again ending GDB, the stand-in and qemu. Every child is ended by its id.
#include "answeringmessages.h"
#include "boardfixture.h"
#include "debug/codereader.h"
#include "debug/gdbdebugger.h"
#include "debug/gdbmanager.h"
#include "dialogs/dialogrunner.h"
#include "editor/codeeditwidget.h"
#include "files/filedialogs.h"
#include "files/folders.h"
#include "firmware/stm32commands.h"
#include "freeports.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "processends.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <csignal>
#include <memory>

namespace {

constexpr int LoadMs = 30000;
constexpr int BuildMs = 60000;
constexpr int StopMs = 20000;
constexpr int EndMs = 5000;

// The 0-based line of the viewer's text that holds `text`; -1 when none does.
int lineHolding(QsciScintilla* viewer, const QString& text)
{
    for (int line = 0; line < viewer->lines(); ++line) {
        if (viewer->text(line).contains(text))
            return line;
    }
    return -1;
}

bool marked(QsciScintilla* viewer, int line, int marker)
{
    return line >= 0 && (viewer->markersAtLine(line) & (1u << marker)) != 0;
}

// A left click in the viewer's first margin, beside `line`.
void clickMargin(QsciScintilla* viewer, int line)
{
    viewer->ensureLineVisible(line);
    const long position = viewer->positionFromLineIndex(line, 0);
    const int y =
        int(viewer->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, position));
    const int height = int(viewer->SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, line));
    QTest::mouseClick(viewer->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(3, y + height / 2));
}

QStringList litStates(const Machine* machine)
{
    QStringList names;
    for (const GState* state : machine->states) {
        if (state->selected && !state->deleted)
            names << state->name;
    }
    return names;
}

} // namespace

class TestDebugRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void boardIsDebuggedInTheWindow();

private:
    void endEveryChild();

    AnsweringMessages m_boxes;
    QTemporaryDir m_root;
    QString m_log;
    QList<qint64> m_children;
};

void TestDebugRoad::initTestCase()
{
    for (const char* tool : {"make", "arm-none-eabi-gcc", "qemu-system-arm", "gdb-multiarch"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP(qPrintable(QStringLiteral("%1 is not installed").arg(QLatin1String(tool))));
    }
    m_log = m_root.filePath(QStringLiteral("standin.log"));
    qputenv("CORVANE_GDBSERVER_LOG", m_log.toLocal8Bit());
}

void TestDebugRoad::cleanup()
{
    endEveryChild();
    DialogRunner::clear();
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
}

// What a failed step may have left running goes by its id.
void TestDebugRoad::endEveryChild()
{
    for (const qint64 pid : m_children + qemuPidsLogged(m_log)) {
        if (!processEnded(pid))
            ::kill(pid_t(pid), SIGKILL);
    }
    m_children.clear();
}

void TestDebugRoad::boardIsDebuggedInTheWindow()
{
    DialogRunner::setTestMode(true);
    DialogRunner::clear();
    setMessageHandler(&m_boxes);
    QFile::remove(trustFilePath());
    const QString projectFile = boardfixture::layOut(m_root.filePath(QStringLiteral("board ä")));
    QVERIFY(!projectFile.isEmpty());
    const QString folder = QFileInfo(projectFile).absolutePath();

    ServiceFactory services = programServices(ToolPaths(QString(), qEnvironmentVariable("PATH")));
    services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    services.openDesktop = [](const QUrl&) { return false; };
    MainControl control(QStringLiteral("English"), services);
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->resize(1280, 900);
    window->show();

    // Opened in a folder the user trusts; STM32CubeMX's project is taken in.
    DialogRunner::expect([](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    window->fileOpenRecent(projectFile);
    QVERIFY(QTest::qWaitFor(
        [&window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        LoadMs));

    // Built with debug information.
    window->stm32Build();
    auto* commands = qobject_cast<Stm32Commands*>(window->commandBoardCommands());
    QVERIFY(commands);
    if (commands->makeRun())
        m_children << commands->makeRun()->processId();
    QVERIFY(QTest::qWaitFor([commands] { return !commands->isBusy(); }, BuildMs));
    const QString output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));
    QVERIFY(QFile::exists(folder + QStringLiteral("/build/board.elf")));
    QVERIFY(QFile::exists(folder + QStringLiteral("/Src/cvmain.c")));

    // The stand-in chosen in Jlink Configure, on a free pair of ports.
    const quint16 port = freePortPair();
    QVERIFY(port > 0);
    DialogRunner::expect([port](QDialog* dialog) {
        auto* jlink = qobject_cast<GdbDebugger*>(dialog);
        QVERIFY(jlink);
        jlink->lineUrl->setText(QStringLiteral(CORVANE_STANDIN));
        jlink->linePort->setText(QString::number(port));
        auto* buttons = jlink->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    window->actions()->jlinkConfigureAct->trigger();
    QCOMPARE(DialogRunner::pending(), 0);
    QCOMPARE(window->options().jlinkUrl, QStringLiteral(CORVANE_STANDIN).replace(' ', '?'));

    // The first task's state view with Code View on.
    window->setViewKind(ViewKind::States);
    Machine* task = window->project()->machineAt(0);
    window->project()->currentMachine = task;
    window->actions()->codeViewAct->trigger();
    QVERIFY(window->codeViewShown());

    // Start Debug: stopped at the reset with the arrow on its line.
    auto* manager = window->findChild<GdbManager*>();
    auto* reader = qobject_cast<CodeReader*>(window->viewSourceViewer());
    QVERIFY(manager && reader);
    QsciScintilla* viewer = reader->viewer();
    window->actions()->debugAct->trigger();
    QCOMPARE(m_boxes.warnings, QStringList());
    QVERIFY(window->debugRunning());
    m_children << manager->gdbProcess().processId() << manager->serverProcess().processId();
    QTRY_COMPARE_WITH_TIMEOUT(window->docks()->registerList()->count(), 17, StopMs);
    QTRY_VERIFY_WITH_TIMEOUT(reader->pcLine() > 0, StopMs);
    QCOMPARE(window->centralStack()->currentWidget(), reader->viewerWidget());
    QVERIFY(marked(viewer, reader->pcLine() - 1, CodeReader::ProgramCounterMarker));
    QVERIFY(!window->docks()->disassemblyList()->selectedItems().isEmpty());

    // A click in the margin beside the call of main: the circle once GDB has set it.
    const int callLine = lineHolding(viewer, QStringLiteral("bl main"));
    QVERIFY2(callLine >= 0, qPrintable(reader->shownFile()));
    const QString startup = reader->shownFile();
    clickMargin(viewer, callLine);
    QTRY_VERIFY_WITH_TIMEOUT(marked(viewer, callLine, CodeReader::BreakpointMarker), StopMs);
    QCOMPARE(reader->breakpoints().size(), 1);

    // Continue: the arrow at the call.
    window->actions()->gdbResumeAct->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(reader->pcLine() == callLine + 1 &&
                                 manager->gdbState() == QLatin1String("stopped"),
                             StopMs);
    QCOMPARE(reader->shownFile(), startup);
    QVERIFY(marked(viewer, callLine, CodeReader::ProgramCounterMarker));

    // Step Into: the generated main source under the project's folder.
    window->actions()->gdbStepIntoAct->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(reader->shownFile().endsWith(QStringLiteral("Src/cvmain.c")), StopMs);
    QVERIFY2(QFileInfo(reader->shownFile()).absoluteFilePath() ==
                 QFileInfo(folder + QStringLiteral("/Src/cvmain.c")).absoluteFilePath(),
             qPrintable(reader->shownFile()));

    // Continue, and Code View off: the board's trace lights a state on the canvas.
    window->actions()->gdbResumeAct->trigger();
    window->actions()->codeViewAct->trigger();
    QVERIFY(!window->codeViewShown());
    QCOMPARE(window->centralStack()->currentIndex(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!litStates(task).isEmpty(), StopMs);

    // Start Debug again: unchecked, docks hidden, every child and both ports gone.
    const QList<qint64> qemu = qemuPidsLogged(m_log);
    QVERIFY(!qemu.isEmpty());
    window->actions()->debugAct->trigger();
    QVERIFY(!window->debugRunning());
    QVERIFY(!window->actions()->debugAct->isChecked());
    QVERIFY(!window->docks()->registerDock->toggleViewAction()->isChecked());
    QVERIFY(!window->docks()->disassemblyDock->toggleViewAction()->isChecked());
    for (const qint64 pid : m_children + qemu)
        QTRY_VERIFY_WITH_TIMEOUT(processEnded(pid), EndMs);
    QTRY_VERIFY_WITH_TIMEOUT(portPairFree(port), EndMs);
    QCOMPARE(m_boxes.warnings, QStringList());
}

QTEST_MAIN(TestDebugRoad)
#include "tst_debugroad.moc"
