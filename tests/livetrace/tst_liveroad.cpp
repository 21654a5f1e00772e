// The live road: the live fixture generated, built with make and
// arm-none-eabi-gcc, run under qemu with its USART1 on a pty, and traced by
// a real window as a user would: Trace Configure... answered with the pty
// and 115200, blink's state view, Start Trace. Then qemu is killed, as a
// board is unplugged.

#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "dialogs/dialogrunner.h"
#include "guipace.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "services/tracedisplay.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/tracepacer.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"
#include "tracehostdouble.h"

#include <QComboBox>
#include <QDialog>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
constexpr int BuildTimeoutMs = 60000;
constexpr int WaitMs = 10000;

// The number in column 1 of the watch row named key, or -1 while no such row exists, so the waits
// below can poll before the first value arrives.
int watchValue(MainWindow& w, const QString& key)
{
    const QList<QTreeWidgetItem*> items =
        w.docks()->traceValueTree()->findItems(key, Qt::MatchExactly, 0);
    return items.isEmpty() ? -1 : items.first()->text(1).toInt();
}

// Answers every message box with MessageOk and keeps its text, so no box blocks the run and the
// test can demand at its end that none appeared.
class Boxes : public MessageHandler
{
public:
    int warning(const QString& text) override
    {
        texts << text;
        return MessageOk;
    }
    int confirm(const QString& text) override
    {
        texts << text;
        return MessageOk;
    }
    int information(const QString& text) override
    {
        texts << text;
        return MessageOk;
    }
    QStringList texts;
};
} // namespace

class TestLiveRoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardIsTracedLive();
    void cleanupTestCase();

private:
    QString m_qemu;
    QTemporaryDir m_folder;
    Boxes m_boxes;
};

void TestLiveRoad::initTestCase()
{
    // Silences the debug categories, installs the recording boxes and puts DialogRunner in test
    // mode for the dialog answered below.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.*.debug=false"));
    setMessageHandler(&m_boxes);
    DialogRunner::setTestMode(true);
    const QString make = tool("make");
    m_qemu = tool("qemu-system-arm");
    QVERIFY2(!make.isEmpty(), "make not found");
    QVERIFY2(!tool("arm-none-eabi-gcc").isEmpty(), "arm-none-eabi-gcc not found");
    QVERIFY2(!m_qemu.isEmpty(), "qemu-system-arm not found");
    QVERIFY(m_folder.isValid());

    std::unique_ptr<Project> project(loadProject(QStringLiteral("live.zarn")));
    QVERIFY(project);
    // The project is copied into the temporary folder so the sources are generated beside it; make
    // builds them from GEN, the folder's corvane directory.
    QVERIFY(QFile::copy(dataPath(QStringLiteral("live.zarn")), m_folder.filePath("live.zarn")));
    QCOMPARE(SourceWriter(project.get()).genSourceFilesOnly(m_folder.filePath("live.zarn")),
             QStringList());
    const Run built = run(make,
                          {QStringLiteral("-f"), dataPath(QStringLiteral("road.mk")),
                           QStringLiteral("GEN=") + m_folder.filePath("corvane"),
                           QStringLiteral("O=") + m_folder.filePath("build"),
                           QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")},
                          BuildTimeoutMs);
    // On failure the build's own output is the message.
    QVERIFY2(built.finished && built.exitCode == 0, built.out + built.err);
    QVERIFY(QFile::exists(m_folder.filePath("build/fw.elf")));
}

void TestLiveRoad::cleanupTestCase()
{
    // Restores the global settings changed in initTestCase.
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
}

void TestLiveRoad::boardIsTracedLive()
{
    QProcess qemu;
    qemu.setProcessChannelMode(QProcess::MergedChannels);
    // qemu opens a pty for the board's serial line and names its path on the merged output.
    qemu.start(m_qemu, {QStringLiteral("-M"), QStringLiteral("stm32vldiscovery"),
                        QStringLiteral("-nographic"), QStringLiteral("-monitor"),
                        QStringLiteral("none"), QStringLiteral("-serial"), QStringLiteral("pty"),
                        QStringLiteral("-kernel"), m_folder.filePath("build/fw.elf")});
    QVERIFY2(qemu.waitForStarted(10000), qPrintable(m_qemu));
    const QRegularExpression redirected(
        QStringLiteral("char device redirected to (\\S+) \\(label serial0\\)"));
    QString output;
    QString pty;
    QDeadlineTimer deadline(WaitMs);
    // Reads until the path appears, the deadline passes or qemu stops; on a miss the collected
    // output goes into the failure text.
    while (pty.isEmpty() && !deadline.hasExpired() && qemu.state() == QProcess::Running) {
        qemu.waitForReadyRead(100);
        output += QString::fromLocal8Bit(qemu.readAll());
        pty = redirected.match(output).captured(1);
    }
    if (pty.isEmpty()) {
        endProcess(qemu);
        QFAIL(qPrintable("qemu named no pty: " + output));
    }
    // Set before the window exists; the configure dialog below must find the pty by its text among
    // its ports.
    qputenv("CORVANE_SERIAL_PORTS", pty.toLocal8Bit());

    ServiceFactory services = shellTestServices();
    // The program's trace display replaces the shell test one, so frames from the board drive the
    // window.
    services.traceDisplay = programServices().traceDisplay;
    MainControl control(QStringLiteral("English"), services);
    std::unique_ptr<MainWindow> window(control.newWindow());
    MainWindow& w = *window;
    w.fileOpenRecent(m_folder.filePath("live.zarn"));
    QVERIFY(w.project());

    // Answers the configure dialog as a user would; the serial settings checked next only match if
    // both texts were found.
    DialogRunner::expect([&pty](QDialog* dialog) {
        auto* ports = dialog->findChild<QComboBox*>("selPort");
        auto* rates = dialog->findChild<QComboBox*>("selRate");
        ports->setCurrentIndex(ports->findText(pty));
        rates->setCurrentIndex(rates->findText("115200"));
        dialog->accept();
    });
    w.actions()->traceConfigureAct->trigger();
    QCOMPARE(w.serial().portName, pty);
    QCOMPARE(w.serial().baudRate, QString("115200"));

    // blink's state view, as the box's View command leaves it.
    Machine* blink = w.project()->machineAt(0);
    Machine* counter = w.project()->machineAt(1);
    // Tracing starts with blink as the current machine and its state view shown.
    w.setViewKind(ViewKind::States);
    w.project()->currentMachine = blink;
    w.updateAll();

    // A GUI timer keeps its pace while the board talks.
    GuiPace gui;

    w.actions()->traceAct->trigger();
    gui.start();
    // 5 is the input mode while tracing; once the board is gone it returns to 0.
    QCOMPARE(int(w.canvasInputMode()), 5);
    // What the log shows once the frame that waits is painted.
    const auto logText = [&w] {
        w.tracePacer()->paintNow();
        return w.docks()->traceLog()->toPlainText();
    };
    QTRY_VERIFY_WITH_TIMEOUT(logText().contains("Serial port opened."), WaitMs);
    // off lit with on->off, then on lit with off->on: the blink is seen toggling both ways.
    QTRY_COMPARE_WITH_TIMEOUT(TraceHostDouble::lit(blink), (QStringList{"off", "on->off"}), WaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(TraceHostDouble::lit(blink), (QStringList{"on", "off->on"}), WaitMs);
    // The periods value must grow, not only appear, to show it keeps updating.
    QTRY_VERIFY_WITH_TIMEOUT(watchValue(w, "0-periods") > 0, WaitMs);
    const int periods = watchValue(w, "0-periods");
    QTRY_VERIFY_WITH_TIMEOUT(watchValue(w, "0-periods") > periods, WaitMs);
    // Each trace line carries a [hh:mm:ss] stamp; the multiline option lets ^ and $ match any line
    // of the log.
    const QRegularExpression traceLine(
        QStringLiteral("^\\[\\d\\d:\\d\\d:\\d\\d\\] periods = \\d+$"),
        QRegularExpression::MultilineOption);
    QVERIFY(traceLine.match(logText()).hasMatch());

    // Index 1 selects counter, which is not traced, so the log must begin with the notice about
    // it.
    w.docks()->traceSelector()->setCurrentIndex(1);
    QCOMPARE(w.project()->currentMachine, counter);
    QTRY_VERIFY_WITH_TIMEOUT(TraceHostDouble::lit(counter).contains("counting"), WaitMs);
    QVERIFY(logText().startsWith("Var trace disabled."));

    // Killing qemu removes the pty like an unplugged board; the trace must stop by itself.
    endProcess(qemu);
    QTRY_COMPARE_WITH_TIMEOUT(int(w.canvasInputMode()), 0, WaitMs);
    // The wait lets late events arrive, so the single exit line is counted after them.
    QTest::qWait(200);
    gui.stop();
    QCOMPARE(logText().count("Serial port exit."), 1);
    QVERIFY(!w.actions()->traceAct->isChecked());
    QVERIFY(!w.docks()->xprintfDock->isVisibleTo(&w));
    QCOMPARE(w.docks()->traceLog()->palette().color(QPalette::Window), QColor(220, 220, 220));
    QCOMPARE(w.actions()->traceProgress->value(), 0);
    // The GUI timer running beside the trace must never have waited 500 ms or more.
    QVERIFY2(gui.worstGapMs() < 500, qPrintable(QString::number(gui.worstGapMs())));
    QVERIFY(m_boxes.texts.isEmpty());

    // Starting again with the pty gone fails to open: the mode stays 0, the action unchecked, and
    // the log reports the failure.
    w.actions()->traceAct->trigger();
    QCOMPARE(int(w.canvasInputMode()), 0);
    QVERIFY(!w.actions()->traceAct->isChecked());
    QVERIFY(logText().contains("Open failed: "));
}

QTEST_MAIN(TestLiveRoad)
#include "tst_liveroad.moc"
