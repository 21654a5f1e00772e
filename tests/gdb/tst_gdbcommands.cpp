// The commands a session sends and the queue that numbers, writes and ages them.
#include "gdb/gdbcommandqueue.h"
#include "gdb/gdbcommands.h"
#include "gdb/tokencounter.h"

#include <QtTest>

// Lets MiCommand be a column in the data table.
Q_DECLARE_METATYPE(MiCommand)

namespace {

// A queue whose written lines are kept.
struct RecordingQueue
{
    // counter is declared before queue, so it is constructed first and the queue receives a
    // counter that already exists.
    TokenCounter counter;
    GdbCommandQueue queue{counter};
    QByteArrayList lines;

    RecordingQueue()
    {
        // The writer captures this, so a RecordingQueue must stay where it was made; a copy would
        // still append to the original's lines.
        queue.setWriter([this](const QByteArray& line) { lines << line; });
    }
};

// Builds a raw command with only its text and tick budget set. With the default budget, it ages
// like the commands that GdbCommands builds.
MiCommand plain(const char* text, int ticks = GdbCommands::TickBudget)
{
    MiCommand command;
    command.command = text;
    command.ticksLeft = ticks;
    return command;
}

} // namespace

class TestGdbCommands : public QObject
{
    Q_OBJECT

private slots:
    void commandRows_data();
    void commandRows();
    void breakpointPathsThatCannotBeQuotedAreRefused();
    void watchExpressionsLoseControlCharacters();
    void flushWritesFiveInTokenOrder();
    void waitingCommandBlocksUntilAnswered();
    void writtenCommandExpiresOnTheFifthTick();
    void rawCommandsAndQueuedOnesNeverAge();
    void clearStartsAfresh();
    void windowsShareOneAscendingCounter();
};

void TestGdbCommands::commandRows_data()
{
    QTest::addColumn<MiCommand>("command");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<bool>("waits");
    QTest::addColumn<QVariant>("cookie");
    QTest::addColumn<QString>("note");

    // An invalid QVariant is expected for every command that carries no cookie.
    const QVariant none;
    // A raw command is expected to get reply kind 0 and 0 ticks, so it never ages; the ageing
    // tests below rely on this.
    QTest::newRow("command") << GdbCommands::command("-gdb-set pagination off")
                             << QByteArray("-gdb-set pagination off") << 0 << 0 << false << none
                             << QString();
    QTest::newRow("exit") << GdbCommands::exit() << QByteArray("-gdb-exit") << 0 << 5 << false
                          << none << QString();
    QTest::newRow("reset") << GdbCommands::reset() << QByteArray("monitor reset") << 1 << 5 << false
                           << none << QString();
    QTest::newRow("pause") << GdbCommands::pause() << QByteArray("-exec-interrupt") << 1 << 5
                           << false << none << QString();
    // The two blanks before --all are part of the expected text.
    QTest::newRow("pause all") << GdbCommands::pauseAll() << QByteArray("-exec-interrupt  --all")
                               << 1 << 5 << false << none << QString();
    QTest::newRow("next") << GdbCommands::stepNext() << QByteArray("-exec-next") << 1 << 5 << false
                          << none << QString();
    QTest::newRow("step") << GdbCommands::stepInto() << QByteArray("-exec-step") << 1 << 5 << false
                          << none << QString();
    QTest::newRow("next instruction")
        << GdbCommands::nextInstruction() << QByteArray("-exec-next-instruction") << 1 << 5 << false
        << none << QString();
    QTest::newRow("finish") << GdbCommands::stepOut() << QByteArray("-exec-finish") << 1 << 5
                            << false << none << QString();
    QTest::newRow("load") << GdbCommands::load() << QByteArray("-target-download") << 1 << 5
                          << false << none << QString();
    // Connect is the only row that waits for its reply, and the queue holds back later commands
    // until that reply is taken.
    QTest::newRow("connect") << GdbCommands::connect("localhost:2331")
                             << QByteArray("-target-select remote localhost:2331") << 5 << 5 << true
                             << none << QString();
    QTest::newRow("pc") << GdbCommands::getPC() << QByteArray("-data-evaluate-expression $pc") << 6
                        << 5 << false << none << QString();
    QTest::newRow("disassembly") << GdbCommands::disassembly()
                                 << QByteArray("-data-disassemble -s \"$pc-16\" -e \"$pc+16\" -- 4")
                                 << 7 << 5 << false << none << QString();
    QTest::newRow("resume") << GdbCommands::resume() << QByteArray("-exec-continue") << 10 << 5
                            << false << none << QString();
    QTest::newRow("register names")
        << GdbCommands::registerNames() << QByteArray("-data-list-register-names") << 11 << 5
        << false << none << QString();
    QTest::newRow("register values")
        << GdbCommands::registerValues() << QByteArray("-data-list-register-values x") << 12 << 5
        << false << none << QString();
    QTest::newRow("register update")
        << GdbCommands::registerUpdate() << QByteArray("-data-list-changed-registers") << 13 << 5
        << false << none << QString();
    QTest::newRow("locals") << GdbCommands::locals()
                            << QByteArray("-stack-list-locals --all-values") << 14 << 5 << false
                            << none << QString();
    QTest::newRow("breakpoint") << GdbCommands::addBreakPoint("C:\\p\\main.c", 12)
                                << QByteArray("-break-insert \"\\\"C:\\\\p\\\\main.c\\\":12\"")
                                << 15 << 5 << false << none << QString();
    // A non-ASCII name passes through as its UTF-8 bytes, here the two bytes of ä, without
    // escaping.
    QTest::newRow("breakpoint utf-8")
        << GdbCommands::addBreakPoint(QString::fromUtf8("/p/\xc3\xa4/main.c"), 3)
        << QByteArray("-break-insert \"\\\"/p/\xc3\xa4/main.c\\\":3\"") << 15 << 5 << false << none
        << QString();
    // The breakpoint number goes into the cookie as an int QVariant, while the watchpoint removal
    // below carries no cookie.
    QTest::newRow("remove breakpoint")
        << GdbCommands::removeBreakPoint(4) << QByteArray("-break-delete 4") << 16 << 5 << false
        << QVariant(4) << QString();
    // Read and access points keep the expression in text and carry no cookie, while watch creation
    // and update keep it in the cookie.
    QTest::newRow("read point") << GdbCommands::readPoint("halTick")
                                << QByteArray("-break-watch -r halTick") << 17 << 5 << false << none
                                << QStringLiteral("halTick");
    QTest::newRow("access point") << GdbCommands::accessPoint("halTick")
                                  << QByteArray("-break-watch -a halTick") << 18 << 5 << false
                                  << none << QStringLiteral("halTick");
    QTest::newRow("watch") << GdbCommands::addWatchValue("halTick")
                           << QByteArray("-var-create - * halTick") << 19 << 5 << false
                           << QVariant(QStringLiteral("halTick")) << QString();
    QTest::newRow("remove watchpoint")
        << GdbCommands::removeWatchPoint(2) << QByteArray("-break-delete 2") << 20 << 5 << false
        << none << QString();
    QTest::newRow("remove watch") << GdbCommands::removeWatchValue("var1")
                                  << QByteArray("-var-delete var1") << 21 << 5 << false << none
                                  << QStringLiteral("var1");
    QTest::newRow("update watch") << GdbCommands::updateWatchValue("var1")
                                  << QByteArray("-var-evaluate-expression var1") << 21 << 5 << false
                                  << QVariant(QStringLiteral("var1")) << QString();
    // The cookie is an empty but valid QString QVariant, which compares unequal to the invalid
    // none.
    QTest::newRow("update all watches")
        << GdbCommands::updateAllWatchValues() << QByteArray("-var-update --all-values *") << 22
        << 5 << false << QVariant(QString(QLatin1String(""))) << QString();
}

void TestGdbCommands::commandRows()
{
    QFETCH(MiCommand, command);
    QFETCH(QByteArray, text);
    QFETCH(int, kind);
    QFETCH(int, ticks);
    QFETCH(bool, waits);
    QFETCH(QVariant, cookie);
    QFETCH(QString, note);
    QCOMPARE(command.command, text);
    QCOMPARE(int(command.replyKind), kind);
    QCOMPARE(command.ticksLeft, ticks);
    QCOMPARE(command.waitsForReply, waits);
    QCOMPARE(command.cookie, cookie);
    QCOMPARE(command.text, note);
}

void TestGdbCommands::breakpointPathsThatCannotBeQuotedAreRefused()
{
    // A path with a double quote, line feed or tab cannot be quoted, and addBreakPoint then
    // returns a command with empty text; blanks and non-ASCII letters are accepted.
    for (const QString& path :
         {QStringLiteral("/p/a\"b.c"), QStringLiteral("/p/a\nb.c"), QStringLiteral("/p/a\tb.c")}) {
        QVERIFY2(!GdbCommands::breakpointQuotable(path), qPrintable(path));
        QVERIFY(GdbCommands::addBreakPoint(path, 1).command.isEmpty());
    }
    QVERIFY(GdbCommands::breakpointQuotable(QStringLiteral("/p/with blank/ä.c")));
    // The refusal message names the path exactly as given.
    QCOMPARE(GdbCommands::breakpointRefusal("/p/a\"b.c"),
             QStringLiteral("Breakpoint not set: /p/a\"b.c cannot be quoted for GDB."));
}

void TestGdbCommands::watchExpressionsLoseControlCharacters()
{
    // A line feed would end the command and start "-gdb-exit" as a second one.
    QCOMPARE(GdbCommands::addWatchValue("a\n-gdb-exit").command,
             QByteArray("-var-create - * a -gdb-exit"));
    // Carriage return and tab each become a blank, so "a\r\tb" gives two blanks between a and b;
    // the UTF-8 bytes of ä stay as they are.
    QCOMPARE(GdbCommands::readPoint("a\r\tb").command, QByteArray("-break-watch -r a  b"));
    QCOMPARE(GdbCommands::addWatchValue(QString::fromUtf8("\xc3\xa4")).command,
             QByteArray("-var-create - * \xc3\xa4"));
}

void TestGdbCommands::flushWritesFiveInTokenOrder()
{
    RecordingQueue recording;
    // A waiting command holds the seven back until its answer releases them all at once.
    const int connect = recording.queue.post(GdbCommands::connect("localhost:1"));
    for (int i = 0; i < 7; ++i)
        recording.queue.post(plain(QByteArray::number(i).prepend("c").constData()));
    QCOMPARE(recording.lines.size(), 1);
    // take returns true for the pending token and unblocks the queue.
    QVERIFY(recording.queue.take(connect));
    // Each flush writes at most five queued commands, in token order: the first flush writes
    // tokens 2 to 6 and the second writes 7 and 8.
    recording.queue.flush();
    QCOMPARE(recording.lines, QByteArrayList({"1-target-select remote localhost:1\n", "2c0\n",
                                              "3c1\n", "4c2\n", "5c3\n", "6c4\n"}));
    recording.queue.flush();
    QCOMPARE(recording.lines.mid(6), QByteArrayList({"7c5\n", "8c6\n"}));
    QVERIFY(recording.queue.queued().isEmpty());
}

void TestGdbCommands::waitingCommandBlocksUntilAnswered()
{
    RecordingQueue recording;
    const int connect = recording.queue.post(GdbCommands::connect("localhost:2331"));
    recording.queue.post(GdbCommands::load());
    // pendingToken names the command that blocks the queue, and is -1 when none does.
    QCOMPARE(recording.queue.pendingToken(), connect);
    QCOMPARE(recording.lines.size(), 1);
    recording.queue.flush();
    QCOMPARE(recording.lines.size(), 1);
    // An answer to another token, or the same one twice, changes nothing.
    QVERIFY(!recording.queue.take(connect + 7));
    QVERIFY(recording.queue.take(connect));
    QVERIFY(!recording.queue.take(connect));
    QCOMPARE(recording.queue.pendingToken(), -1);
    recording.queue.flush();
    // Once the reply has been taken, the next flush writes the load under token 2.
    QCOMPARE(recording.lines.last(), QByteArray("2-target-download\n"));
}

void TestGdbCommands::writtenCommandExpiresOnTheFifthTick()
{
    RecordingQueue recording;
    // An expire on an empty queue returns nothing and must not disturb the count that follows.
    recording.queue.expire();
    const int token = recording.queue.post(GdbCommands::connect("localhost:2331"));
    // A written command loses one tick per expire, so with a budget of 5 the first four calls
    // return nothing.
    for (int tick = 1; tick < 5; ++tick)
        QVERIFY2(!recording.queue.expire(), qPrintable(QString::number(tick)));
    // The fifth call hands back the expired command.
    const std::optional<MiCommand> expired = recording.queue.expire();
    QVERIFY(expired);
    QCOMPARE(expired->command, QByteArray("-target-select remote localhost:2331"));
    // Left in the table below zero, it never expires again.
    for (int tick = 0; tick < 10; ++tick)
        QVERIFY(!recording.queue.expire());
    // The expired token stays in the sent table.
    QVERIFY(recording.queue.sent().contains(token));
}

void TestGdbCommands::rawCommandsAndQueuedOnesNeverAge()
{
    RecordingQueue recording;
    // The raw command has 0 ticks and so never ages; connect is written with its full budget, and
    // load stays queued behind it.
    recording.queue.post(GdbCommands::command("-enable-pretty-printing"));
    recording.queue.post(GdbCommands::connect("localhost:2331"));
    recording.queue.post(GdbCommands::load());
    for (int tick = 0; tick < 4; ++tick)
        QVERIFY(!recording.queue.expire());
    // The load waits in the queue and so keeps its whole budget.
    QCOMPARE(recording.queue.queued().first().ticksLeft, GdbCommands::TickBudget);
    // The fifth expire returns the connect, which is the only command here that ages.
    QVERIFY(recording.queue.expire());
    // Neither the raw command nor the queued load expires afterwards.
    for (int tick = 0; tick < 10; ++tick)
        QVERIFY(!recording.queue.expire());
}

void TestGdbCommands::clearStartsAfresh()
{
    RecordingQueue recording;
    // Connect takes token 1 and blocks the queue, so the pause waits in the queue.
    recording.queue.post(GdbCommands::connect("localhost:2331"));
    recording.queue.post(GdbCommands::pause());
    // clear empties the queue, the sent table and the pending token but does not rewind the
    // counter. So exit is written at once as token 3, because the two posts before it used 1 and
    // 2.
    recording.queue.clear();
    QVERIFY(recording.queue.queued().isEmpty());
    QVERIFY(recording.queue.sent().isEmpty());
    QCOMPARE(recording.queue.pendingToken(), -1);
    recording.queue.post(GdbCommands::exit());
    QCOMPARE(recording.lines.last(), QByteArray("3-gdb-exit\n"));
}

void TestGdbCommands::windowsShareOneAscendingCounter()
{
    TokenCounter counter;
    // Both queues draw from one counter, so tokens rise across them and clearing one queue does
    // not rewind it: a1, b2, a3.
    GdbCommandQueue first(counter);
    GdbCommandQueue second(counter);
    QByteArrayList lines;
    first.setWriter([&](const QByteArray& line) { lines << "a" + line; });
    second.setWriter([&](const QByteArray& line) { lines << "b" + line; });
    first.post(GdbCommands::exit());
    second.post(GdbCommands::exit());
    first.clear();
    first.post(GdbCommands::exit());
    QCOMPARE(lines, QByteArrayList({"a1-gdb-exit\n", "b2-gdb-exit\n", "a3-gdb-exit\n"}));
    // process() returns the same counter on every call.
    QCOMPARE(&TokenCounter::process(), &TokenCounter::process());
}

QTEST_GUILESS_MAIN(TestGdbCommands)
#include "tst_gdbcommands.moc"
