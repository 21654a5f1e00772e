// The trace session's commands in a real window on the road fixture, with
// a pseudo-terminal standing for the board.

#include "../trace/testpty.h"
#include "answeringmessages.h"
#include "dialogs/dialogrunner.h"
#include "livetrace/comportdlgimpl.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/undolog.h"
#include "services/tracedisplay.h"
#include "shell/docks/outputview.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/frame/tracepacer.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"
#include "trace/traceframe.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QProgressBar>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <memory>

namespace {

QByteArray frame(unsigned char type, const QByteArray& data)
{
    return TraceFrame::encode(type, data);
}
// A state frame carries the task index and then the state index, one byte each, so both must fit
// in a char.
QByteArray stateFrame(int task, int state)
{
    QByteArray data;
    data.append(char(task)).append(char(state));
    return frame(5, data);
}

// Uses the test services except for the trace display, which is the program's own, so sessions
// really open the port.
ServiceFactory services()
{
    ServiceFactory factory = shellTestServices();
    factory.traceDisplay = programServices().traceDisplay;
    return factory;
}

// What the log shows once the frame that waits is painted.
QString logText(MainWindow& w)
{
    // paintNow flushes the lines the pacer is holding; without it the text would lag behind what
    // was logged.
    w.tracePacer()->paintNow();
    return w.docks()->traceLog()->toPlainText();
}

QColor logColour(MainWindow& w)
{
    // The log's background tells a running session (white) from a stopped one (grey 220) in the
    // tests below.
    return w.docks()->traceLog()->palette().color(QPalette::Window);
}

QStringList selectorEntries(MainWindow& w)
{
    QStringList entries;
    for (int i = 0; i < w.docks()->traceSelector()->count(); ++i) {
        entries << w.docks()->traceSelector()->itemText(i);
    }
    return entries;
}

// The last line of the Output log and whether it is red.
QPair<QString, bool> lastOutputLine(MainWindow& w)
{
    const QTextBlock block = w.outputView()->document()->lastBlock();
    // An empty block has no fragment, so its colour is read only when the block has text. An empty
    // line reports not red.
    const bool red = block.begin() != block.end() &&
                     block.begin().fragment().charFormat().foreground().color() == QColor(Qt::red);
    return {block.text(), red};
}

// Collects the names of the machine's states marked selected, which is how a traced state shows as
// lit.
QStringList litStates(const Machine* machine)
{
    QStringList names;
    for (const GState* state : machine->states) {
        if (state->selected) {
            names << state->name;
        }
    }
    return names;
}

} // namespace

class TestTraceCommands : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setMessageHandler(&m_boxes);
        DialogRunner::setTestMode(true);
        // Every test below needs this pty to open as its board.
        QVERIFY(m_pty.ok());
        TestPty::name({m_pty.path()});
    }
    void cleanupTestCase()
    {
        DialogRunner::setTestMode(false);
        setMessageHandler(nullptr);
    }
    void init()
    {
        m_boxes.warnings.clear();
        // Each test gets a fresh control and window with the road fixture open and the pty set as
        // the port at 115200, so every session starts from the same state.
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), services());
        m_window.reset(m_control->newWindow());
        MainWindow& w = *m_window;
        w.fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/codegen/road.zarn"));
        QVERIFY(w.project());
        // blink's state view, as the box's View command leaves it.
        w.setViewKind(ViewKind::States);
        w.project()->currentMachine = w.project()->machineAt(0);
        w.updateAll();
        w.serial().portName = m_pty.path();
        w.serial().baudRate = QStringLiteral("115200");
    }
    void cleanup()
    {
        // The window is destroyed before the control that created it.
        m_window.reset();
        m_control.reset();
        // Every dialog answer a test registered must have been used.
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::clear();
    }

    void startTrace_data()
    {
        QTest::addColumn<bool>("traceFlag");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("docksShown");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QStringList>("boxes");

        // "<pty>" is replaced with m_pty's path inside startTrace.
        const QString pty = QStringLiteral("<pty>");
        QTest::newRow("started") << true << pty << "115200" << 5 << true << "Serial port opened."
                                 << QStringList();
        // With the trace flag off the command shows a warning box and starts nothing, so the docks
        // stay hidden and the log stays empty.
        QTest::newRow("trace flag off")
            << false << pty << "115200" << 0 << false << ""
            << QStringList{"menu:\"project->enable trace\" for enable trace!"};
        // A missing port or rate ends the command with a log line naming what to choose first, and
        // the docks still show.
        QTest::newRow("no port") << true << ""
                                 << "115200" << 0 << true << "select the port first."
                                 << QStringList();
        QTest::newRow("no rate") << true << pty << "" << 0 << true << "select the baud rate first."
                                 << QStringList();
        // A path with no device behind it makes the open fail, and the error goes to the log.
        QTest::newRow("port absent")
            << true << "/dev/pts/corvane-none"
            << "115200" << 0 << true << "Open failed: Unknown error" << QStringList();
    }

    void startTrace()
    {
        QFETCH(bool, traceFlag);
        QFETCH(QString, port);
        QFETCH(QString, rate);
        QFETCH(int, mode);
        QFETCH(bool, docksShown);
        QFETCH(QString, log);
        QFETCH(QStringList, boxes);
        MainWindow& w = *m_window;
        w.project()->debug = traceFlag;
        w.serial().portName = port == "<pty>" ? m_pty.path() : port;
        w.serial().baudRate = rate;
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), mode);
        // The trace action is checked exactly when the session runs, which is when the mode is 5.
        QCOMPARE(w.actions()->traceAct->isChecked(), mode == 5);
        // Disassembly follows the window's refresh, which shows it in debug sessions only.
        QCOMPARE(w.docks()->xprintfDock->isVisibleTo(&w), docksShown);
        QCOMPARE(logText(w), log);
        QCOMPARE(m_boxes.warnings, boxes);
        if (docksShown) {
            QCOMPARE(logColour(w), QColor(255, 255, 255));
        }
    }

    void stopPutsTheWindowBack()
    {
        MainWindow& w = *m_window;
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 5);
        // A second trigger stops the session.
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 0);
        QVERIFY(!w.actions()->traceAct->isChecked());
        QVERIFY(!w.docks()->xprintfDock->isVisibleTo(&w));
        QVERIFY(!w.docks()->disassemblyDock->isVisibleTo(&w));
        // Once stopped, the log turns grey (220) and the progress bar returns to 0.
        QCOMPARE(logColour(w), QColor(220, 220, 220));
        QCOMPARE(w.actions()->traceProgress->value(), 0);
        QCOMPARE(logText(w), QString("Serial port opened.\nSerial port closed."));
        // The user's own stop is no news for the Output log.
        QVERIFY(!w.outputView()->toPlainText().contains("The trace session ended"));
        // The port is free again at once.
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 5);
    }

    void barStepsOnTheTick()
    {
        MainWindow& w = *m_window;
        w.actions()->traceAct->trigger();
        // Four timeouts bring the bar to 88, and a fifth drops it back to 10, so it never runs
        // past its end.
        for (int i = 0; i < 4; ++i) {
            emit w.traceDisplay()->timeOut();
        }
        QCOMPARE(w.actions()->traceProgress->value(), 88);
        emit w.traceDisplay()->timeOut();
        QCOMPARE(w.actions()->traceProgress->value(), 10);
    }

    void boardLightsTheStateView()
    {
        MainWindow& w = *m_window;
        w.actions()->traceAct->trigger();
        // Task 0 with state 1 must light blink's "on" state.
        QVERIFY(m_pty.write(stateFrame(0, 1)));
        QTRY_COMPARE(litStates(w.project()->machineAt(0)), QStringList{"on"});
        // The manual's picture of a session.
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Creates the picture folder before saving into it.
        QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
        QVERIFY(w.grab().save(QStringLiteral(CORVANE_PICTURES "/manual-trace.png")));
    }

    void targetErrorEndsTheSession()
    {
        MainWindow& w = *m_window;
        w.actions()->traceAct->trigger();
        QByteArray error = "\x06main.c77";
        // The error frame sits between two state frames. The session ends on it, so the state
        // frame after it lights nothing, as the empty list below shows.
        QVERIFY(m_pty.write(stateFrame(0, 0) + frame(9, error) + stateFrame(0, 1)));
        QTRY_COMPARE(int(w.canvasInputMode()), 0);
        QTRY_COMPARE(m_boxes.warnings, QStringList{"System Error: File \"main.c\" on line 77."});
        QVERIFY(!w.actions()->traceAct->isChecked());
        QVERIFY(logText(w).endsWith("Serial port closed."));
        // The reason outlives the trace log's dock, which hides now.
        const QString reason =
            QStringLiteral("The trace session ended: System Error: File \"main.c\" on line 77.");
        QCOMPARE(lastOutputLine(w), qMakePair(reason, true));
        QCOMPARE(w.statusBar()->currentMessage(), reason);
        QCOMPARE(litStates(w.project()->machineAt(0)), QStringList());
        // The link let go of the port: a new session opens it.
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 5);
    }

    void unpluggedBoardEndsTheSession()
    {
        // A second pty serves as the board, so unplugging it leaves m_pty open for the tests that
        // follow.
        TestPty board;
        QVERIFY(board.ok());
        TestPty::name({m_pty.path(), board.path()});
        MainWindow& w = *m_window;
        w.serial().portName = board.path();
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 5);
        board.unplug();
        QTRY_COMPARE(int(w.canvasInputMode()), 0);
        // The pause gives a repeated exit line time to appear, so the count below can check that
        // exactly one was logged.
        QTest::qWait(200);
        QCOMPARE(logText(w).count("Serial port exit."), 1);
        const QString reason =
            QStringLiteral("The trace session ended: The serial port went away.");
        QCOMPARE(lastOutputLine(w), qMakePair(reason, true));
        QCOMPARE(w.statusBar()->currentMessage(), reason);
        // The Output dock is shown, so the reason can be read.
        QVERIFY(w.docks()->outputDock->isVisibleTo(&w));
        QVERIFY(!w.actions()->traceAct->isChecked());
        QVERIFY(!w.docks()->xprintfDock->isVisibleTo(&w));
        QCOMPARE(logColour(w), QColor(220, 220, 220));
        // A new start fails because the board's port is gone, and the action stays unchecked.
        w.actions()->traceAct->trigger();
        QCOMPARE(int(w.canvasInputMode()), 0);
        QVERIFY(!w.actions()->traceAct->isChecked());
        QVERIFY(logText(w).contains("Open failed: "));
        // Puts the port list back for the tests after this one.
        TestPty::name({m_pty.path()});
    }

    void selectorSwitchesTasks_data()
    {
        QTest::addColumn<bool>("blinkDeleted");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("both tasks") << false << QStringList{"blink", "counter"};
        QTest::newRow("a deleted task before the shown one") << true << QStringList{"counter"};
    }

    void selectorSwitchesTasks()
    {
        QFETCH(bool, blinkDeleted);
        QFETCH(QStringList, entries);
        MainWindow& w = *m_window;
        Machine* counter = w.project()->machineAt(1);
        if (blinkDeleted) {
            // Marking blink's state in the top machine as deleted drops blink from the selector
            // and leaves counter as the shown task.
            w.project()->zarnMachine->stateAt(0)->deleted = true;
            w.project()->currentMachine = counter;
        }
        w.actions()->traceAct->trigger();
        QCOMPARE(selectorEntries(w), entries);
        QCOMPARE(w.docks()->traceSelector()->currentIndex(), 0);
        // Task 1 with state 1 must light counter's "counting" state.
        QVERIFY(m_pty.write(stateFrame(1, 1)));
        if (blinkDeleted) {
            QTRY_COMPARE(litStates(counter), QStringList{"counting"});
            return;
        }
        // As a rule the frame has come while the other task is shown, and the switch shows
        // its state; on a loaded machine it comes after the switch.
        QTest::qWait(100);
        // Selecting index 1 makes counter the current machine.
        w.docks()->traceSelector()->setCurrentIndex(1);
        QCOMPARE(w.project()->currentMachine, counter);
        QTRY_COMPARE(litStates(counter), QStringList{"counting"});
        QCOMPARE(logText(w), QString("Var trace disabled."));
    }

    void enableTraceMarksTheProjectChanged()
    {
        MainWindow& w = *m_window;
        w.project()->changed = false;
        const bool before = w.project()->debug;
        // Expects exactly one change signal, the project marked changed, and no new undo record
        // for the flag toggle.
        QSignalSpy changes(w.project(), &Project::signalChanged);
        const int records = w.project()->undoLog->records.size();
        w.actions()->projectTraceAct->trigger();
        QCOMPARE(w.project()->debug, !before);
        QVERIFY(w.project()->changed);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(w.project()->undoLog->records.size(), records);
    }

    void portDialogShowsTheLastChoice()
    {
        TestPty other;
        QVERIFY(other.ok());
        TestPty::name({m_pty.path(), other.path()});
        MainWindow& w = *m_window;
        w.project()->changed = false;
        w.serial().portName = other.path();
        w.serial().baudRate = QStringLiteral("9600");
        QString shownPort;
        QString shownRate;
        // Registers the answer for the next dialog: it records what the dialog shows, picks
        // 115200, then accepts or rejects. ok is copied because the handler runs after answer has
        // returned.
        auto answer = [&](bool ok) {
            DialogRunner::expect([&, ok](QDialog* dialog) {
                auto* ports = dialog->findChild<QComboBox*>("selPort");
                auto* rates = dialog->findChild<QComboBox*>("selRate");
                shownPort = ports->currentText();
                shownRate = rates->currentText();
                rates->setCurrentIndex(rates->findText("115200"));
                ok ? dialog->accept() : dialog->reject();
            });
        };
        // A rejected dialog keeps the rate at 9600, even though 115200 was picked.
        answer(false);
        w.actions()->traceConfigureAct->trigger();
        QCOMPARE(shownPort, other.path());
        QCOMPARE(shownRate, QString("9600"));
        QCOMPARE(w.serial().baudRate, QString("9600"));

        // Once the chosen port is unplugged, the dialog must show a different one.
        other.unplug();
        answer(true);
        w.actions()->traceConfigureAct->trigger();
        QVERIFY(shownPort != other.path());
        QCOMPARE(w.serial().portName, shownPort);
        QCOMPARE(w.serial().baudRate, QString("115200"));
        // Accepting changes the serial settings but does not mark the project changed.
        QVERIFY(!w.project()->changed);
        TestPty::name({m_pty.path()});
    }

    // Millions of lines an hour: the trace log keeps the newest 10,000.
    void traceLogKeepsItsNewestLines()
    {
        MainWindow& w = *m_window;
        w.docks()->traceLog()->clear();
        for (int i = 0; i <= 11000; ++i) {
            w.traceLog(QString::number(i));
        }
        w.tracePacer()->paintNow();
        TraceLogView* log = w.docks()->traceLog();
        QCOMPARE(log->lineCount(), 10000);
        QCOMPARE(log->lineText(0), QString("1001"));
        QCOMPARE(log->lineText(9999), QString("11000"));
    }

    void logShowsLinesAsWritten()
    {
        MainWindow& w = *m_window;
        w.docks()->traceLog()->clear();
        // Markup and entities come back exactly as written, not rendered.
        w.docks()->traceLog()->log(QStringLiteral("<b>1</b>&amp;"));
        QCOMPARE(logText(w), QString("<b>1</b>&amp;"));
    }

private:
    AnsweringMessages m_boxes;
    TestPty m_pty;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(TestTraceCommands)
#include "tst_tracecommands.moc"
