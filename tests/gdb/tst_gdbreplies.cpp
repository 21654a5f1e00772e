// GDB's answers read into what the debug views show, on the recorded gdb-multiarch session.
#include "gdb/gdblinesplitter.h"
#include "gdb/gdbreplies.h"
#include "gdb/mirecord.h"

#include <QFile>
#include <QtTest>

namespace {

// Reads the committed transcript. A file that can't be opened gives an empty array, which the
// callers' size and content checks then fail on.
QByteArray session()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/gdb/session.mi"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The data of the result record with `token` in the recorded session.
MiValue answer(int token)
{
    // Walks the transcript line by line and returns the first result record whose token matches;
    // stream, async and prompt lines are passed over.
    for (const QByteArray& line : session().split('\n')) {
        const MiRecord record = MiRecord::read(line);
        if (record.kind == MiRecord::Result && record.response.token == token)
            return record.response.data;
    }
    // No matching record gives a default MiValue, which the readers under test then receive as is.
    return MiValue();
}

MiValue parsed(const QByteArray& results)
{
    // Wraps the results in a done record with token 1, so the data tuple has the same shape as a
    // recorded answer. For example, parsed("value=\"17\"") gives data={value="17"}.
    return MiRecord::read("1^done," + results).response.data;
}

QByteArrayList allLines(GdbLineSplitter& splitter)
{
    QByteArrayList lines;
    // Takes lines until the splitter has no complete one left; a partial tail stays buffered for
    // the next append.
    while (const std::optional<QByteArray> line = splitter.nextLine())
        lines << *line;
    return lines;
}

QStringList addressesOf(const QList<GdbReplies::DisassemblyRow>& rows)
{
    QStringList addresses;
    for (const GdbReplies::DisassemblyRow& row : rows)
        addresses << row.address;
    return addresses;
}

} // namespace

class TestGdbReplies : public QObject
{
    Q_OBJECT

private slots:
    void sessionSplitsAlikeAtEveryCut();
    void recordSplitAcrossTwoChunks();
    void stderrNoiseAndAsyncClasses();
    void disassemblyRowsAndRoles();
    void programCounterSelectsItsRow_data();
    void programCounterSelectsItsRow();
    void registerRowsPairByNumber_data();
    void registerRowsPairByNumber();
    void localRows();
    void breakpointAndWatchTables();
    void watchValuesSkipOutOfScope();
    void connectedFollowUp();
};

// Builds the expected lines the way the splitter is required to give them: a trailing '\r' is
// dropped and empty lines are left out, so "\r\n" and blank lines yield nothing.
void TestGdbReplies::sessionSplitsAlikeAtEveryCut()
{
    const QByteArray bytes = session();
    QVERIFY(bytes.size() > 1000);
    QByteArrayList expected;
    for (QByteArray line : bytes.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            expected << line;
    }
    // Tries every cut from 0 to the full size, both ends included. Cut 0 feeds nothing first and
    // the last cut feeds everything first, so each split of each line is covered once.
    for (qsizetype cut = 0; cut <= bytes.size(); ++cut) {
        GdbLineSplitter splitter;
        splitter.append(bytes.left(cut));
        QByteArrayList lines = allLines(splitter);
        // A splitter is at a line end only when it holds no partial line. That is true after an
        // empty first chunk or one ending on '\n'; a cut between "\r" and "\n" must report false.
        QCOMPARE(splitter.atLineEnd(), cut == 0 || bytes.at(cut - 1) == '\n');
        splitter.append(bytes.mid(cut));
        lines << allLines(splitter);
        // The message names the cut, so a failure points at the split that broke it.
        QVERIFY2(lines == expected, qPrintable(QString::number(cut)));
        QVERIFY(splitter.atLineEnd());
    }
}

void TestGdbReplies::recordSplitAcrossTwoChunks()
{
    GdbLineSplitter splitter;
    // The first chunk stops inside a c-string with no line end, so nothing may come out yet.
    splitter.append("7^done,value=\"0x80");
    QVERIFY(allLines(splitter).isEmpty());
    QVERIFY(!splitter.atLineEnd());
    // The rest finishes that line with "\r\n" and adds a prompt line. The '\r' is stripped, but
    // the prompt keeps its trailing blank.
    splitter.append("00044 <Reset_Handler>\"\r\n(gdb) \n");
    const QByteArrayList lines = allLines(splitter);
    QCOMPARE(lines, QByteArrayList({"7^done,value=\"0x8000044 <Reset_Handler>\"", "(gdb) "}));
    QVERIFY(splitter.atLineEnd());
    // The prompt line "(gdb) " reads as a record of kind None, so the session can pass it over.
    QCOMPARE(MiRecord::read(lines.at(1)).kind, MiRecord::None);
    // Bare line ends, with or without '\r', produce no empty lines.
    splitter.append("\r\n\n");
    QVERIFY(allLines(splitter).isEmpty());
}

void TestGdbReplies::stderrNoiseAndAsyncClasses()
{
    // The first two messages count as noise; the third differs from the first only by one space
    // instead of two after the period and does not. The match depends on that exact text.
    QVERIFY(GdbReplies::stderrNoise("Undefined command: \"bb\".  Try \"help\".\n"));
    QVERIFY(GdbReplies::stderrNoise("BFD: reopening /tmp/fw.elf"));
    QVERIFY(!GdbReplies::stderrNoise("Undefined command: \"bb\". Try \"help\".\n"));
    QCOMPARE(GdbReplies::asyncRunState("stopped"), GdbReplies::RunState::Stopped);
    QCOMPARE(GdbReplies::asyncRunState("running"), GdbReplies::RunState::Running);
    // Any async class other than "stopped" and "running" leaves the run state Unchanged.
    QCOMPARE(GdbReplies::asyncRunState("download"), GdbReplies::RunState::Unchanged);
    QVERIFY(GdbReplies::asyncIgnored("breakpoint-modified"));
    QVERIFY(!GdbReplies::asyncIgnored("download"));
}

void TestGdbReplies::disassemblyRowsAndRoles()
{
    // Without source lines (the reset stop before symbols bind) GDB gives bare rows: none shown.
    QVERIFY(GdbReplies::disassembly(answer(6)).isEmpty());

    // Token 14 is the disassembly answered with source lines, so headings and instructions are
    // mixed in the rows.
    const QList<GdbReplies::DisassemblyRow> rows = GdbReplies::disassembly(answer(14));
    QVERIFY(rows.size() > 3);
    const QString main = QStringLiteral("/corvane/tests/data/board/Src/main.c");
    // A heading row's text is ">" followed by the full path, a colon and the line number, and it
    // carries no address.
    QCOMPARE(rows.at(0).text, QStringLiteral(">") + main + QStringLiteral(":23"));
    QVERIFY(rows.at(0).heading);
    QVERIFY(rows.at(0).address.isEmpty());
    // Line 23 has no instructions: the next heading follows at once.
    QVERIFY(rows.at(1).heading);
    const GdbReplies::DisassemblyRow& first = rows.at(2);
    QVERIFY(!first.heading);
    QCOMPARE(first.address, QStringLiteral("0x080000b4"));
    QCOMPARE(
        first.text,
        QStringLiteral("0x080000b4        ldr\tr2, [pc, #8]\t@ (0x80000c0 <SysTick_Handler+12>)"));
    // In this recording both the full name and the file name hold the full path; the line stays a
    // string.
    QCOMPARE(first.fullName, main);
    QCOMPARE(first.fileName, main);
    QCOMPARE(first.line, QStringLiteral("24"));
}

void TestGdbReplies::programCounterSelectsItsRow_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<int>("row");
    // GDB writes the pc as 0x80000b4 while the row holds 0x080000b4. The match ignores the leading
    // zero and picks row 2, the first instruction.
    QTest::newRow("zeros dropped") << QByteArray("0x80000b4 <SysTick_Handler>") << 2;
    QTest::newRow("second row") << QByteArray("0x80000b6 <SysTick_Handler+2>") << 3;
    // An address not found among the rows gives -1, as does data with no "value" field.
    QTest::newRow("elsewhere") << QByteArray("0x8000044 <Reset_Handler>") << -1;
    QTest::newRow("no value") << QByteArray() << -1;
}

void TestGdbReplies::programCounterSelectsItsRow()
{
    QFETCH(QByteArray, value);
    QFETCH(int, row);
    // The address list includes the empty addresses of heading rows, so the returned index counts
    // headings too and matches the row list.
    const QStringList addresses = addressesOf(GdbReplies::disassembly(answer(14)));
    // A null value builds data whose only field is "other", so programCounterRow finds no "value"
    // field.
    const MiValue data = value.isNull() ? parsed("other=\"1\"") : parsed("value=\"" + value + '"');
    QCOMPARE(GdbReplies::programCounterRow(addresses, data), row);
}

void TestGdbReplies::registerRowsPairByNumber_data()
{
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QStringList>("rows");
    // A row is the register name, blanks up to a fixed width, a tab and the value; "r0" takes 12
    // blanks and "xpsr" takes 8.
    const QString pad12 = QString(12, QLatin1Char(' '));
    QTest::newRow("r0 and pc")
        << QByteArray(
               R"(register-values=[{number="0",value="0x1"},{number="15",value="0x8000044"}])")
        << QStringList{QStringLiteral("r0") + pad12 + "\t0x1",
                       QStringLiteral("pc") + pad12 + "\t0x8000044"};
    // r1's value is missing: r2 keeps its own value instead of taking the next one.
    QTest::newRow("value taken out")
        << QByteArray(
               R"(register-values=[{number="1"},{number="2",value="0x2"},{number="25",value="0x3"}])")
        << QStringList{QStringLiteral("r2") + pad12 + "\t0x2",
                       QStringLiteral("xpsr") + QString(8, ' ') + "\t0x3"};
    // Number 16 has no name in the recorded list, and 99 and -1 lie outside it, so none of them
    // yields a row.
    QTest::newRow("unnamed and out of range")
        << QByteArray(
               R"(register-values=[{number="16",value="0x1"},{number="99",value="0x1"},{number="-1",value="0x1"}])")
        << QStringList();
}

void TestGdbReplies::registerRowsPairByNumber()
{
    QFETCH(QByteArray, values);
    QFETCH(QStringList, rows);
    // The names come from the recorded answer with token 11 and are indexed by register number:
    // entry 0 is "r0" and entry 25 is "xpsr".
    const QStringList names = GdbReplies::registerNames(answer(11));
    QCOMPARE(names.value(0), QStringLiteral("r0"));
    QCOMPARE(names.value(25), QStringLiteral("xpsr"));
    QCOMPARE(GdbReplies::registerRows(names, parsed(values)), rows);
}

void TestGdbReplies::localRows()
{
    // The recorded full register dump (token 8) gives 17 named rows. With no names, registerRows
    // gives no rows at all.
    QCOMPARE(GdbReplies::registerRows(GdbReplies::registerNames(answer(11)), answer(8)).size(), 17);
    QVERIFY(GdbReplies::registerRows(QStringList(), answer(8)).isEmpty());
    QVERIFY(GdbReplies::localRows(answer(9)).isEmpty());
    // "x" has no value and is left out; the other rows are padded to fit their names, and
    // "longname" takes no padding.
    const MiValue locals = parsed(
        R"(locals=[{name="i",value="3"},{name="counter",value="7"},{name="longname",value="1"},{name="x"}])");
    QCOMPARE(GdbReplies::localRows(locals),
             QStringList({QStringLiteral("i") + QString(14, ' ') + "\t3",
                          QStringLiteral("counter  \t7"), QStringLiteral("longname\t1")}));
}

void TestGdbReplies::breakpointAndWatchTables()
{
    // A breakpoint comes back as its location, written as file "*" line, together with its number.
    const QPair<QString, int> breakpoint = GdbReplies::breakpointAdded(answer(12));
    QCOMPARE(breakpoint.first, QStringLiteral("/corvane/tests/data/board/Src/main.c*24"));
    QCOMPARE(breakpoint.second, 1);

    const std::optional<QPair<QString, int>> watchpoint = GdbReplies::watchpointAdded(answer(21));
    QVERIFY(watchpoint);
    QCOMPARE(watchpoint->first, QStringLiteral("halTick"));
    QCOMPARE(watchpoint->second, 2);
    // Data holding only a number, without the watched expression, gives no watchpoint.
    QVERIFY(!GdbReplies::watchpointAdded(parsed(R"(number="3")")));

    const std::optional<GdbReplies::Watch> watch =
        GdbReplies::watchAdded(QStringLiteral("halTick"), answer(19));
    QVERIFY(watch);
    QCOMPARE(watch->name, QStringLiteral("var1"));
    QCOMPARE(watch->value, QStringLiteral("0"));
    // A null name gives no watch, even on a valid answer.
    QVERIFY(!GdbReplies::watchAdded(QVariant(), answer(19)));

    const QPair<QString, QString> value =
        GdbReplies::watchValue(QStringLiteral("var1"), parsed(R"(value="17")"));
    QCOMPARE(value, qMakePair(QStringLiteral("var1"), QStringLiteral("17")));
    // text decodes the c-string's bytes as UTF-8, so a two-byte sequence becomes one character.
    const QString utf8 = GdbReplies::text(parsed("value=\"\xc3\xa4\"").find("value"));
    QCOMPARE(utf8, QString::fromUtf8("\xc3\xa4"));
}

void TestGdbReplies::watchValuesSkipOutOfScope()
{
    // var1 is out of scope and has no value, while var2 carries one.
    const MiValue data = parsed(
        R"(changelist=[{name="var1",in_scope="false",type_changed="false"},{name="var2",value="5",in_scope="true",type_changed="false"}])");
    const QList<QPair<QString, QString>> changes = GdbReplies::watchValues(data);
    // An out-of-scope variable is still listed in order, with a fixed text in place of its value.
    QCOMPARE(changes.size(), 2);
    QCOMPARE(changes.at(0), qMakePair(QStringLiteral("var1"), QStringLiteral("out of scopte")));
    QCOMPARE(changes.at(1), qMakePair(QStringLiteral("var2"), QStringLiteral("5")));
    QVERIFY(GdbReplies::watchValues(answer(10)).isEmpty());
}

void TestGdbReplies::connectedFollowUp()
{
    QByteArrayList texts;
    // The SWO rate given here appears only as the last argument of the "monitor swo start"
    // command.
    for (const MiCommand& command : GdbReplies::connectedCommands("64000"))
        texts << command.command;
    // The order the recorded session was answered in.
    QCOMPARE(texts, QByteArrayList({"-target-download",
                                    "-data-disassemble -s \"$pc-16\" -e \"$pc+16\" -- 4",
                                    "-data-evaluate-expression $pc", "-data-list-register-values x",
                                    "-stack-list-locals --all-values", "-var-update --all-values *",
                                    "monitor swo start 0 64000", "-data-list-register-names"}));
}

QTEST_GUILESS_MAIN(TestGdbReplies)
#include "tst_gdbreplies.moc"
