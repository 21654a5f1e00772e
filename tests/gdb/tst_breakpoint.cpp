// Breakpoint records: numbers of the form major.minor, the comparison of specifications part by
// part, locations, and the text forms.
#include "gdb/breakpointentrynumber.h"
#include "gdb/breakpointreport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using Change = std::function<void(BreakpointSpec&)>;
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
    void takeSpecForgetsGdbsAnswerButNotPending();
    void textFormsAreExact();
};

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
    QTest::newRow("invalid") << QByteArray("0.4") << 0 << 4 << QStringLiteral("<invalid bkpt>")
                             << QByteArray("<invalid bkpt>");
    QTest::newRow("no number") << QByteArray("x.y") << 0 << 0 << QStringLiteral("<invalid bkpt>")
                               << QByteArray("<invalid bkpt>");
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
    QCOMPARE(BreakpointNumber("3").withMinor(0).text(), QStringLiteral("3.1"));
    QCOMPARE(BreakpointNumber("3.1").toMajor().text(), QStringLiteral("3"));
    QVERIFY(BreakpointNumber("3").isMajor() && !BreakpointNumber("3").isMinor());

    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMajor()\" in BreakpointNumber");
    QCOMPARE(BreakpointNumber("3.1").withMinor(0), BreakpointNumber());
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMinor()\" in BreakpointNumber");
    QCOMPARE(BreakpointNumber("3").toMajor(), BreakpointNumber());
    QTest::ignoreMessage(QtDebugMsg, "SOFT ASSERT: \"isMinor()\" in BreakpointEntryNumber");
    QCOMPARE(BreakpointEntryNumber("3").toMajor(), BreakpointEntryNumber());

    QString printed;
    QDebug(&printed) << BreakpointNumber("3.2");
    QCOMPARE(printed.trimmed(), QStringLiteral("3.2"));
}

void TestBreakpoint::eachChangedPartIsNamed_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<int>("parts");

    const auto row = [](const char* name, Change change, int parts) {
        QTest::newRow(name) << change << parts;
    };
    row(
        "file", [](BreakpointSpec& s) { s.fileName = QStringLiteral("b.c"); }, 0x0001);
    row(
        "line", [](BreakpointSpec& s) { s.lineNumber = 7; }, 0x0001);
    row(
        "function", [](BreakpointSpec& s) { s.functionName = QStringLiteral("f"); }, 0x0002);
    row(
        "address", [](BreakpointSpec& s) { s.address = 16; }, 0x0004);
    row(
        "condition", [](BreakpointSpec& s) { s.condition = "i > 2"; }, 0x0010);
    row(
        "condition blanks only", [](BreakpointSpec& s) { s.condition = "  i>1 "; }, 0);
    row(
        "ignore count", [](BreakpointSpec& s) { s.ignoreCount = 2; }, 0x0020);
    row(
        "spare id", [](BreakpointSpec& s) { s.spareId = 0; }, 0x0040);
    row(
        "module", [](BreakpointSpec& s) { s.module = QStringLiteral("m"); }, 0x0080);
    row(
        "tracepoint", [](BreakpointSpec& s) { s.tracepoint = true; }, 0x0100);
    row(
        "enabled", [](BreakpointSpec& s) { s.enabled = false; }, 0x0200);
    row(
        "type", [](BreakpointSpec& s) { s.type = 2; }, 0x0400);
    row(
        "path usage", [](BreakpointSpec& s) { s.pathUsage = 1; }, 0x0800);
    row(
        "command", [](BreakpointSpec& s) { s.command = QStringLiteral("c"); }, 0x1000);
    row(
        "message", [](BreakpointSpec& s) { s.message = QStringLiteral("m"); }, 0x2000);
    // Neither the expression nor the three spare numbers take part: 0x0008 is never set.
    row(
        "expression", [](BreakpointSpec& s) { s.expression = QStringLiteral("x"); }, 0);
    row(
        "spares", [](BreakpointSpec& s) { s.spare1 = s.spare2 = s.spare3 = 9; }, 0);
}

void TestBreakpoint::eachChangedPartIsNamed()
{
    QFETCH(Change, change);
    QFETCH(int, parts);

    BreakpointSpec base(1);
    base.fileName = QStringLiteral("a.c");
    base.lineNumber = 3;
    base.condition = "i>1";
    BreakpointSpec other = base;
    change(other);
    QCOMPARE(int(base.differences(other)), parts);
    QCOMPARE(int(other.differences(base)), parts);
    QCOMPARE(base.sameAs(other), parts == 0);
}

void TestBreakpoint::codeBreakpoints_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("code");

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
    BreakpointSpec spec(type);
    spec.fileName = file;
    QCOMPARE(spec.isCodeBreakpoint(), code);
}

void TestBreakpoint::locationsTakeReadableFilesOnly()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("main.c"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    BreakpointSpec spec(1);
    spec.setLocation("\"" + path.toUtf8() + "\":12");
    QCOMPARE(spec.fileName, path);
    QCOMPARE(spec.lineNumber, 12);

    spec.setLocation(folder.filePath(QStringLiteral("gone.c")).toUtf8() + ":7");
    QCOMPARE(spec.fileName, path);
    QCOMPARE(spec.lineNumber, 7);

    spec.setLocation("40");
    QCOMPARE(spec.lineNumber, 40);
    QCOMPARE(spec.fileName, path);

    spec.setLocation(QByteArray());
    QCOMPARE(spec.lineNumber, 40);
}

void TestBreakpoint::takeSpecForgetsGdbsAnswerButNotPending()
{
    BreakpointReport report;
    QCOMPARE(report.type, 0);
    report.pending = false;
    report.number = BreakpointNumber("4.1");
    report.hitCount = 3;
    report.multiple = true;
    report.correctedLineNumber = 9;

    BreakpointSpec spec(3);
    spec.address = 0x8000044;
    spec.spare2 = 5;
    report.takeSpec(spec);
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
    BreakpointSpec spec(1);
    spec.fileName = QStringLiteral("/p/main.c");
    spec.lineNumber = 12;
    QCOMPARE(spec.text(), QStringLiteral("Type: 1 FileName: /p/main.c:12 PathUsage: 0 [enabled]"));

    spec.type = 10;
    spec.address = 255;
    spec.enabled = false;
    spec.condition = "i>1";
    spec.ignoreCount = 2;
    spec.tracepoint = true;
    spec.module = QStringLiteral("m");
    spec.command = QStringLiteral("c");
    spec.message = QStringLiteral("s");
    QCOMPARE(spec.text(), QStringLiteral("Type: 10 Address: 255 [disabled] Condition: i>1 "
                                         "IgnoreCount: 2 [tracepoint] Module: m Command: c "
                                         "Message: s"));
    spec = BreakpointSpec(11);
    spec.expression = QStringLiteral("x[2]");
    QCOMPARE(spec.text(), QStringLiteral("Type: 11 Expression: x[2] [enabled]"));
    spec = BreakpointSpec(5);
    QCOMPARE(spec.text(), QStringLiteral("Type: 5 [enabled]"));

    BreakpointReport report;
    QCOMPARE(report.text(),
             QStringLiteral("Type: 0 [enabled] Number: <invalid bkpt> [pending] Hit: 0 times "));
    report.type = 12;
    report.functionName = QStringLiteral("main");
    report.number = BreakpointNumber("2.1");
    report.pending = false;
    report.multiple = true;
    report.correctedLineNumber = 30;
    report.hitCount = 4;
    QCOMPARE(report.text(), QStringLiteral("Type: 12 FunctionName: main [enabled] Number: 2.1 "
                                           "Function: main Multiple: 1 CorrectedLineNumber: 30 "
                                           "Hit: 4 times "));
}

QTEST_GUILESS_MAIN(TestBreakpoint)
#include "tst_breakpoint.moc"
