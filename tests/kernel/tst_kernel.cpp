// The kernel and trace sender templates compiled for the host with three hand-written
// tasks (task 0: states idle/busy, events A B C; task 1: one state, a self transition on
// event 0, no timer service and no start-up; task 2: traces a counter on event 0 and
// restarts its own timer).
#include "hosttask.h"
#include "kernelscript.h"

#include <QtTest>

namespace {
// Turns expected frames written as spaced hex pairs into bytes; QByteArray::fromHex skips the
// spaces, and adjacent string literals of one row join into one byte stream.
QByteArray hex(const QString& text)
{
    return QByteArray::fromHex(text.toLatin1());
}
} // namespace

class TestKernel : public QObject
{
    Q_OBJECT

private slots:
    void edgeCases_data();
    void edgeCases();
    void framesByteForByte_data();
    void framesByteForByte();
    void longDataIsCutToOneFrame_data();
    void longDataIsCutToOneFrame();
    void traceIsCutToItsBuffer_data();
    void traceIsCutToItsBuffer();
    void traceFormatsSeveralArguments();
    void lockHooksGuardTableChanges();
    void nothingIsSentWithoutOutput();
};

void TestKernel::edgeCases_data()
{
    // Each row pairs a script for KernelScript::run with the key=value texts edgeCases checks
    // through mismatches; only the listed keys are compared, and "-" reads as an empty list.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // Posting and the ready list.
    QTest::newRow("same event twice: one entry, one bit") << "post 0 0; post 0 0"
                                                          << "ready=0 active=1 ev0=1 frames=4,4";
    // Ordinary postings append at the tail, so the list keeps the posting order 1, 0, 2 and no
    // entry counts as a priority one (fast=0).
    QTest::newRow("ordinary postings queue in order") << "post 1 0; post 0 0; post 2 0"
                                                      << "ready=1,0,2 fast=0";
    // Task 3 is beyond the three tasks and 255 beyond any id: neither links an entry nor sends a
    // frame.
    QTest::newRow("unknown task is ignored") << "post 3 0; prior 255 1"
                                             << "ready=- active=0 frames=-";
    // Bits exist for events 0 to 31 only, so 32 and 255 change no event word and send nothing.
    QTest::newRow("event number without a bit is ignored") << "post 0 32; prior 0 255"
                                                           << "ready=- ev0=0 frames=-";
    // A priority posting sends a type-7 frame instead of type 4.
    QTest::newRow("priority into an empty list") << "prior 1 0"
                                                 << "ready=1 fast=1 frames=7";
    // The head stays first and the priority entry is linked right behind it, ahead of task 1's
    // ordinary entry.
    QTest::newRow("priority into a list without priority entries goes second")
        << "post 0 0; post 1 0; prior 2 0"
        << "ready=0,2,1 active=3 frames=4,4,7";
    // Task 1, already linked as an ordinary entry, moves behind the earlier priority entry of task
    // 2 rather than before it.
    QTest::newRow("priority postings queue behind earlier ones in order")
        << "post 0 0; post 1 0; prior 2 0; prior 1 0"
        << "ready=0,2,1 active=3";
    QTest::newRow("priority postings keep their order") << "post 0 0; prior 1 0; prior 2 0"
                                                        << "ready=0,1,2 fast=3";
    // Re-posting task 2 with priority moves it from the tail to behind the head, so active stays
    // 3.
    QTest::newRow("priority posting moves an ordinary entry")
        << "post 0 0; post 1 0; post 2 0; prior 2 0"
        << "ready=0,2,1 active=3";
    // Task 0 already heads the list, so the priority posting keeps the order 0, 1 and only adds
    // bit 1 to its events: 1 | 2 = 3.
    QTest::newRow("priority posting of the ordinary head keeps it first")
        << "post 0 0; post 1 0; prior 0 1"
        << "ready=0,1 active=2 ev0=3";
    // A task already linked with priority only gains the new bit: events 0 and 2 give 1 | 4 = 5.
    QTest::newRow("priority posting repeated") << "post 0 0; prior 1 0; prior 1 2"
                                               << "ready=0,1 active=2 ev1=5";
    // An ordinary posting does not move a task already linked with priority.
    QTest::newRow("ordinary posting of a priority entry") << "post 0 0; prior 1 0; post 1 0"
                                                          << "ready=0,1 active=2";
    // The runs go 0, 2, 1: task 0 changes state (frame 5), task 2 traces (frame 6) and task 1's
    // self transition adds no frame; the fourth run finds the list empty and returns 0.
    QTest::newRow("priority entries run before ordinary ones")
        << "post 0 0; post 1 0; prior 2 0; run; run; run; run"
        << "ret=1,1,1,0 calls=0:idle-A,1:only-X frames=4,4,7,5,6 ready=- fast=0";

    // One transition per run.
    QTest::newRow("run on an empty list") << "run"
                                          << "ret=0 ready=-";
    // Events 0 and 1 are both pending; the run takes event 0 and leaves task 0 with no bit set and
    // off the list, so event 1 is not kept for later.
    QTest::newRow("lower pending event with a function clears both")
        << "post 0 0; post 0 1; run"
        << "ret=1 calls=0:idle-A ev0=0 state0=1 ready=-";
    // Event 1 has no function in state idle, so the run passes on to event 2 and clears both bits.
    QTest::newRow("event without a function does not block the next bit")
        << "post 0 1; post 0 2; run"
        << "ret=1 calls=0:idle-C ev0=0 state0=0";
    // With event 1 alone the run returns 1 and unlinks the task, yet bit 1 (value 2) stays set.
    QTest::newRow("event without a function stays pending") << "post 0 1; run"
                                                            << "ret=1 calls=- ev0=2 ready=-";
    // Event 0 is taken although event 2 was posted first.
    QTest::newRow("bits are tried from bit 0 up") << "post 0 2; post 0 0; run"
                                                  << "calls=0:idle-A state0=1";
    // After idle-A the task is in state 1, so event 1 finds the busy table's B, which leads back
    // to state 0.
    QTest::newRow("transition changes the state table used next")
        << "post 0 0; run; post 0 1; run"
        << "calls=0:idle-A,0:busy-B state0=0 ev0=0";
    // Task 0 has two states, so state 3 finds no table: event 0 stays set and nothing is called.
    QTest::newRow("state beyond the task's states has no transitions") << "state 0 3; post 0 0; run"
                                                                       << "ret=1 calls=- ev0=1";
    QTest::newRow("state without transitions") << "state 1 3; post 1 0; run"
                                               << "ret=1 calls=- ev1=1";
    // The count of a 256-state task does not fit a byte; its last state
    // still has its transitions.
    QTest::newRow("last of 256 states") << "state 1 255; post 1 0; run"
                                        << "calls=1:only-X state1=255";

    // States.
    QTest::newRow("state change is recorded and reported") << "state 1 7"
                                                           << "state1=7 frames=5";
    // Task 9 does not exist: no frame is sent and reading its state gives 0.
    QTest::newRow("state of an unknown task is ignored") << "state 9 1"
                                                         << "frames=- state9=0";
    // Task 1 has no start-up, so only two state frames come, both reporting state 0.
    QTest::newRow("start-up in id order, tasks without one skipped")
        << "init"
        << "calls=0:init,2:init frames=5,5 state0=0 state2=0";

    // Timers.
    QTest::newRow("no timer: minimal time 0") << ""
                                              << "min=0 clock=0";
    // A zero tick neither advances the clock nor counts the timer down.
    QTest::newRow("sysSetTick(0) changes nothing") << "timer 0 5; tick 0"
                                                   << "tick0=5 tsr0=0 clock=0 min=5";
    QTest::newRow("5-tick timer expires on 5") << "timer 0 5; tick 5"
                                               << "tick0=0 tsr0=1 clock=5";
    // A tick larger than the remaining count still expires the timer; the count stops at 0 while
    // the clock takes the full 7.
    QTest::newRow("5-tick timer expires on 7") << "timer 0 5; tick 7"
                                               << "tick0=0 tsr0=1 clock=7";
    // The clock adds every tick (7 + 5 + 7 = 19), but the stopped timer's service is not called
    // again.
    QTest::newRow("expired timer's service runs once") << "timer 0 5; tick 7; tick 5; tick 7"
                                                       << "tsr0=1 clock=19 min=0";
    // 5 - 3 leaves 2, which is also the minimal time.
    QTest::newRow("timer counts down") << "timer 0 5; tick 3"
                                       << "tick0=2 min=2 tsr0=0";
    QTest::newRow("minimal time is the smallest running timer") << "timer 0 9; timer 2 4"
                                                                << "min=4";
    QTest::newRow("timer stopped with 0") << "timer 0 5; timer 0 0; tick 9"
                                          << "tsr0=0 min=0";
    // Task 1's timer reaches 0 without a service call, and min is 0 because no timer runs any
    // more.
    QTest::newRow("task without a timer service") << "timer 1 2; tick 2"
                                                  << "tick1=0 min=0";
    // The service of task 2 restarts its timer at 3, so after one more tick 2 remain.
    QTest::newRow("service restarts its own timer") << "timer 2 3; tick 3; tick 1"
                                                    << "tick2=2 tsr2=1 calls=2:timer";
    QTest::newRow("timer of an unknown task is ignored") << "timer 5 3"
                                                         << "min=0 tick5=0";

    // The exposed ready-list operations and event test.
    QTest::newRow("test operations link each task once")
        << "testready 1; testready 1; testprior 2; testprior 2"
        << "ready=1,2 ev1=0 ev2=0";
    // 255 means no pending event has a function; event 1 alone is skipped, and with event 2 added
    // the answer is 2.
    QTest::newRow("event test finds the first handled event")
        << "check 0; post 0 1; check 0; post 0 2; check 0"
        << "check=255,255,2";
}

void TestKernel::edgeCases()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);

    KernelScript kernel;
    // A command the parser does not know fails with its reason; otherwise every listed key must
    // match, and all differences are reported at once.
    QVERIFY2(kernel.run(script), qPrintable(kernel.error()));
    const QString wrong = kernel.mismatches(expected);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

// Each row checks one frame byte for byte; the row name starts with its TYPE value.
void TestKernel::framesByteForByte_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // 55 AA 7E, LEN (data + 1), TYPE, data, SUM (LEN + TYPE + data), XOR (LEN + TYPE, then
    // XOR with each data byte), 0D.
    QTest::newRow("4 posting") << "post 1 2"
                               << "55 AA 7E 03 04 01 02 0A 04 0D";
    // Only TYPE differs from a posting: SUM 03+07+02+05 = 11, and XOR starts at 0A: 0A^02^05 = 0D.
    QTest::newRow("7 priority posting") << "prior 2 5"
                                        << "55 AA 7E 03 07 02 05 11 0D 0D";
    QTest::newRow("5 state change") << "state 1 200"
                                    << "55 AA 7E 03 05 01 C8 D1 C1 0D";
    // 03+05+01+FF = 108 keeps only 08; the XOR starts from that 08: 08^01^FF = F6.
    QTest::newRow("5 sum wraps") << "state 1 255"
                                 << "55 AA 7E 03 05 01 FF 08 F6 0D";
    // Trace data is the task id, the name length 3, the name, then the text with no terminator.
    QTest::newRow("6 trace") << "trace 2 cnt 42"
                             << "55 AA 7E 08 06 02 03 63 6E 74 34 32 BE 70 0D";
    QTest::newRow("6 trace through xprintf")
        << "post 2 0; run"
        << "55 AA 7E 03 04 02 00 09 05 0D"
           "55 AA 7E 0B 06 02 07 63 6F 75 6E 74 65 72 31 4B 51 0D";
    // clear empties the captured bytes, so only the dump remains: one state byte per task.
    QTest::newRow("0 state dump") << "state 0 1; state 1 2; state 2 3; clear; dumpstate"
                                  << "55 AA 7E 04 00 01 02 03 0A 04 0D";
    // Four bytes per task, low byte first: task 0 holds bit 1 (02), task 2 bit 0 (01).
    QTest::newRow("1 event dump") << "post 0 1; post 2 0; clear; dumpevent"
                                  << "55 AA 7E 0D 01 02 00 00 00 00 00 00 00 01 00 00 00 11 0D 0D";
    // 258 goes out as 02 01 00 00 and 65536 as 00 00 01 00; task 1's timer is 0.
    QTest::newRow("3 timer dump") << "timer 0 258; timer 2 65536; dumptimer"
                                  << "55 AA 7E 0D 03 02 01 00 00 00 00 00 00 00 00 01 00 14 12 0D";
    // Empty data: LEN is 1, and SUM and XOR both equal LEN + TYPE = 0A.
    QTest::newRow("no data") << "info 9 0"
                             << "55 AA 7E 01 09 0A 0A 0D";
}

void TestKernel::framesByteForByte()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);

    KernelScript kernel;
    QVERIFY2(kernel.run(script), qPrintable(kernel.error()));
    // Both sides go through toHex(' ').toUpper(), so a failure prints the two frames as comparable
    // hex.
    QCOMPARE(KernelScript::output().toHex(' ').toUpper(), hex(expected).toHex(' ').toUpper());
}

void TestKernel::longDataIsCutToOneFrame_data()
{
    QTest::addColumn<int>("dataLength");
    QTest::addColumn<int>("sentLength");

    QTest::newRow("2 bytes: 10-byte frame") << 2 << 2;
    QTest::newRow("254 bytes fit") << 254 << 254;
    // 255 bytes would make the one-byte LEN 256, so the data is cut to 254 rather than sent in a
    // second frame.
    QTest::newRow("255 bytes would need LEN 256") << 255 << 254;
    QTest::newRow("256 bytes") << 256 << 254;
    QTest::newRow("1000 bytes") << 1000 << 254;
}

void TestKernel::longDataIsCutToOneFrame()
{
    QFETCH(int, dataLength);
    QFETCH(int, sentLength);

    KernelScript kernel;
    // info sends bytes 0, 1, 2, ... of the given length with TYPE 11, so each data byte equals its
    // index.
    QVERIFY(kernel.run(QStringLiteral("info 11 %1").arg(dataLength)));
    const QByteArray out = KernelScript::output();
    // Eight bytes surround the data: three sync bytes, LEN, TYPE, SUM, XOR and 0D.
    QCOMPARE(out.size(), sentLength + 8);
    QCOMPARE(quint8(out.at(3)), quint8(sentLength + 1));
    // SUM and XOR both start at LEN + TYPE; for 2 bytes: 3 + 11 = 14, then SUM 14+0+1 = 15 and XOR
    // 14^0^1 = 15.
    quint8 sum = quint8(sentLength + 1 + 11);
    quint8 x = sum;
    for (int i = 0; i < sentLength; ++i) {
        QCOMPARE(quint8(out.at(5 + i)), quint8(i));
        sum = quint8(sum + quint8(i));
        x = quint8(x ^ quint8(i));
    }
    QCOMPARE(quint8(out.at(5 + sentLength)), sum);
    QCOMPARE(quint8(out.at(6 + sentLength)), x);
    QCOMPARE(quint8(out.at(7 + sentLength)), quint8(0x0D));
}

void TestKernel::traceIsCutToItsBuffer_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("sentName");
    QTest::addColumn<QByteArray>("sentText");

    // Name and text share 61 bytes after the id and length bytes: 10 + 51 and 61 + 0 just fit.
    const QByteArray n10(10, 'n');
    const QByteArray n61(61, 'n');
    QTest::newRow("fits") << QByteArray("cnt") << QByteArray("42") << QByteArray("cnt")
                          << QByteArray("42");
    QTest::newRow("everything just fits")
        << n10 << QByteArray(51, 't') << n10 << QByteArray(51, 't');
    QTest::newRow("long text is cut") << n10 << QByteArray(100, 't') << n10 << QByteArray(51, 't');
    QTest::newRow("61-byte name leaves no text") << n61 << QByteArray("42") << n61 << QByteArray();
    // A name longer than the room is cut to 61 bytes and leaves nothing for the text.
    QTest::newRow("long name is cut")
        << QByteArray(100, 'n') << QByteArray("42") << n61 << QByteArray();
    // Without a name the text gets all 61 bytes.
    QTest::newRow("empty name") << QByteArray() << QByteArray(70, 't') << QByteArray()
                                << QByteArray(61, 't');
}

void TestKernel::traceIsCutToItsBuffer()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, sentName);
    QFETCH(QByteArray, sentText);

    KernelScript kernel;
    sysTrace(7, name.constData(), "%s", text.constData());
    const QByteArray out = KernelScript::output();
    // Data is the id, the name length, the name and the text, so LEN sits at 3, TYPE 6 at 4, id at
    // 5, the name length at 6 and the name from 7.
    const int dataLength = 2 + int(sentName.size() + sentText.size());
    QCOMPARE(out.size(), dataLength + 8);
    QCOMPARE(quint8(out.at(3)), quint8(dataLength + 1));
    QCOMPARE(quint8(out.at(4)), quint8(6));
    QCOMPARE(quint8(out.at(5)), quint8(7));
    QCOMPARE(quint8(out.at(6)), quint8(sentName.size()));
    QCOMPARE(out.mid(7, sentName.size()), sentName);
    QCOMPARE(out.mid(7 + sentName.size(), sentText.size()), sentText);
    QCOMPARE(quint8(out.back()), quint8(0x0D));
}

void TestKernel::traceFormatsSeveralArguments()
{
    KernelScript kernel;
    // %05.1f pads 3.5 to five characters with zeros, giving 003.5.
    sysTrace(1, "pos", "%s=%d/%c %05.1f", "x", -12, 'k', 3.5);
    const QByteArray out = KernelScript::output();
    // Name and text start at offset 7 and end before SUM, XOR and 0D, hence size - 10.
    QCOMPARE(out.mid(7, out.size() - 10), QByteArray("posx=-12/k 003.5"));
}

void TestKernel::lockHooksGuardTableChanges()
{
    KernelScript kernel;
    // From here hostLockCalls counts lock calls and lockDepthAtSend reports the lock depth at each
    // send.
    hostSetLockHooks(1);

    // The bit and the posting's frame are set and sent under one lock.
    QVERIFY(kernel.run(QStringLiteral("post 0 0")));
    QCOMPARE(hostLockCalls(), 1);
    QCOMPARE(KernelScript::lockDepthAtSend(), QList<int>{1});

    // Clearing the events before the transition, and the state change it reports outside.
    QVERIFY(kernel.run(QStringLiteral("clear; run")));
    // Counts are cumulative: the run adds one lock, and its state-change frame goes out at depth
    // 0.
    QCOMPARE(hostLockCalls(), 2);
    QCOMPARE(KernelScript::lockDepthAtSend(), QList<int>{0});

    // The clock and a running timer's count-down and expiry.
    QVERIFY(kernel.run(QStringLiteral("timer 0 5; tick 2; tick 3")));
    // Five more locks for starting the timer and the two ticks; the depth is back to 0 and the
    // service ran once.
    QCOMPARE(hostLockCalls(), 2 + 1 + 2 + 2);
    QCOMPARE(hostLockDepth(), 0);
    QCOMPARE(hostTimerCalls(0), 1);
}

void TestKernel::nothingIsSentWithoutOutput()
{
    KernelScript kernel;
    // Null removes the output path: posting, state changes, traces, dumps and the run still work,
    // only nothing is sent.
    sysRegisterInfoPath(nullptr);
    QVERIFY(kernel.run(QStringLiteral("post 0 0; state 1 1; trace 2 x 1; dumpevent; run")));
    QVERIFY(KernelScript::output().isEmpty());
    // The run still took task 0 from idle to busy, state 1.
    QCOMPARE(taskGetState(0), uint8_t(1));
}

QTEST_GUILESS_MAIN(TestKernel)
#include "tst_kernel.moc"
