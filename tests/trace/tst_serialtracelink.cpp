/*
 * Tests SerialTraceLink against pseudo-terminals that stand for boards. Frames written to a pty
 * master must come back as TraceMessages through the link's messages signal, and log and logError
 * lines are collected by Received. Board bundles a pty, a link set to the pty's slave path, and a
 * collector, and names that path in the port list variable, which init clears before each test.
 * HeldClock takes over the link's read scheduling so a test decides when queued reads run. GuiPace
 * measures how long the event loop stalls while noise is decoded.
 */
#include "guipace.h"
#include "testpty.h"
#include "trace/serialportlist.h"
#include "trace/serialtracelink.h"
#include "trace/traceframe.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <utility>
#include <vector>

namespace {
// Builds a frame with TraceFrame::encode and type 5, carrying the task byte then the state byte.
// The link decodes it as a State message with id = task and value = state, so stateFrame(1, 2)
// yields id 1 and value 2.
QByteArray stateFrame(int task, int state)
{
    QByteArray data;
    data.append(char(task)).append(char(state));
    return TraceFrame::encode(5, data);
}

// Every message the link hands over, flattened.
struct Received
{
    // Batches are appended in the order they are emitted, so messages.at(i) is the i-th message
    // across all batches. The link is the context object, so these connections end when the link
    // is destroyed.
    explicit Received(SerialTraceLink& link)
    {
        QObject::connect(&link, &SerialTraceLink::messages, &link,
                         [this](const QList<TraceMessage>& batch) { messages += batch; });
        QObject::connect(&link, &SerialTraceLink::log, &link,
                         [this](const QString& text) { lines << text; });
        QObject::connect(&link, &SerialTraceLink::logError, &link,
                         [this](const QString& text) { errors << text; });
    }
    QList<TraceMessage> messages;
    QStringList lines;
    QStringList errors;
};

// A read clock that keeps the link's reads until the test ticks it.
struct HeldClock
{
    explicit HeldClock(SerialTraceLink& link)
    {
        // Each read the link wants scheduled is counted in asked and stored instead of run; no
        // bytes are read until the test calls tick.
        link.setReadClock([this](std::function<void()> read) {
            ++asked;
            reads.push_back(std::move(read));
        });
    }
    void tick()
    {
        // std::exchange empties the queue before any read runs. A read that a tick's read asks for
        // lands in the new vector and waits for the next tick rather than running in this loop.
        for (const auto& read : std::exchange(reads, {})) {
            read();
        }
    }
    int asked = 0;
    std::vector<std::function<void()>> reads;
};

// A board on a pty with the link set to its port, named for the port list.
struct Board
{
    // Members are built in declaration order, so the pty and its path exist and the link is built
    // before Received connects to it. The collector therefore sees every line from the first open
    // on.
    Board() : received(link)
    {
        // The path must be named in the port list before the link is pointed at it.
        TestPty::name({pty.path()});
        link.setPort(pty.path(), 115200);
    }
    TestPty pty;
    SerialTraceLink link{linkedTraceLinks()};
    Received received;
};
} // namespace

// The serial link on a pseudo-terminal standing for the board.
class TestSerialTraceLink : public QObject
{
    Q_OBJECT

private slots:
    // Without this, ports named by an earlier test would still be visible to SerialPortList.
    void init() { qunsetenv("CORVANE_SERIAL_PORTS"); }

    void portListNamesExistingPathsOnly()
    {
        TestPty pty;
        QVERIFY(pty.ok());
        // Both paths are named, but contains() reports only the one that exists. After unplug the
        // pty's slave node goes away, and QTRY waits for the list to notice.
        TestPty::name({pty.path(), QStringLiteral("/dev/nonexistent-corvane")});
        QVERIFY(SerialPortList::contains(pty.path()));
        QVERIFY(!SerialPortList::contains(QStringLiteral("/dev/nonexistent-corvane")));
        pty.unplug();
        QTRY_VERIFY(!SerialPortList::contains(pty.path()));
    }

    void refusedOpens_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("error");
        // An empty port and a path that does not exist both fail to open, each with exactly one
        // error and no log line.
        QTest::newRow("no port") << QString() << "Unable to open, select a device first.";
        QTest::newRow("not present") << "/dev/pts/corvane-none"
                                     << "Open failed: Unknown error";
    }

    void refusedOpens()
    {
        QFETCH(QString, port);
        QFETCH(QString, error);
        SerialTraceLink link(linkedTraceLinks());
        Received received(link);
        link.setPort(port, 115200);
        QVERIFY(!link.openSerial());
        QVERIFY(!link.isOpen());
        QCOMPARE(received.errors, QStringList{error});
        QVERIFY(received.lines.isEmpty());
    }

    void frameSplitAtEveryPosition()
    {
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        QVERIFY(link.openSerial());
        QCOMPARE(received.lines, QStringList{"Serial port opened."});
        const QByteArray frame = stateFrame(1, 2);
        // For every cut from 1 to size - 1, the first part alone must give no message within 20
        // ms, and the rest must complete exactly one message.
        for (int split = 1; split < frame.size(); ++split) {
            received.messages.clear();
            QVERIFY(pty.write(frame.left(split)));
            QTest::qWait(20);
            QVERIFY(received.messages.isEmpty());
            QVERIFY(pty.write(frame.mid(split)));
            QTRY_COMPARE(received.messages.size(), 1);
            QCOMPARE(received.messages.first().kind, TraceMessage::Kind::State);
            QCOMPARE(received.messages.first().id, 1u);
            QCOMPARE(received.messages.first().value, 2u);
        }
    }

    // A handler spins the event loop (a box) while the board sends its next
    // frame and then falls quiet: that frame is still decoded, in order.
    void framesArrivingUnderASpinningHandlerAreRead()
    {
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        bool spun = false;
        // On the first batch the handler writes the next frame and spins the event loop for 100
        // ms. The board sends nothing afterwards, so the second frame only arrives if the link
        // reads again once the handler returns.
        connect(&link, &SerialTraceLink::messages, this, [&](const QList<TraceMessage>&) {
            if (!spun) {
                spun = true;
                QVERIFY(pty.write(stateFrame(0, 2)));
                QTest::qWait(100);
            }
        });
        QVERIFY(link.openSerial());
        QVERIFY(pty.write(stateFrame(0, 1)));
        QTRY_COMPARE(received.messages.size(), 2);
        QCOMPARE(received.messages.at(0).value, 1u);
        QCOMPARE(received.messages.at(1).value, 2u);
    }

    // Megabytes of noise are counted, not logged, and the GUI keeps its pace.
    void garbageIsCountedAndTheGuiKeepsTime()
    {
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        QVERIFY(link.openSerial());

        // The 4 MiB of noise uses only byte values 0 to 0x54. droppedBytes must equal exactly this
        // size, so the frame that follows is neither dropped nor counted.
        QByteArray garbage(4 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator random(30);
        for (char& byte : garbage) {
            // No preamble start, so no frame can hide in the noise.
            byte = char(random.bounded(0x55));
        }
        GuiPace gui;
        gui.start();
        // The long timeout matters because the pty buffer fills. TestPty::write runs the event
        // loop while it waits, which lets the link drain the port during the write.
        QVERIFY(pty.write(garbage + stateFrame(0, 1), 60000));
        QTRY_COMPARE_WITH_TIMEOUT(received.messages.size(), 1, 10000);
        gui.stop();
        QCOMPARE(received.messages.first().value, 1u);
        QCOMPARE(link.counters().frames, 1u);
        QCOMPARE(link.counters().droppedBytes, quint64(garbage.size()));
        QVERIFY(received.errors.isEmpty());
        QCOMPARE(received.lines, QStringList{"Serial port opened."});
        QVERIFY2(gui.worstGapMs() < 500, qPrintable(QString::number(gui.worstGapMs())));
    }

    // Bytes wait for the clock's tick and are all read then, once each, in
    // order; while a read waits or the ticks keep finding bytes the port does
    // not ask again, and a quiet port asks for no tick at all.
    void readsAtTheClocksTicks()
    {
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        HeldClock clock(link);
        QVERIFY(link.openSerial());
        // An open port with no bytes asks for no tick.
        QCOMPARE(clock.asked, 0);
        const QByteArray second = stateFrame(0, 2);
        // The first frame plus 3 bytes of the second cause a single read request. The rest of the
        // second frame does not add another request while that read waits.
        QVERIFY(pty.write(stateFrame(0, 1) + second.left(3)));
        QTRY_COMPARE(clock.asked, 1);
        QVERIFY(pty.write(second.mid(3)));
        QTest::qWait(20);
        QCOMPARE(clock.asked, 1);
        QVERIFY(received.messages.isEmpty());

        // One tick reads everything pending: both frames, in order. Because bytes were found, the
        // link asks again, so asked goes from 1 to 2.
        clock.tick();
        QCOMPARE(received.messages.size(), 2);
        QCOMPARE(received.messages.at(0).value, 1u);
        QCOMPARE(received.messages.at(1).value, 2u);
        // Bytes came: the next tick reads again.
        QCOMPARE(clock.asked, 2);
        QVERIFY(pty.write(stateFrame(0, 3)));
        QTest::qWait(20);
        QCOMPARE(clock.asked, 2);
        clock.tick();
        QCOMPARE(received.messages.size(), 3);
        QCOMPARE(received.messages.at(2).value, 3u);

        // A tick that finds nothing leaves the waiting to the port.
        clock.tick();
        QTest::qWait(50);
        QCOMPARE(clock.asked, 3);
        QVERIFY(clock.reads.empty());
        QVERIFY(pty.write(stateFrame(0, 4)));
        QTRY_COMPARE(clock.asked, 4);
        clock.tick();
        QCOMPARE(received.messages.size(), 4);
        QCOMPARE(received.messages.at(3).value, 4u);
        QCOMPARE(link.counters().frames, 4u);

        // A read asked for before the link closed finds nothing to do.
        clock.tick();
        QVERIFY(pty.write(stateFrame(0, 5)));
        QTRY_COMPARE(clock.asked, 6);
        link.closeSerial();
        clock.tick();
        QCOMPARE(received.messages.size(), 4);
    }

    void unpluggedBoardExitsOnce_data()
    {
        QTest::addColumn<bool>("clocked");
        QTest::newRow("read as bytes come") << false;
        QTest::newRow("read at a clock's ticks") << true;
    }

    void unpluggedBoardExitsOnce()
    {
        QFETCH(bool, clocked);
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        if (clocked) {
            // In the clocked case each read is deferred 40 ms by a single-shot timer. Using the
            // link as context drops the timer if the link is destroyed first.
            link.setReadClock([&link](std::function<void()> read) {
                QTimer::singleShot(40, &link, std::move(read));
            });
        }
        QSignalSpy exits(&link, &SerialTraceLink::comExit);
        QVERIFY(link.openSerial());
        QVERIFY(pty.write(stateFrame(0, 1)));
        QTRY_COMPARE(received.messages.size(), 1);
        // Closing the master is the unplug. comExit must fire once, and the 1500 ms wait catches
        // any late second exit, whether from a deferred read or from the port. The log then shows
        // "exit", not "closed".
        pty.unplug();
        QTRY_COMPARE(exits.count(), 1);
        QVERIFY(!link.isOpen());
        QTest::qWait(1500);
        QCOMPARE(exits.count(), 1);
        QCOMPARE(received.lines, (QStringList{"Serial port opened.", "Serial port exit."}));
    }

    // The port's name goes (as udev removes a board's node) while nothing
    // fails on the open port: the presence check alone ends the session, once.
    void portWhoseNameGoesExitsOnce()
    {
        TestPty pty;
        QVERIFY(pty.ok());
        // A symlink in a temporary directory stands for the board's device node, and the link
        // opens the port by that name.
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("ttyBOARD"));
        QVERIFY(QFile::link(pty.path(), name));
        TestPty::name({name});
        SerialTraceLink link(linkedTraceLinks());
        Received received(link);
        QSignalSpy exits(&link, &SerialTraceLink::comExit);
        link.setPort(name, 115200);
        QVERIFY(link.openSerial());
        // For 1200 ms with the name present there must be no exit. Removing the name must then end
        // the session within 3 s, and only once.
        QTest::qWait(1200);
        QCOMPARE(exits.count(), 0);
        QVERIFY(QFile::remove(name));
        QTRY_COMPARE_WITH_TIMEOUT(exits.count(), 1, 3000);
        QVERIFY(!link.isOpen());
        QTest::qWait(1200);
        QCOMPARE(exits.count(), 1);
        QCOMPARE(received.lines, (QStringList{"Serial port opened.", "Serial port exit."}));
    }

    void stoppedLinkReopensAtOnce()
    {
        Board board;
        QVERIFY(board.pty.ok());
        auto& [pty, link, received] = board;
        QVERIFY(link.openSerial());
        // Closing the link leaves it ready to reopen straight away: the second open succeeds,
        // frames arrive, and the log shows closed between the two opens.
        link.closeSerial();
        QVERIFY(!link.isOpen());
        QVERIFY(link.openSerial());
        QVERIFY(pty.write(stateFrame(0, 1)));
        QTRY_COMPARE(received.messages.size(), 1);
        QCOMPARE(received.lines, (QStringList{"Serial port opened.", "Serial port closed.",
                                              "Serial port opened."}));
    }

    void onePortHasOneLink()
    {
        TestPty pty;
        QVERIFY(pty.ok());
        TestPty::name({pty.path()});
        // Both links are set to the same pty path. The first open succeeds and the second is
        // refused with a single "Open failed: " error.
        SerialTraceLink first(linkedTraceLinks());
        SerialTraceLink second(linkedTraceLinks());
        Received refused(second);
        first.setPort(pty.path(), 115200);
        second.setPort(pty.path(), 115200);
        QVERIFY(first.openSerial());
        QVERIFY(!second.openSerial());
        QCOMPARE(refused.errors.size(), 1);
        QVERIFY2(refused.errors.first().startsWith("Open failed: "),
                 qPrintable(refused.errors.first()));
    }

    void twoLinksSeeOnlyTheirOwnBoard()
    {
        TestPty ptyA;
        TestPty ptyB;
        QVERIFY(ptyA.ok() && ptyB.ok());
        TestPty::name({ptyA.path(), ptyB.path()});
        SerialTraceLink linkA(linkedTraceLinks());
        SerialTraceLink linkB(linkedTraceLinks());
        Received a(linkA);
        Received b(linkB);
        linkA.setPort(ptyA.path(), 115200);
        linkB.setPort(ptyB.path(), 115200);
        QVERIFY(linkA.openSerial());
        QVERIFY(linkB.openSerial());
        QVERIFY(ptyA.write(stateFrame(0, 1)));
        // B's frames carry task 1 and A's carry task 0, so the ids show that each link received
        // only its own pty's bytes.
        QVERIFY(ptyB.write(stateFrame(1, 0) + stateFrame(1, 1)));
        QTRY_COMPARE(b.messages.size(), 2);
        QTRY_COMPARE(a.messages.size(), 1);
        QCOMPARE(a.messages.first().id, 0u);
        QCOMPARE(b.messages.first().id, 1u);
    }
};

QTEST_GUILESS_MAIN(TestSerialTraceLink)
#include "tst_serialtracelink.moc"
