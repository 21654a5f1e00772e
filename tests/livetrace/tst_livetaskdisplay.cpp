/*
 * Drives LiveTaskDisplay with hand-built TraceMessage lists against TraceHostDouble, which records
 * what the display lights, logs and reports, and checks the per-task memory the display keeps.
 * Each test builds a host and a display over it in serial or debug mode, usually calls
 * resetMemory, hands messages to handle, then compares the host's lit names, log lines, errors and
 * watch rows with expected lists. The last test instead feeds raw frames through SimulatorData,
 * with a message handler whose warning box runs nested work, to pin down when a target error's box
 * opens.
 */
#include "tracehostdouble.h"

#include "livetrace/livetaskdisplay.h"
#include "livetrace/simulatordata.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "trace/tasktracememory.h"
#include "trace/traceframe.h"

#include <QtTest>

#include <memory>

// Registers TraceMessage with the meta-type system so that a QList of it can serve as a QTest data
// column.
Q_DECLARE_METATYPE(TraceMessage)

namespace {
using Mode = LiveTaskDisplay::Mode;

// Builds a message of any kind with tick set to the same number as value, so a timeout built with
// 500 carries 500 in both fields.
TraceMessage message(TraceMessage::Kind kind, uint id, uint value = 0)
{
    TraceMessage m;
    m.kind = kind;
    m.id = id;
    m.value = value;
    m.tick = value;
    return m;
}
TraceMessage state(uint id, uint value)
{
    return message(TraceMessage::Kind::State, id, value);
}
TraceMessage eventMessage(uint id, uint value)
{
    return message(TraceMessage::Kind::Event, id, value);
}
// Trace messages carry no number: value and tick stay 0, and the variable's name and its text go
// in name and text.
TraceMessage trace(uint id, const QString& name, const QString& value)
{
    TraceMessage m = message(TraceMessage::Kind::Trace, id);
    m.name = name;
    m.text = value;
    return m;
}

QByteArray frame(unsigned char type, const QByteArray& data)
{
    return TraceFrame::encode(type, data);
}
// The payload is one length byte for the file name, the name, then the line's text: "main.c" and
// "77" give the byte 6, then main.c, then 77.
QByteArray errorFrame(const QByteArray& file, const QByteArray& line)
{
    return frame(9, char(file.size()) + file + line);
}

// Answers every box after running what the test gives it, as a user's
// box spins the event loop while it is open.
class SpinningMessages : public MessageHandler
{
public:
    // Installing itself here and removing itself in the destructor keeps the handler in place for
    // exactly this object's life.
    SpinningMessages() { setMessageHandler(this); }
    ~SpinningMessages() override { setMessageHandler(nullptr); }
    // The text is recorded before onWarning runs, and the answer comes only after it returns, so
    // work the callback starts happens while the box counts as open.
    int warning(const QString& text) override
    {
        warnings << text;
        if (onWarning) {
            onWarning();
        }
        return MessageOk;
    }
    int confirm(const QString&) override { return MessageOk; }
    int information(const QString&) override { return MessageOk; }

    QStringList warnings;
    std::function<void()> onWarning;
};

enum Fixture
{
    Plain,
    OffDeleted,       // blink's first state deleted: "on" is live state 0
    BlinkNodeDeleted, // the task before the shown counter deleted
    EventArray,       // blink's events a[0], a[1], evtToggle: shown as "a[0..1],evtToggle"
};
} // namespace

// The live display over messages from either source: lit states and
// transitions, the memory, the error lines and the replay.
class TestLiveTaskDisplay : public QObject
{
    Q_OBJECT

private slots:
    // The static name widths set how far trace names are padded, so each test starts from none; a
    // wide name left by an earlier test would otherwise change this test's padding.
    void init() { TaskTraceMemory::resetNameWidths(); }

    // View 2 is the one that shows the task's picture and view 1 the connection view; lit lists
    // the lit state and transition names of the task current after the messages, and errors the
    // lines the host reported.
    void messagesLightTheShownTask_data()
    {
        QTest::addColumn<int>("fixture");
        QTest::addColumn<int>("view");
        QTest::addColumn<QList<TraceMessage>>("messages");
        QTest::addColumn<QStringList>("lit");
        QTest::addColumn<QStringList>("errors");

        const QStringList none;
        // In the plain fixture task 0 has the states off and on, so state 1 lights on and state 2
        // is past the end.
        QTest::newRow("state lit")
            << int(Plain) << 2 << QList<TraceMessage>{state(0, 1)} << QStringList{"on"} << none;
        QTest::newRow("another task's state changes no picture")
            << int(Plain) << 2 << QList<TraceMessage>{state(1, 1)} << none << none;
        QTest::newRow("connection view shows nothing")
            << int(Plain) << 1 << QList<TraceMessage>{state(0, 1)} << none << none;
        QTest::newRow("state out of range") << int(Plain) << 2 << QList<TraceMessage>{state(0, 2)}
                                            << none << QStringList{"Error:state out of range\n"};
        // Event 0 taken from off lights the off->on transition beside the state it leaves.
        QTest::newRow("event lights its transition")
            << int(Plain) << 2 << QList<TraceMessage>{state(0, 0), eventMessage(0, 0)}
            << QStringList{"off", "off->on"} << none;
        QTest::newRow("next state keeps the taken transition lit")
            << int(Plain) << 2 << QList<TraceMessage>{state(0, 0), eventMessage(0, 0), state(0, 1)}
            << QStringList{"on", "off->on"} << none;
        // Going back to off with no event between darkens off->on, lit by the earlier event.
        QTest::newRow("a later state darkens the old transition")
            << int(Plain) << 2
            << QList<TraceMessage>{state(0, 0), eventMessage(0, 0), state(0, 1), state(0, 0)}
            << QStringList{"off"} << none;
        QTest::newRow("event out of range")
            << int(Plain) << 2 << QList<TraceMessage>{state(0, 0), eventMessage(0, 1)}
            << QStringList{"off"} << QStringList{"Error:event out of range\n"};
        // With no state lit yet there is no transition to pick, and no error is raised either.
        QTest::newRow("event without a lit state")
            << int(Plain) << 2 << QList<TraceMessage>{eventMessage(0, 0)} << none << none;
        // Three identical out-of-range reports within the test's short run give one error line.
        QTest::newRow("the same error at most once a second")
            << int(Plain) << 2 << QList<TraceMessage>{state(0, 9), state(0, 9), state(0, 9)} << none
            << QStringList{"Error:state out of range\n"};
        // With off deleted, state 0 counts only live states and so names on.
        QTest::newRow("state numbers count live states")
            << int(OffDeleted) << 2 << QList<TraceMessage>{state(0, 0)} << QStringList{"on"}
            << none;
        // a[0] and a[1] take the numbers 0 and 1, so event 2 is evtToggle, which still takes off
        // to on.
        QTest::newRow("event numbers index the event names")
            << int(EventArray) << 2 << QList<TraceMessage>{state(0, 0), eventMessage(0, 2)}
            << QStringList{"off", "off->on"} << none;
        // With node 0 deleted, id 1 still lights the shown second task's state 1, counting, and
        // the message for id 0 lights nothing on it.
        QTest::newRow("task ids are node codes")
            << int(BlinkNodeDeleted) << 2 << QList<TraceMessage>{state(1, 1), state(0, 0)}
            << QStringList{"counting"} << none;
    }

    void messagesLightTheShownTask()
    {
        QFETCH(int, fixture);
        QFETCH(int, view);
        QFETCH(QList<TraceMessage>, messages);
        QFETCH(QStringList, lit);
        QFETCH(QStringList, errors);
        TraceHostDouble host;
        QVERIFY(host.project);
        host.viewKind = view;
        if (fixture == OffDeleted) {
            host.task(0)->states.at(0)->deleted = true;
        } else if (fixture == EventArray) {
            host.task(0)->inputNames = QStringList{"a[0]", "a[1]", "evtToggle"};
        } else if (fixture == BlinkNodeDeleted) {
            host.node(0)->deleted = true;
            host.project->currentMachine = host.task(1);
        }
        LiveTaskDisplay display(Mode::Serial, &host);
        display.resetMemory();
        // handle returns true for each of these lists, those that raise errors included.
        QVERIFY(display.handle(messages));
        QCOMPARE(TraceHostDouble::lit(host.project->currentMachine), lit);
        QCOMPARE(host.errors, errors);
        // Outside the picture view the state is not kept either: lastState of task 0 stays -1.
        if (view != 2) {
            QCOMPARE(display.memory().lastState(0), -1);
        }
    }

    void unknownDataTexts_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        // Serial mode reports the text without a line break, debug mode with one.
        QTest::newRow("serial") << int(Mode::Serial) << "unkown data";
        QTest::newRow("debug") << int(Mode::Debug) << "unkown data\n";
    }

    void unknownDataTexts()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        TraceHostDouble host;
        LiveTaskDisplay display(Mode(mode), &host);
        // Two unknown messages in one call give a single error.
        display.handle(
            {message(TraceMessage::Kind::Unknown, 0), message(TraceMessage::Kind::Unknown, 0)});
        QCOMPARE(host.errors, QStringList{text});
    }

    void traceLinesAndWatchRows_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("rows");
        // Serial rows are keyed by task id and name across every task, debug rows by the bare
        // name; the repeated periods keeps one row with its last value, 2.
        QTest::newRow("serial: whole keys")
            << int(Mode::Serial) << QStringList{"0-periods=2", "0-x=5", "1-y=7"};
        QTest::newRow("debug: names") << int(Mode::Debug) << QStringList{"periods=2", "x=5", "y=7"};
    }

    void traceLinesAndWatchRows()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, rows);
        TraceHostDouble host;
        LiveTaskDisplay display(Mode(mode), &host);
        // The fixed clock makes every stamp read [10:04:09].
        display.memory().setClock([] { return QTime(10, 4, 9); });
        display.resetMemory();
        // Task 1's line arrives first yet stays out of host.lines; x is padded to the seven
        // characters of periods, so six spaces follow it before " = 5".
        display.handle({trace(1, "y", "7"), trace(0, "periods", "1"), trace(0, "periods", "2"),
                        trace(0, "x", "5")});
        // Only the shown task's lines reach the log, the names padded to the widest.
        QCOMPARE(host.lines, (QStringList{"[10:04:09] periods = 1", "[10:04:09] periods = 2",
                                          "[10:04:09] x       = 5"}));
        QCOMPARE(host.watchRows(), rows);
        // Task 1's lines stay in memory for a later replay, led by the Var trace disabled. line.
        QCOMPARE(display.memory().lines(1),
                 (QStringList{"Var trace disabled.", "[10:04:09] y = 7"}));
    }

    // The watch tree takes the values once a frame, whatever the number of
    // decoding calls before it; a display gone before the frame leaves it be.
    void watchRowsWaitForTheFrame()
    {
        TraceHostDouble host;
        // holdFrames keeps the display's frame work queued on the host until paintFrame runs it.
        host.holdFrames = true;
        auto display = std::make_unique<LiveTaskDisplay>(Mode::Serial, &host);
        display->resetMemory();
        display->handle({trace(0, "periods", "1")});
        display->handle({trace(0, "periods", "2"), trace(0, "x", "5")});
        QCOMPARE(host.watchRows(), QStringList());
        QCOMPARE(int(host.frameWork.size()), 1);
        host.paintFrame();
        // The single queued entry applies the latest values of both calls, so periods reads 2, not
        // 1.
        QCOMPARE(host.watchRows(), (QStringList{"0-periods=2", "0-x=5"}));

        display->handle({trace(0, "periods", "3")});
        QCOMPARE(host.watchRows(), (QStringList{"0-periods=2", "0-x=5"}));
        display.reset();
        host.paintFrame();
        QCOMPARE(host.watchRows(), (QStringList{"0-periods=2", "0-x=5"}));
    }

    // Changed values are set without telling the view of a change: what the
    // screen shows must still be what a fresh paint of the tree gives.
    void theScreenShowsChangedWatchValues()
    {
        TraceHostDouble host;
        // The tree is shown and its exposure awaited so that the later screen grab reads real
        // window pixels.
        host.tree.setColumnCount(2);
        host.tree.setHeaderHidden(true);
        host.tree.setUniformRowHeights(true);
        host.tree.resize(300, 200);
        host.tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.tree));
        LiveTaskDisplay display(Mode::Serial, &host);
        display.resetMemory();
        display.handle({trace(0, "periods", "1"), trace(0, "x", "5"), trace(1, "y", "7")});
        // The wait lets the exposed tree paint the first values before they change.
        QTest::qWait(50);
        // The longer value 22222 changes the painted text, so a screen still showing 1 would not
        // match the fresh paint.
        display.handle({trace(0, "periods", "22222"), trace(1, "y", "8")});
        QCOMPARE(host.watchRows(), (QStringList{"0-periods=22222", "0-x=5", "1-y=8"}));
        QTest::qWait(50);
        const QImage onScreen = host.tree.screen()
                                    ->grabWindow(host.tree.winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        // grab renders the widget afresh; equal images mean the screen was repainted with the
        // changed values.
        const QImage painted = host.tree.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen.size(), painted.size());
        QVERIFY(onScreen == painted);
    }

    // Lines stamped by the local clock carry the second they were written in.
    void localStampsFollowTheClock()
    {
        TaskTraceMemory memory(TaskTraceMemory::Kind::Serial);
        memory.reset({{0, true}});
        QElapsedTimer clock;
        clock.start();
        // Running 1.2 seconds crosses at least one change of second, where a stamp taken at the
        // wrong moment would show.
        while (clock.elapsed() < 1200) {
            // The second can turn between the two readings, so a stamp equal to either one passes.
            const QString before = QTime::currentTime().toString("hh:mm:ss");
            const QString line = memory.traceLine(0, "x", "1");
            const QString after = QTime::currentTime().toString("hh:mm:ss");
            // mid(1, 8) skips the opening bracket and takes hh:mm:ss.
            const QString stamp = line.mid(1, 8);
            QVERIFY2(stamp == before || stamp == after, qPrintable(line));
            QTest::qWait(7);
        }
    }

    void timerReportsNameTheNode_data()
    {
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("line");
        // Id 0 is the node of task blink, so its name leads the line; id 7 matches no node and is
        // written as the number.
        QTest::newRow("node") << 0u << "blink:tick=500";
        QTest::newRow("no node") << 7u << "7:tick=500";
    }

    void timerReportsNameTheNode()
    {
        QFETCH(uint, id);
        QFETCH(QString, line);
        TraceHostDouble host;
        // View 1 shows no picture, yet the timer report still reaches the log.
        host.viewKind = 1;
        LiveTaskDisplay display(Mode::Serial, &host);
        display.handle({message(TraceMessage::Kind::Timeout, id, 500)});
        QCOMPARE(host.lines, QStringList{line});
    }

    // The selector's switch: the chosen task's lines, values and picture.
    void replayShowsTheChosenTask()
    {
        TraceHostDouble host;
        LiveTaskDisplay display(Mode::Serial, &host);
        display.memory().setClock([] { return QTime(1, 2, 3); });
        display.resetMemory();
        // All messages are handled while task 1 is shown; what is checked afterwards comes from
        // the replay.
        host.project->currentMachine = host.task(1);
        display.handle({state(1, 0), eventMessage(1, 0), trace(1, "y", "7"), trace(0, "x", "5")});
        host.project->currentMachine = host.task(0);
        // taskInit clears the host once, then replays only task 0's stored line and watch row;
        // task 0 got no state message, so nothing of it is lit.
        display.taskInit(0, true);
        QCOMPARE(host.clears, 1);
        QCOMPARE(host.lines, QStringList{"[01:02:03] x = 5"});
        QCOMPARE(host.watchRows(), QStringList{"0-x=5"});
        QCOMPARE(TraceHostDouble::lit(host.task(0)), QStringList());
        host.project->currentMachine = host.task(1);
        // Back on task 1 the replay restores its lines and relights the state and transition its
        // earlier messages lit.
        display.taskInit(1, true);
        QCOMPARE(host.lines, (QStringList{"Var trace disabled.", "[01:02:03] y = 7"}));
        QCOMPARE(TraceHostDouble::lit(host.task(1)), (QStringList{"waiting", "waiting->counting"}));
    }

    void memoryCoversTheHighestCode()
    {
        TaskTraceMemory memory(TaskTraceMemory::Kind::Debug);
        // Memory is sized by the highest code plus one: codes 1 and 10 give 11 slots.
        memory.reset({{1, true}, {10, true}});
        QCOMPARE(memory.size(), 11);
        memory.traceLine(1, "x", "1");
        memory.traceLine(1, "y", "2");
        memory.traceLine(10, "x", "3");
        // Even in debug kind the memory's watch rows are keyed by task id and name.
        QCOMPARE(memory.watchRows(1), (QList<QPair<QString, QString>>{{"1-x", "1"}, {"1-y", "2"}}));
        // MaxLinesPerTask + 5 more lines overflow the cap: the oldest are dropped, the count stays
        // MaxLinesPerTask and the last line holds the final i, MaxLinesPerTask + 4.
        for (int i = 0; i < TaskTraceMemory::MaxLinesPerTask + 5; ++i) {
            memory.traceLine(1, "x", QString::number(i));
        }
        QCOMPARE(memory.lines(1).size(), TaskTraceMemory::MaxLinesPerTask);
        QVERIFY(
            memory.lines(1).last().endsWith(QString::number(TaskTraceMemory::MaxLinesPerTask + 4)));
    }

    // A target error's box opens after the decoding call, once; reports
    // arriving while it is open go red to the log, even from inside the box.
    void debugErrorBoxOpensOnceAfterTheCall()
    {
        TraceHostDouble host;
        SimulatorData data(nullptr, &host);
        data.resetTaskMemory();
        bool nested = false;
        SpinningMessages messages;
        // While the box is open a second error and a frame that lights on arrive, and the event
        // loop spins as a real box's would.
        messages.onWarning = [&] {
            nested = true;
            data.onDataRx(errorFrame("main.c", "78") + frame(5, QByteArray("\x00\x01", 2)));
            QCoreApplication::processEvents();
        };
        // Right after the call no warning has been shown, but the frame behind the error has
        // already lit off.
        data.onDataRx(errorFrame("main.c", "77") + frame(5, QByteArray("\x00\x00", 2)));
        QVERIFY(messages.warnings.isEmpty());
        QCOMPARE(TraceHostDouble::lit(host.task(0)), QStringList{"off"});
        // The box opens later from the event loop and runs the nested data inside it.
        QTRY_VERIFY(nested);
        // Lets work queued while the box was open finish before the results are read.
        QCoreApplication::processEvents();
        QCOMPARE(messages.warnings, QStringList{"System Error: File \"main.c\" on line 77."});
        QCOMPARE(host.errors, QStringList{"System Error: File \"main.c\" on line 78."});
        QCOMPARE(TraceHostDouble::lit(host.task(0)), QStringList{"on"});
    }
};

QTEST_MAIN(TestLiveTaskDisplay)
#include "tst_livetaskdisplay.moc"
