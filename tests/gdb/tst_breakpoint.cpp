// Breakpoint records: numbers of the form major.minor, the comparison of requests part by
// part, locations, and the text forms.
#include "gdb/breakpointentrynumber.h"
#include "gdb/breakpointreport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Change = std::function<void(BreakpointRequest&)>;
// Registers the callable type with Qt's meta-type system so that a data table can carry it as a
// column.
Q_DECLARE_METATYPE(Change)

class TestBreakpoint : public QObject
{
    Q_OBJECT

private slots:
    void numbersReadAndPrint_data();
    void numbersReadAndPrint();
    void minorAndMajorOnlyFromTheRightKind();
    void eachChangedPartIsNamed_data();
    void eachChangedPartIsNamed();
    void codeBreakpoints_data();
    void codeBreakpoints();
    void locationsTakeReadableFilesOnly();
    void takeRequestForgetsGdbsAnswerButNotPending();
    void textFormsAreExact();
};

// Each row is read both as a BreakpointNumber and as a BreakpointEntryNumber, and the two must
// agree on both text forms.
void TestBreakpoint::numbersReadAndPrint_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("written");

    QTest::newRow("major") << QByteArray("3") << 3 << 0 << QStringLiteral("3") << QByteArray("3");
    QTest::newRow("minor") << QByteArray("3.2") << 3 << 2 << QStringLiteral("3.2")
                           << QByteArray("3.2");
    // A major part of 0 makes the number invalid, even though the minor part 4 is read and kept.
    QTest::newRow("invalid") << QByteArray("0.4") << 0 << 4 << QStringLiteral("<invalid bkpt>")
                             << QByteArray("<invalid bkpt>");
    // Bytes without digits read as 0.0, which prints like any other invalid number.
    QTest::newRow("no number") << QByteArray("x.y") << 0 << 0 << QStringLiteral("<invalid bkpt>")
                               << QByteArray("<invalid bkpt>");
    // Each part is expected to keep only its low 16 bits: 65537 is 65536 + 1 and gives 1, and
    // 65538 gives 2.
    QTest::newRow("16 bits") << QByteArray("65537.65538") << 1 << 2 << QStringLiteral("1.2")
                             << QByteArray("1.2");
}

void TestBreakpoint::numbersReadAndPrint()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QString, text);
    QFETCH(QByteArray, written);

    // text() gives a QString and bytes() a QByteArray; both are compared so that neither form can
    // differ from the other.
    const BreakpointNumber number(bytes);
    QCOMPARE(int(number.major), major);
    QCOMPARE(int(number.minor), minor);
    QCOMPARE(number.text(), text);
    QCOMPARE(number.bytes(), written);
    const BreakpointEntryNumber entry(bytes);
    QCOMPARE(entry.text(), text);
    QCOMPARE(entry.bytes(), written);
}

void TestBreakpoint::minorAndMajorOnlyFromTheRightKind()
{
    // withMinor(0) on major 3 is expected to print 3.1, not 3.0.
    QCOMPARE(BreakpointNumber("3").withMinor(0).text(), QStringLiteral("3.1"));
    QCOMPARE(BreakpointNumber("3.1").toMajor().text(), QStringLiteral("3"));
    QVERIFY(BreakpointNumber("3").isMajor() && !BreakpointNumber("3").isMinor());

    // Asking a minor number for a minor, or a major number for its major, yields the default
    // number and logs a soft assertion. Each ignoreMessage must come before its call, so that the
    // expected debug line does not fail the test.
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMajor()\" in BreakpointNumber");
    QCOMPARE(BreakpointNumber("3.1").withMinor(0), BreakpointNumber());
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMinor()\" in BreakpointNumber");
    QCOMPARE(BreakpointNumber("3").toMajor(), BreakpointNumber());
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMinor()\" in BreakpointEntryNumber");
    QCOMPARE(BreakpointEntryNumber("3").toMajor(), BreakpointEntryNumber());

    // Streaming into QDebug gives the same dotted text; trimmed drops the blank that QDebug adds.
    QString printed;
    QDebug(&printed) << BreakpointNumber("3.2");
    QCOMPARE(printed.trimmed(), QStringLiteral("3.2"));
}

void TestBreakpoint::eachChangedPartIsNamed_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("parts");

    // Each row pairs one change to a copy of the base request with the difference bits that change
    // must produce.
    const auto row = [](const char* name, Change change, int parts) {
        QTest::newRow(name) << change << parts;
    };
    // File name and line number share the bit 0x0001.
    row(
        "file", [](BreakpointRequest& s) { s.fileName = QStringLiteral("b.c"); }, 0x0001);
    row(
        "line", [](BreakpointRequest& s) { s.lineNumber = 7; }, 0x0001);
    row(
        "function", [](BreakpointRequest& s) { s.functionName = QStringLiteral("f"); }, 0x0002);
    row(
        "address", [](BreakpointRequest& s) { s.address = 16; }, 0x0004);
    row(
        "condition", [](BreakpointRequest& s) { s.condition = "i > 2"; }, 0x0010);
    // The base condition is "i>1", so this change only adds leading and trailing blanks, which are
    // expected not to count as a difference.
    row(
        "condition blanks only", [](BreakpointRequest& s) { s.condition = "  i>1 "; }, 0);
    row(
        "ignore count", [](BreakpointRequest& s) { s.ignoreCount = 2; }, 0x0020);
    // The base request never sets spareId, yet setting it to 0 counts as a change, so the test
    // expects its default to be something other than 0.
    row(
        "spare id", [](BreakpointRequest& s) { s.spareId = 0; }, 0x0040);
    row(
        "module", [](BreakpointRequest& s) { s.module = QStringLiteral("m"); }, 0x0080);
    row(
        "tracepoint", [](BreakpointRequest& s) { s.tracepoint = true; }, 0x0100);
    row(
        "enabled", [](BreakpointRequest& s) { s.enabled = false; }, 0x0200);
    row(
        "type", [](BreakpointRequest& s) { s.type = 2; }, 0x0400);
    row(
        "path usage", [](BreakpointRequest& s) { s.pathUsage = 1; }, 0x0800);
    row(
        "command", [](BreakpointRequest& s) { s.command = QStringLiteral("c"); }, 0x1000);
    row(
        "message", [](BreakpointRequest& s) { s.message = QStringLiteral("m"); }, 0x2000);
    // Neither the expression nor the three spare numbers take part: 0x0008 is never set.
    row(
        "expression", [](BreakpointRequest& s) { s.expression = QStringLiteral("x"); }, 0);
    row(
        "spares", [](BreakpointRequest& s) { s.spare1 = s.spare2 = s.spare3 = 9; }, 0);
}

void TestBreakpoint::eachChangedPartIsNamed()
{
    QFETCH(Change, change);
    QFETCH(int, parts);

    // The base sets file, line and condition, so that the row changes to them ("b.c", 7, "i > 2")
    // differ from real values and not only from defaults.
    BreakpointRequest base(1);
    base.fileName = QStringLiteral("a.c");
    base.lineNumber = 3;
    base.condition = "i>1";
    BreakpointRequest other = base;
    change(other);
    // Both directions are compared, so differences must not depend on the side it is called on,
    // and sameAs must hold exactly when no bit is set.
    QCOMPARE(int(base.differences(other)), parts);
    QCOMPARE(int(other.differences(base)), parts);
    QCOMPARE(base.sameAs(other), parts == 0);
}

void TestBreakpoint::codeBreakpoints_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("code");

    // Type 1 counts as code unless the file ends in .qml or .js, in any letter case. Type 2 counts
    // as code even for a QML file, types 12 and 13 are not code here, and type 3 is code without a
    // file.
    QTest::newRow("C source") << 1 << QStringLiteral("main.c") << true;
    QTest::newRow("QML in capitals") << 1 << QStringLiteral("Main.QML") << false;
    QTest::newRow("script") << 1 << QStringLiteral("a.Js") << false;
    QTest::newRow("QML by function") << 2 << QStringLiteral("Main.qml") << true;
    QTest::newRow("type 12") << 12 << QString() << false;
    QTest::newRow("type 13") << 13 << QString() << false;
    QTest::newRow("address") << 3 << QString() << true;
}

void TestBreakpoint::codeBreakpoints()
{
    QFETCH(int, type);
    QFETCH(QString, file);
    QFETCH(bool, code);
    BreakpointRequest request(type);
    request.fileName = file;
    QCOMPARE(request.isCodeBreakpoint(), code);
}

void TestBreakpoint::locationsTakeReadableFilesOnly()
{
    // A real file is created because setLocation is expected to take only a file name that can be
    // read.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("main.c"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    BreakpointRequest request(1);
    // A quoted path followed by :12 sets both the file name and the line.
    request.setLocation("\"" + path.toUtf8() + "\":12");
    QCOMPARE(request.fileName, path);
    QCOMPARE(request.lineNumber, 12);

    request.setLocation(folder.filePath(QStringLiteral("gone.c")).toUtf8() + ":7");
    QCOMPARE(request.fileName, path);
    QCOMPARE(request.lineNumber, 7);

    // A bare number is taken as a line alone and leaves the file name as it was.
    request.setLocation("40");
    QCOMPARE(request.lineNumber, 40);
    QCOMPARE(request.fileName, path);

    // Empty bytes change nothing, so the line stays 40.
    request.setLocation(QByteArray());
    QCOMPARE(request.lineNumber, 40);
}

void TestBreakpoint::takeRequestForgetsGdbsAnswerButNotPending()
{
    // A fresh report has type 0; the fields set next stand for what GDB reported back.
    BreakpointReport report;
    QCOMPARE(report.type, 0);
    report.pending = false;
    report.number = BreakpointNumber("4.1");
    report.hitCount = 3;
    report.multiple = true;
    report.correctedLineNumber = 9;

    BreakpointRequest request(3);
    request.address = 0x8000044;
    request.spare2 = 5;
    // takeRequest is expected to copy the request's parts, spare2 included, and to clear number,
    // hit count, multiple and corrected line while leaving pending as it was set.
    report.takeRequest(request);
    QCOMPARE(report.type, 3);
    QCOMPARE(report.address, quint64(0x8000044));
    QCOMPARE(report.spare2, quint32(5));
    QVERIFY(!report.number.isValid());
    QCOMPARE(report.hitCount, 0);
    QVERIFY(!report.multiple);
    QCOMPARE(report.correctedLineNumber, 0);
    QVERIFY(!report.pending);
}

void TestBreakpoint::textFormsAreExact()
{
    BreakpointRequest request(1);
    request.fileName = QStringLiteral("/p/main.c");
    request.lineNumber = 12;
    // Only the parts that are set appear, in a fixed order, with file and line joined by a colon
    // and the enabled state in brackets.
    QCOMPARE(request.text(),
             QStringLiteral("Type: 1 FileName: /p/main.c:12 PathUsage: 0 [enabled]"));

    request.type = 10;
    request.address = 255;
    request.enabled = false;
    request.condition = "i>1";
    request.ignoreCount = 2;
    request.tracepoint = true;
    request.module = QStringLiteral("m");
    request.command = QStringLiteral("c");
    request.message = QStringLiteral("s");
    // With the optional parts set, the order is type, address, enabled state, condition, ignore
    // count, tracepoint, module, command and message; no file part appears because fileName is
    // empty.
    QCOMPARE(request.text(), QStringLiteral("Type: 10 Address: 255 [disabled] Condition: i>1 "
                                            "IgnoreCount: 2 [tracepoint] Module: m Command: c "
                                            "Message: s"));
    // Assigning a fresh request resets every part, so only the expression follows the type here.
    request = BreakpointRequest(11);
    request.expression = QStringLiteral("x[2]");
    QCOMPARE(request.text(), QStringLiteral("Type: 11 Expression: x[2] [enabled]"));
    request = BreakpointRequest(5);
    QCOMPARE(request.text(), QStringLiteral("Type: 5 [enabled]"));

    BreakpointReport report;
    // A report appends its own parts after the request text, each followed by a blank, which gives
    // the trailing blank after "times".
    QCOMPARE(report.text(),
             QStringLiteral("Type: 0 [enabled] Number: <invalid bkpt> [pending] Hit: 0 times "));
    report.type = 12;
    report.functionName = QStringLiteral("main");
    report.number = BreakpointNumber("2.1");
    report.pending = false;
    report.multiple = true;
    report.correctedLineNumber = 30;
    report.hitCount = 4;
    // The expected text shows main twice, as FunctionName among the request parts and as Function
    // among the report parts, and multiple prints as 1.
    QCOMPARE(report.text(), QStringLiteral("Type: 12 FunctionName: main [enabled] Number: 2.1 "
                                           "Function: main Multiple: 1 CorrectedLineNumber: 30 "
                                           "Hit: 4 times "));
}

QTEST_GUILESS_MAIN(TestBreakpoint)
#include "tst_breakpoint.moc"
