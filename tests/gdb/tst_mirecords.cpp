// The machine-interface reader on single lines and on the recorded gdb-multiarch session:
// record kinds, value trees and their lookups, c-strings, text forms and version banners.
#include "gdb/gdbversion.h"
#include "gdb/mirecord.h"
#include "gdb/mitext.h"

#include "transcriptcheck.h"

#include <QFile>
#include <QTextStream>
#include <QtTest>

#include <limits>
#include <memory>

// Lets QTest data columns and QFETCH carry the record kind and the result class.
Q_DECLARE_METATYPE(MiRecord::Kind)
Q_DECLARE_METATYPE(MiResultClass)

namespace {

QByteArray fixture(const char* name)
{
    // An unreadable fixture gives an empty array, which recordedSessionPassesTheSessionsChecks
    // rejects before checking anything.
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/gdb/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Names, bytes and kinds of two trees, or the first place where they part.
QString treeDifference(const MiValue& a, const MiValue& b, const QString& path = QString())
{
    // Each level adds "/" and its name, so a difference deep in the tree is reported as a path
    // such as "/data/frame/addr"; unnamed nodes add a bare "/".
    const QString here = path + QLatin1Char('/') + QString::fromLatin1(a.name());
    // This node's own fields are compared before its children, so the first difference found is
    // the shallowest one on the first branch that differs.
    if (a.name() != b.name() || a.data() != b.data() || a.kind() != b.kind() ||
        a.size() != b.size())
        return here;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QString difference = treeDifference(a.at(i), b.at(i), here);
        if (!difference.isEmpty())
            return difference;
    }
    // An empty string means the trees match.
    return QString();
}

// The small tree the lookups run on.
const QByteArray lookupTree = R"(data={a="1",t={b="2",a="3"},l=[{a="4"},{c="5"}],b="6"})";

MiValue parsed(const QByteArray& text)
{
    MiValue value;
    value.readText(text);
    return value;
}

QByteArrayList dataOf(const QList<MiValue>& values)
{
    QByteArrayList out;
    for (const MiValue& value : values)
        out << value.data().toByteArray();
    return out;
}

// Filled by capture while it is installed; each test that reads it clears it first.
QStringList captured;
void capture(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    // Only messages of the "corvane.gdb" category are kept; everything else is dropped, not
    // forwarded, while the handler is installed.
    if (qstrcmp(context.category, "corvane.gdb") == 0)
        captured << message;
}

} // namespace

class TestMiRecords : public QObject
{
    Q_OBJECT

private slots:
    // First, before anything else has used up the diagnostics' rate.
    void brokenInputIsNamedInTheDebugOutput();
    void malformedNameIsNamedOnce();

    void linesSplitIntoRecords_data();
    void linesSplitIntoRecords();
    void valuesReadIntoTrees_data();
    void valuesReadIntoTrees();
    void nestingIsBoundedAtMaxDepth();
    void cStringsUnescape_data();
    void cStringsUnescape();
    void escapeWritesWhatTheReaderTakesBack_data();
    void escapeWritesWhatTheReaderTakesBack();
    void everyByteSurvivesEscapeAndRead();
    void lookupsOnOneTree();
    void fieldsReadFromRecords_data();
    void fieldsReadFromRecords();
    void resultsReadWhateverTheirLengths_data();
    void resultsReadWhateverTheirLengths();
    void valuesOutliveTheirRecordAndLine();
    void textFormsAreExact();
    void addressesReadWithCPrefixes_data();
    void addressesReadWithCPrefixes();
    void versionBannersRead_data();
    void versionBannersRead();

    void recordedSessionPassesTheSessionsChecks();
    void recordedValuesSurviveTextAndReadBack();
};

void TestMiRecords::brokenInputIsNamedInTheDebugOutput()
{
    // Enables the debug output of the category, so parse errors are emitted at all.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.gdb.debug=true"));
    // The earlier handler is kept so it can be put back before any QCOMPARE, leaving test failures
    // to the normal output.
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    captured.clear();
    // These are an unknown escape, a backslash at the end, a missing closing quote and a missing
    // opening quote. Each returns empty bytes.
    for (const char* text : {R"("a\x")", R"("ab\)", R"("ab)", "x"}) {
        const QByteArray bytes(text);
        const char* cursor = bytes.constData();
        QCOMPARE(miReadCString(cursor, cursor + bytes.size()), QByteArray());
    }
    // A tuple reader called off its brace says so and reads on.
    const QByteArray notATuple("a=\"1\"}");
    const char* cursor = notATuple.constData();
    MiValue tuple;
    // The cursor starts on "a", not on "{", which trips the soft assert; the body is still read.
    tuple.readTuple(cursor, cursor + notATuple.size());
    qInstallMessageHandler(previous);
    // The value survives in the tuple although the reader was called off its brace.
    QCOMPARE(tuple.text(), QByteArray(R"({"1"})"));

    // A missing closing quote is the one break without a word.
    QCOMPARE(captured.mid(0, 3),
             QStringList({QStringLiteral("MI Parse Error, unrecognized backslash escape"),
                          QStringLiteral("MI Parse Error, unterminated backslash escape"),
                          QStringLiteral("MI Parse Error, double quote expected")}));
    // Three parse errors plus the soft assert make four messages in all.
    QCOMPARE(captured.size(), 4);
    QVERIFY2(captured.last().startsWith(QStringLiteral("SOFT ASSERT: \"*cursor == '{'\" in file ")),
             qPrintable(captured.last()));
}

void TestMiRecords::malformedNameIsNamedOnce()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.gdb.debug=true"));
    const QtMessageHandler previous = qInstallMessageHandler(capture);
    captured.clear();
    // Reading stops at the first malformed name, "x{". Only "value" is kept, "z[...]" is never
    // reached, and so only one error is logged.
    const MiRecord record = MiRecord::read(R"(^done,value="1",x{y="2"},z[a,b{c="3"}])");
    qInstallMessageHandler(previous);
    QCOMPARE(record.response.data.text(), QByteArray(R"(data={value="1"})"));
    QCOMPARE(captured, QStringList{QStringLiteral("MI Parse Error, '{' in a result name")});
}

void TestMiRecords::linesSplitIntoRecords_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<MiRecord::Kind>("kind");
    QTest::addColumn<char>("type");
    QTest::addColumn<int>("token");
    QTest::addColumn<MiResultClass>("resultClass");
    // The one-line text of the result's data, or of the async record's results joined by "|".
    QTest::addColumn<QByteArray>("values");
    QTest::addColumn<QByteArray>("asyncClass");

    // asyncClass defaults to empty, since only async rows carry one.
    const auto row = [](const char* name, const QByteArray& line, MiRecord::Kind kind, char type,
                        int token, MiResultClass resultClass, const QByteArray& values,
                        const QByteArray& asyncClass = QByteArray()) {
        QTest::newRow(name) << line << kind << type << token << resultClass << values << asyncClass;
    };
    // An empty line and the prompt with its blank are both None, with type 0 and data Invalid.
    row("empty", "", MiRecord::None, 0, -1, MiUnknown, "Invalid");
    row("prompt", "(gdb) ", MiRecord::None, 0, -1, MiUnknown, "Invalid");
    // Without the trailing blank the prompt is not recognised, and its first byte is kept as the
    // type.
    row("prompt without blank", "(gdb)", MiRecord::Unrecognised, '(', -1, MiUnknown, "Invalid");
    row("done alone", "^done", MiRecord::Result, '^', -1, MiDone, "Invalid");
    row("done with value", R"(^done,value="1")", MiRecord::Result, '^', -1, MiDone,
        R"(data={value="1"})");
    row("token and error", R"(5^error,msg="No symbol")", MiRecord::Result, '^', 5, MiError,
        R"(data={msg="No symbol"})");
    // A class word that matches no known class, including a capitalised one, still makes a Result
    // of class MiUnknown with an empty data tuple. "^done" alone, by contrast, leaves the data
    // Invalid.
    row("capital class word", "^Done", MiRecord::Result, '^', -1, MiUnknown, "data={}");
    // A known class followed by anything but a comma keeps its class, and the data tuple is empty.
    row("word then no comma", R"(^done;x="1")", MiRecord::Result, '^', -1, MiDone, "data={}");
    row("every class", "^running", MiRecord::Result, '^', -1, MiRunning, "Invalid");
    row("connected", "4^connected", MiRecord::Result, '^', 4, MiConnected, "Invalid");
    row("exit", "22^exit", MiRecord::Result, '^', 22, MiExit, "Invalid");
    // Digits without a record type make the line Unrecognised, with type 0.
    row("digits alone", "123", MiRecord::Unrecognised, 0, -1, MiUnknown, "Invalid");
    // 2147483647 is the largest int and is still a valid token.
    row("largest token", "2147483647^done", MiRecord::Result, '^', std::numeric_limits<int>::max(),
        MiDone, "Invalid");
    // Decision 3: a token beyond an int makes the line unrecognised.
    row("token beyond an int", "2147483648^done", MiRecord::Unrecognised, 0, -1, MiUnknown,
        "Invalid");
    row("stopped", R"(*stopped,reason="breakpoint-hit",frame={line="24"})", MiRecord::Async, '*',
        -1, MiUnknown, R"(reason="breakpoint-hit"|frame={line="24"})", "stopped");
    row("notify", R"(=thread-group-added,id="i1")", MiRecord::Async, '=', -1, MiUnknown,
        R"(id="i1")", "thread-group-added");
    // For async records the token is read past but not kept, so it stays -1; a result without a
    // name is kept.
    row("status with token", R"(5+download,{section=".text"})", MiRecord::Async, '+', -1, MiUnknown,
        R"({section=".text"})", "download");
    // A name holds no structural byte: the line is malformed from there on.
    row("comma inside a name", R"(*stopped,x,a="1")", MiRecord::Async, '*', -1, MiUnknown, "",
        "stopped");
    row("brace inside a name", R"(^done,value="1",x{y="2"})", MiRecord::Result, '^', -1, MiDone,
        R"(data={value="1"})");
    // Results before the malformed name are kept, and everything from it on is dropped.
    row("bracket inside a name", R"(*stopped,a="1",b[0]="2",c="3")", MiRecord::Async, '*', -1,
        MiUnknown, R"(a="1")", "stopped");
    // A quote or a zero byte in the first name leaves an empty data tuple.
    row("quote inside a name", R"(^done,a"b="1")", MiRecord::Result, '^', -1, MiDone, "data={}");
    row("zero byte inside a name", QByteArray("^done,a\0b=\"1\"", 13), MiRecord::Result, '^', -1,
        MiDone, "data={}");
    // Any byte other than the structural ones is allowed in a name, including '(', blanks, '-' and
    // '.'.
    row("other bytes in a name are kept", R"(^done,a-b.c(d) e="1")", MiRecord::Result, '^', -1,
        MiDone, R"(data={a-b.c(d) e="1"})");
    // A name with no value is dropped, and reading goes on with the next result.
    row("invalid result dropped", R"(*stopped,a=,b="2")", MiRecord::Async, '*', -1, MiUnknown,
        R"(b="2")", "stopped");
    // Decision 1: a "(" ends the results where it stands.
    row("parenthesis ends results", R"(*stopped,(,a="1")", MiRecord::Async, '*', -1, MiUnknown, "",
        "stopped");
    // Stream records carry no data tuple, so their data reads as Invalid.
    row("console", R"(~"text\n")", MiRecord::Stream, '~', -1, MiUnknown, "Invalid");
    row("target", R"(@"x")", MiRecord::Stream, '@', -1, MiUnknown, "Invalid");
    row("log", R"(&"x")", MiRecord::Stream, '&', -1, MiUnknown, "Invalid");
    row("unknown type", "!x", MiRecord::Unrecognised, '!', -1, MiUnknown, "Invalid");
}

void TestMiRecords::linesSplitIntoRecords()
{
    QFETCH(QByteArray, line);
    QFETCH(MiRecord::Kind, kind);
    QFETCH(char, type);
    QFETCH(int, token);
    QFETCH(MiResultClass, resultClass);
    QFETCH(QByteArray, values);
    QFETCH(QByteArray, asyncClass);

    const MiRecord record = MiRecord::read(line);
    QCOMPARE(record.kind, kind);
    QCOMPARE(record.type, type);
    QCOMPARE(record.response.token, token);
    QCOMPARE(record.response.resultClass, resultClass);
    // For async records the results are joined by "|"; every other kind is checked through the
    // data tuple's text.
    if (kind == MiRecord::Async) {
        QByteArrayList texts;
        for (const MiValue& result : record.results)
            texts << result.text();
        QCOMPARE(texts.join('|'), values);
        QCOMPARE(record.asyncClass, asyncClass);
    } else {
        QCOMPARE(record.response.data.text(), values);
    }
}

void TestMiRecords::valuesReadIntoTrees_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("tupleBody");
    QTest::addColumn<QByteArray>("tree");
    // consumed is how far the cursor moved, in bytes, which shows where the reader stopped.
    QTest::addColumn<int>("consumed");

    // A whole node consumes all 21 bytes and is written back unchanged.
    QTest::newRow("nested") << QByteArray(R"(a={b="1",c=["x","y"]})") << false
                            << QByteArray(R"(a={b="1",c=["x","y"]})") << 21;
    // Leading blanks and tabs are skipped; all 9 bytes are consumed.
    QTest::newRow("blanks before a node")
        << QByteArray("  \t a=\"1\"") << false << QByteArray(R"(a="1")") << 9;
    QTest::newRow("bare value") << QByteArray(R"("v")") << false << QByteArray(R"("v")") << 3;
    // A name with no value gives an invalid node, but the cursor still moves past "a=".
    QTest::newRow("name without value") << QByteArray("a=") << false << QByteArray("Invalid") << 2;
    // A "(" reads nothing and leaves the cursor where it was.
    QTest::newRow("at a parenthesis") << QByteArray("(a") << false << QByteArray("Invalid") << 0;
    // The broken escape empties the string, yet the cursor goes on to the closing quote, all 8
    // bytes.
    QTest::newRow("broken escape gives an empty c-string")
        << QByteArray(R"(a="x\qy")") << false << QByteArray(R"(a="")") << 8;
    // With no closing quote the c-string takes the rest of the input, and its value is empty.
    QTest::newRow("unclosed c-string runs to the end")
        << QByteArray(R"(a="xy,b=1)") << false << QByteArray(R"(a="")") << 9;
    QTest::newRow("name without = ends a tuple")
        << QByteArray(R"({a="1",b})") << false << QByteArray(R"({a="1"})") << 9;
    // "x=" yields nothing but does move the cursor, so the list skips it and goes on to "b".
    QTest::newRow("list skips an element that yields nothing")
        << QByteArray(R"(["a",x=,"b"])") << false << QByteArray(R"(["a","b"])") << 12;
    // Decision 1: an element that reads nothing and moves nothing ends the list.
    QTest::newRow("parenthesis ends a list")
        << QByteArray(R"(["a",(,"b"])") << false << QByteArray(R"(["a"])") << 5;
    QTest::newRow("parenthesis ends a tuple")
        << QByteArray(R"({a="1",(})") << false << QByteArray(R"({a="1"})") << 7;
    // Commas before, between and after elements are skipped, and no empty element is added.
    QTest::newRow("commas before and between")
        << QByteArray(R"([,,"a",,"b",])") << false << QByteArray(R"(["a","b"])") << 13;
    // readTupleBody starts after the brace, skips the leading comma and consumes through the
    // closing "}", 12 bytes.
    QTest::newRow("tuple body") << QByteArray(R"(,a="1",b=[]})") << true
                                << QByteArray(R"({a="1",b=[]})") << 12;
    // Both open tuples are closed in the text form, and the 15 bytes are consumed.
    QTest::newRow("unclosed tuple keeps what it read")
        << QByteArray(R"({a="1",b={c="2")") << false << QByteArray(R"({a="1",b={c="2"}})") << 15;
}

void TestMiRecords::valuesReadIntoTrees()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, tupleBody);
    QFETCH(QByteArray, tree);
    QFETCH(int, consumed);

    MiValue value;
    const char* cursor = text.constData();
    if (tupleBody)
        value.readTupleBody(cursor, cursor + text.size());
    else
        value.readNode(cursor, cursor + text.size());
    QCOMPARE(value.text(), tree);
    QCOMPARE(int(cursor - text.constData()), consumed);
}

// Decision 2: 64 brackets deep is read whole; the 65th makes its node invalid, the cursor stays
// on it and every enclosing list ends there with what it had read.
void TestMiRecords::nestingIsBoundedAtMaxDepth()
{
    const int limit = MiValue::MaxDepth;
    // 64 empty lists nested inside each other, which is exactly the limit, are read and written
    // back unchanged.
    const QByteArray fits = QByteArray(limit, '[') + QByteArray(limit, ']');
    MiValue whole = parsed(fits);
    QCOMPARE(whole.text(), fits);

    // The outer list holds "a" and then 64 further brackets, so the last "[" is the 65th level.
    const QByteArray deeper = "[\"a\"," + QByteArray(limit, '[') + QByteArray(limit + 1, ']');
    const char* cursor = deeper.constData();
    MiValue cut;
    cut.readNode(cursor, cursor + deeper.size());
    // 5 bytes of '["a",' plus 63 brackets puts the cursor on the 64th inner "[", the one at level
    // 65.
    QCOMPARE(int(cursor - deeper.constData()), 5 + limit - 1);
    QCOMPARE(cut.kind(), MiValue::List);
    QCOMPARE(cut.size(), 2);
    QCOMPARE(cut.at(0).data().toByteArray(), QByteArray("a"));
    int depth = 2; // the outer list and its second element
    // Follows first children down until a node with no children, counting the levels that were
    // kept.
    for (MiValue node = cut.at(1); !node.isEmpty(); node = node.at(0))
        ++depth;
    QCOMPARE(depth, limit);

    // In a result record too, the 65th level is cut and what came before stays.
    const QByteArray record = "^done,a=" + QByteArray(limit + 1, '{') + "}},b=\"2\"";
    QCOMPARE(MiRecord::read(record).response.data.text(),
             "data={a=" + QByteArray(limit, '{') + QByteArray(limit, '}') + '}');
}

void TestMiRecords::cStringsUnescape_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("consumed");

    QTest::newRow("plain") << QByteArray(R"("abc",x)") << QByteArray("abc") << 5;
    QTest::newRow("empty") << QByteArray(R"("")") << QByteArray() << 2;
    QTest::newRow("quote inside") << QByteArray(R"("a\"b")") << QByteArray("a\"b") << 6;
    QTest::newRow("octal UTF-8") << QByteArray(R"("\303\251")") << QByteArray("\xC3\xA9") << 10;
    // Octal takes at most three digits: \123 becomes one byte and the following "4" stays literal;
    // 7 bytes are consumed.
    QTest::newRow("octal stops after three digits")
        << QByteArray(R"("\1234")") << QByteArray("S4") << 7;
    // Octal also stops at the first non-octal digit: \1 becomes byte 1 and "8" stays literal.
    QTest::newRow("octal stops at a non-octal digit") << QByteArray(R"("\18")")
                                                      << QByteArray("\x01"
                                                                    "8")
                                                      << 5;
    // \777 is 511, and 511 modulo 256 gives 0xFF.
    QTest::newRow("octal keeps the low eight bits")
        << QByteArray(R"("\777")") << QByteArray("\xFF") << 6;
    QTest::newRow("named escapes")
        << QByteArray(R"("\a\b\f\n\r\t\v\\")") << QByteArray("\a\b\f\n\r\t\v\\") << 18;
    QTest::newRow("text around escapes")
        << QByteArray(R"("x\ty\nz")") << QByteArray("x\ty\nz") << 9;
    // An unknown escape empties the result, and the cursor still moves through the closing quote,
    // 6 bytes.
    QTest::newRow("unknown escape") << QByteArray(R"("a\xb",c)") << QByteArray() << 6;
    // With no closing quote, the escaped last quote and the trailing backslash all consume the
    // whole input and give empty bytes.
    QTest::newRow("no closing quote") << QByteArray(R"("abc)") << QByteArray() << 4;
    QTest::newRow("escaped last quote") << QByteArray(R"("abc\")") << QByteArray() << 6;
    QTest::newRow("backslash last") << QByteArray(R"("abc\)") << QByteArray() << 5;
    // With no opening quote, one byte is consumed and nothing is returned.
    QTest::newRow("no opening quote") << QByteArray("abc") << QByteArray() << 1;
    QTest::newRow("nothing at all") << QByteArray() << QByteArray() << 0;
}

void TestMiRecords::cStringsUnescape()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, bytes);
    QFETCH(int, consumed);

    // An exact copy, so that a read past the end is caught by the address sanitizer.
    std::unique_ptr<char[]> exact(new char[size_t(qMax<qsizetype>(text.size(), 1))]);
    memcpy(exact.get(), text.constData(), size_t(text.size()));
    const char* cursor = exact.get();
    QCOMPARE(miReadCString(cursor, exact.get() + text.size()), bytes);
    QCOMPARE(int(cursor - exact.get()), consumed);
}

void TestMiRecords::escapeWritesWhatTheReaderTakesBack_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("escaped");

    // Controls with a C letter escape are written with that letter.
    QTest::newRow("named controls")
        << QByteArray("\a\b\t\n\v\f\r") << QByteArray(R"(\a\b\t\n\v\f\r)");
    QTest::newRow("quote and backslash") << QByteArray("\"\\") << QByteArray(R"(\"\\)");
    // Other controls and DEL are written as three octal digits; bytes above 0x7F pass through
    // unchanged.
    QTest::newRow("other controls and DEL")
        << QByteArray("\x00\x01\x06\x0E\x1F\x7F", 6) << QByteArray(R"(\000\001\006\016\037\177)");
    QTest::newRow("UTF-8 unchanged") << QByteArray("\xC3\xA9") << QByteArray("\xC3\xA9");
    QTest::newRow("plain") << QByteArray("a b=c") << QByteArray("a b=c");
}

void TestMiRecords::escapeWritesWhatTheReaderTakesBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, escaped);

    QCOMPARE(miEscape(bytes), escaped);
    // The QString overload escapes Latin-1 text the same way the byte overload does.
    QCOMPARE(miEscape(QString::fromLatin1(bytes)), QString::fromLatin1(escaped));
}

void TestMiRecords::everyByteSurvivesEscapeAndRead()
{
    QByteArray all;
    // All 256 byte values, including the zero byte and the quote.
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QByteArray quoted = '"' + miEscape(all) + '"';
    const char* cursor = quoted.constData();
    QCOMPARE(miReadCString(cursor, cursor + quoted.size()), all);
    // The cursor ends just past the closing quote, so the escaped text is read whole.
    QCOMPARE(cursor, quoted.constData() + quoted.size());

    // The wide form leaves characters beyond Latin-1 alone.
    QCOMPARE(miEscape(QStringLiteral("\u00e9\u20ac\u0001")), QStringLiteral("\u00e9\u20ac\\001"));
}

void TestMiRecords::lookupsOnOneTree()
{
    const MiValue data = parsed(lookupTree);
    QCOMPARE(data.text(), lookupTree);

    // child looks only at direct children and takes the first match: "a" gives 1, not the 3 inside
    // "t".
    QCOMPARE(data.child("a").data().toByteArray(), QByteArray("1"));
    QCOMPARE(data.child("b").data().toByteArray(), QByteArray("6"));
    QVERIFY(!data.child("c").isValid());
    // No named child matches an empty name. Unnamed list elements do match it, so on "l" it gives
    // the first element.
    QCOMPARE(data.child(QByteArray()).kind(), MiValue::Invalid);
    QCOMPARE(data.child("l").child(QByteArray()).text(), QByteArray(R"({a="4"})"));

    // find includes the node itself and goes depth first; findBelow tries children first.
    QCOMPARE(data.find("data").text(), lookupTree);
    // find searches depth first, so it reaches t's "b" (2) before data's own "b" (6).
    QCOMPARE(data.find("b").data().toByteArray(), QByteArray("2"));
    // findBelow prefers a direct child, giving 6, and only then searches deeper, which is how it
    // finds "c" (5) inside "l".
    QCOMPARE(data.findBelow("b").data().toByteArray(), QByteArray("6"));
    QCOMPARE(data.findBelow("c").data().toByteArray(), QByteArray("5"));
    QVERIFY(!data.findBelow("data").isValid());

    QList<MiValue> found;
    data.findAll("a", found);
    // findAll keeps depth-first order and does not stop at the first match: "1" from the top, "3"
    // from "t" and "4" from "l".
    QCOMPARE(dataOf(found), QByteArrayList({"1", "3", "4"}));
    found.clear();
    data.findAll("t", found);
    QCOMPARE(found.size(), 1);
    // The one match for "t" is the whole tuple, with its two children.
    QCOMPARE(found.first().size(), 2);

    // A missing field: an invalid node with empty data, and findAll appends nothing.
    const MiValue missing = data.find("zzz");
    QCOMPARE(missing.kind(), MiValue::Invalid);
    QVERIFY(missing.data().isEmpty() && missing.name().isEmpty() && missing.isEmpty());
    QVERIFY(!data.findBelow("zzz").isValid());
    found.clear();
    data.findAll("zzz", found);
    QVERIFY(found.isEmpty());

    // Children by place and by walking agree; a place outside gives an invalid node.
    const MiValue list = data.child("l");
    QCOMPARE(list.size(), 2);
    QByteArrayList walked;
    for (const MiValue& element : list)
        walked << element.text();
    QCOMPARE(walked, QByteArrayList({R"({a="4"})", R"({c="5"})"}));
    QCOMPARE(list.at(1).text(), walked.at(1));
    // Places below 0 or at or past size() give an invalid node.
    QVERIFY(!list.at(2).isValid() && !list.at(-1).isValid());
    // A default value has no children to walk.
    QVERIFY(MiValue().begin() == MiValue().end());
}

// The bytes of one field of a result record, found by name: escapes decoded where the string
// has them, every other field of the line left whole.
void TestMiRecords::fieldsReadFromRecords_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QByteArray>("data");

    const auto row = [](const char* name, const QByteArray& line, const QByteArray& field,
                        const QByteArray& bytes, const QByteArray& data) {
        QTest::newRow(name) << line << field << bytes << data;
    };
    row("plain", R"(^done,a="x",b="yz")", "b", "yz", R"(data={a="x",b="yz"})");
    row("escapes", R"(^done,inst="movs\tr0, r0",b="2")", "inst", "movs\tr0, r0",
        R"(data={inst="movs\tr0, r0",b="2"})");
    row("two escaped strings", R"(^done,a="\"q\"",b="\303\251",c="p")", "b", "\xC3\xA9",
        "data={a=\"\\\"q\\\"\",b=\"\xC3\xA9\",c=\"p\"}");
    // The first "v" in depth-first order is the one in the first tuple of the list.
    row("escaped in a list in a tuple", R"(^done,l=[{v="a\nb"},{v="c\\d"}])", "v", "a\nb",
        R"(data={l=[{v="a\nb"},{v="c\\d"}]})");
    // The text form writes the bytes plainly, not in the octal spelling they were read from.
    row("octal spelling read back plainly", R"(^done,a="\101\102")", "a", "AB", R"(data={a="AB"})");
    // Broken input: the field is empty and what follows is read on, or the line ends.
    row("unknown escape", R"(^done,a="x\qy",b="2")", "b", "2", R"(data={a="",b="2"})");
    row("unknown escape's own field", R"(^done,a="x\qy",b="2")", "a", "", R"(data={a="",b="2"})");
    row("line cut inside an escape", R"(^done,a="x\)", "a", "", R"(data={a=""})");
    row("line cut inside a string", R"(*stopped,reason="brea)", "reason", "", R"(reason="")");
    // The dangling "func" is dropped, and the tuple keeps "addr", read before the cut.
    row("line cut inside a tuple", R"(^done,frame={addr="0x1",func)", "addr", "0x1",
        R"(data={frame={addr="0x1"}})");
    row("line cut after a name", R"(^done,frame={addr="0x1",func=)", "addr", "0x1",
        R"(data={frame={addr="0x1"}})");
}

void TestMiRecords::fieldsReadFromRecords()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, data);

    const MiRecord record = MiRecord::read(line);
    // Async records keep their fields in results and result records keep them in data, so each
    // kind is searched where its fields are.
    const MiValue tree = record.kind == MiRecord::Async ? record.results : record.response.data;
    QCOMPARE(tree.find(field).data().toByteArray(), bytes);
    QByteArrayList texts;
    if (record.kind == MiRecord::Async) {
        for (const MiValue& result : tree)
            texts << result.text();
    } else {
        texts << tree.text();
    }
    QCOMPARE(texts.join('|'), data);
}

// The reader looks at a name and its c-string in steps of 16 and 32 bytes: names and strings
// that end just before, on and after those widths, with an escape at their end, with the line
// ending soon after them or running on.
void TestMiRecords::resultsReadWhateverTheirLengths_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("bytes");

    // Lengths sit around the 16- and 32-byte steps; the strings go up to 47 to cover the third
    // step.
    for (const int nameSize : {1, 13, 14, 15, 16, 17, 28, 29, 30, 31, 32, 33}) {
        for (const int dataSize : {0, 1, 13, 14, 15, 16, 17, 28, 29, 30, 31, 32, 33, 47}) {
            for (const bool escaped : {false, true}) {
                for (const bool runsOn : {false, true}) {
                    QByteArray name;
                    for (int i = 0; i < nameSize; ++i)
                        name += char('a' + i % 26);
                    // The line spells the escape as the two bytes "\t", while the expected bytes
                    // hold one tab.
                    const QByteArray written = QByteArray(dataSize, 'v') + (escaped ? "\\t" : "");
                    // "next" after the field checks that reading resumes at the right byte.
                    QByteArray line = "^done," + name + "=\"" + written + "\",next=\"n\"";
                    // The 40-byte pad keeps the line running past the field, beyond the next step.
                    if (runsOn)
                        line += ",pad=\"" + QByteArray(40, 'p') + '"';
                    QTest::addRow("name %d, string %d%s%s", nameSize, dataSize,
                                  escaped ? ", escape" : "", runsOn ? ", runs on" : "")
                        << line << name << QByteArray(dataSize, 'v') + (escaped ? "\t" : "");
                }
            }
        }
    }
}

void TestMiRecords::resultsReadWhateverTheirLengths()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, bytes);

    const MiValue data = MiRecord::read(line).response.data;
    // Only a padded line ends in 'p"', and it has three results; the others have two.
    QCOMPARE(data.size(), line.endsWith("p\"") ? 3 : 2);
    QCOMPARE(data.at(0).kind(), MiValue::Const);
    QCOMPARE(data.at(0).name().toByteArray(), name);
    QCOMPARE(data.at(0).data().toByteArray(), bytes);
    QCOMPARE(data.at(1).name().toByteArray(), QByteArray("next"));
    QCOMPARE(data.at(1).data().toByteArray(), QByteArray("n"));
}

// A value keeps its record's bytes: it stays whole when the record is gone and the line it was
// read from is changed or freed, whether the line owned its bytes or only pointed at them.
void TestMiRecords::valuesOutliveTheirRecordAndLine()
{
    const QByteArray text = R"(*stopped,frame={addr="0x08000044",func="main",args=[]},)"
                            R"(msg="a\tb",thread-id="1")";
    // A buffer the record only points at, through fromRawData, which does not copy.
    std::unique_ptr<char[]> borrowed(new char[size_t(text.size())]);
    memcpy(borrowed.get(), text.constData(), size_t(text.size()));
    MiValue frame;
    MiValue message;
    {
        const MiRecord record =
            MiRecord::read(QByteArray::fromRawData(borrowed.get(), text.size()));
        frame = record.results.find("frame");
        message = record.results.child("msg");
    }
    // The buffer is overwritten and then freed, so any value still pointing into it would read "x"
    // bytes or freed memory.
    memset(borrowed.get(), 'x', size_t(text.size()));
    borrowed.reset();
    QCOMPARE(frame.text(), QByteArray(R"(frame={addr="0x08000044",func="main",args=[]})"));
    QCOMPARE(frame.child("func").data().toByteArray(), QByteArray("main"));
    // The address is read from the kept bytes after the buffer is gone.
    QCOMPARE(frame.child("addr").address(), quint64(0x08000044));
    QCOMPARE(message.data().toByteArray(), QByteArray("a\tb"));

    QByteArray owned = text;
    const MiValue thread = MiRecord::read(owned).results.child("thread-id");
    // The same holds when the QByteArray owned the line and is then changed and cleared.
    owned.fill('y');
    owned.clear();
    QCOMPARE(thread.data().toByteArray(), QByteArray("1"));
}

void TestMiRecords::textFormsAreExact()
{
    const MiValue tuple = parsed(R"(t={b="2",l=["x"]})");
    // Indented text puts each child on its own line, two blanks deeper per level; the second
    // argument starts that many levels in.
    QCOMPARE(tuple.text(true), QByteArray("t={\n  b=\"2\",\n  l=[\n    \"x\"\n  ]\n}"));
    QCOMPARE(tuple.text(true, 1),
             QByteArray("t={\n    b=\"2\",\n    l=[\n      \"x\"\n    ]\n  }"));
    // The quote is written as \" and the control byte as \001, the same form they were read from.
    QCOMPARE(parsed(R"(s="a\"\001")").text(), QByteArray(R"(s="a\"\001")"));
    QCOMPARE(MiValue().text(), QByteArray("Invalid"));
    // An invalid node at indent 2 is four blanks, "Invalid" and a newline.
    QCOMPARE(MiValue().text(true, 2), QByteArray("    Invalid\n"));

    // A response is written as token, "^", class, the data tuple and a newline; without data only
    // the class is written.
    QCOMPARE(MiRecord::read(R"(5^done,value="1")").response.text(),
             QByteArray("5^done,data={value=\"1\"}\n"));
    QCOMPARE(MiRecord::read("^exit").response.text(), QByteArray("^exit\n"));
    // A value outside the known classes is written as "unknown".
    QCOMPARE(miResultClassName(MiResultClass(9)), QByteArray("unknown"));

    QString out;
    QTextStream stream(&out);
    // The stream operator writes the one-line text.
    stream << tuple;
    stream.flush();
    QCOMPARE(out, QStringLiteral(R"(t={b="2",l=["x"]})"));
}

void TestMiRecords::addressesReadWithCPrefixes_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<quint64>("address");

    QTest::newRow("hexadecimal") << QByteArray("0x08000044") << quint64(0x08000044);
    QTest::newRow("octal") << QByteArray("017") << quint64(15);
    QTest::newRow("decimal") << QByteArray("17") << quint64(17);
    // A leading "*" or "@" is skipped and a trailing "L" is ignored; the number keeps its C
    // prefix, 0x for hex and 0 for octal.
    QTest::newRow("star") << QByteArray("*0x10") << quint64(16);
    QTest::newRow("at sign") << QByteArray("@0x10") << quint64(16);
    QTest::newRow("trailing L") << QByteArray("16L") << quint64(16);
    QTest::newRow("64 bits") << QByteArray("0xffffffffffffffff") << ~quint64(0);
    // Decision 3: beyond 64 bits is no number.
    QTest::newRow("beyond 64 bits") << QByteArray("0x10000000000000000") << quint64(0);
    // Text after the number makes the whole value no address, giving 0, as do a bare name and
    // empty data.
    QTest::newRow("symbol after") << QByteArray("0x8000044 <Reset_Handler>") << quint64(0);
    QTest::newRow("no number") << QByteArray("pc") << quint64(0);
    QTest::newRow("empty") << QByteArray() << quint64(0);
}

void TestMiRecords::addressesReadWithCPrefixes()
{
    QFETCH(QByteArray, data);
    QFETCH(quint64, address);
    MiValue value;
    // The data is read as a quoted c-string, so it is a Const node whose bytes are the data.
    value.readText('"' + data + '"');
    QCOMPARE(value.kind(), MiValue::Const);
    QCOMPARE(value.address(), address);
}

void TestMiRecords::versionBannersRead_data()
{
    QTest::addColumn<QString>("banner");
    QTest::addColumn<int>("version");
    QTest::addColumn<int>("build");
    QTest::addColumn<bool>("apple");
    QTest::addColumn<bool>("qnx");

    // Version is major*10000 + minor*100 + patch: 7.6.1 gives 70601, and 13.1 gives 130100 with
    // the Debian "-3" as its build.
    QTest::newRow("7.6.1") << QStringLiteral("GNU gdb (GDB) 7.6.1") << 70601 << 0 << false << false;
    QTest::newRow("gdb-multiarch 13.1")
        << QStringLiteral("GNU gdb (Debian 13.1-3) 13.1\nCopyright (C) 2023 Free Software "
                          "Foundation, Inc.\n")
        << 130100 << 3 << false << false;
    // A fourth version field is taken as the build: 7.1.90.20100711 gives 70190 and build
    // 20100711.
    QTest::newRow("build in the fourth field")
        << QStringLiteral("GNU gdb (GDB) 7.1.90.20100711") << 70190 << 20100711 << false << false;
    // The Apple banner takes its build from "gdb-1461.2" and its version from 6.3.50, which gives
    // 60350.
    QTest::newRow("Apple") << QStringLiteral("GNU gdb 6.3.50-20050815 (Apple version gdb-1461.2) "
                                             "(Fri Mar  5 04:43:10 UTC 2010)")
                           << 60350 << 1461 << true << false;
    QTest::newRow("qnx") << QStringLiteral("GNU gdb 7.3 qnx-nto (rev. 580)") << 70300 << 580
                         << false << true;
    QTest::newRow("no digits") << QStringLiteral("GNU gdb") << 0 << 0 << false << false;
    // Decision 3: a field beyond an int counts 0, and so does a version beyond one.
    QTest::newRow("field beyond an int")
        << QStringLiteral("GNU gdb 99999999999.1") << 100 << 0 << false << false;
    // 300000*10000 overflows an int, so the whole version counts 0.
    QTest::newRow("version beyond an int")
        << QStringLiteral("GNU gdb 300000.1") << 0 << 0 << false << false;
}

void TestMiRecords::versionBannersRead()
{
    QFETCH(QString, banner);
    QFETCH(int, version);
    QFETCH(int, build);
    QFETCH(bool, apple);
    QFETCH(bool, qnx);

    // Every output starts at a value the row does not expect, so each comparison proves the reader
    // wrote it.
    int gotVersion = -1;
    int gotBuild = -1;
    bool gotApple = !apple;
    bool gotQnx = !qnx;
    readGdbVersion(banner, &gotVersion, &gotBuild, &gotApple, &gotQnx);
    QCOMPARE(gotVersion, version);
    QCOMPARE(gotBuild, build);
    QCOMPARE(gotApple, apple);
    QCOMPARE(gotQnx, qnx);
}

void TestMiRecords::recordedSessionPassesTheSessionsChecks()
{
    const QByteArray transcript = fixture("session.mi");
    QVERIFY(!transcript.isEmpty());
    // The commands sent in the session, one per line, which checkTranscript pairs with the
    // answers.
    const QByteArrayList commands = fixture("session.commands").split('\n');
    const QStringList failures = checkTranscript(transcript, commands);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestMiRecords::recordedValuesSurviveTextAndReadBack()
{
    int values = 0;
    for (const QByteArray& line : transcriptLines(fixture("session.mi"))) {
        const MiRecord record = MiRecord::read(line);
        // Async results and a result's data tuple are checked alike; results with no data are left
        // out.
        QList<MiValue> trees(record.results.begin(), record.results.end());
        if (record.kind == MiRecord::Result && record.response.data.isValid())
            trees << record.response.data;
        for (const MiValue& tree : trees) {
            // Each recorded tree is written as text and read back, and the first path where the
            // two part fails the test along with its line.
            const MiValue back = parsed(tree.text());
            const QString difference = treeDifference(tree, back);
            QVERIFY2(difference.isEmpty(),
                     qPrintable(QString::fromLatin1(line) + QStringLiteral(" at ") + difference));
            ++values;
        }
    }
    // Makes sure the transcript held enough trees for the round trip to mean something.
    QVERIFY(values > 40);
}

QTEST_GUILESS_MAIN(TestMiRecords)
#include "tst_mirecords.moc"
