// functionBody: which texts hold one function with a body, and which body.
#include "codegen/functionbody.h"

#include <QtTest>

// Table-driven test of functionBody: each row states whether a text is accepted and, if it is, the
// exact body it must yield.
class TestFunctionBody : public QObject
{
    Q_OBJECT

private slots:
    void acceptance_data();
    void acceptance();
};

// An accepted text yields its body from the opening brace to the matching closing brace.
// Whitespace and comments outside the braces are dropped, and everything inside is kept verbatim.
void TestFunctionBody::acceptance_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("body");

    QTest::newRow("void function")
        << "void tick(void)\n{\n    evt();\n}" << true << "{\n    evt();\n}";
    QTest::newRow("pointer parameter")
        << "int f(void *p){ return p != 0; }" << true << "{ return p != 0; }";
    // Text that is only a body, with no head, is accepted. The leading spaces and the trailing
    // newline are trimmed away.
    QTest::newRow("a body already") << "  {\n    a();\n}\n" << true << "{\n    a();\n}";
    QTest::newRow("nested braces")
        << "void f(){ if (a) { b(); } }" << true << "{ if (a) { b(); } }";
    QTest::newRow("brace in a string") << "void f(){ puts(\"}\"); }" << true << "{ puts(\"}\"); }";
    // In C the text reads '\'' here. The escaped quote must not end the char literal, or the later
    // closing brace would be miscounted.
    QTest::newRow("brace in a char")
        << "void f(){ c = '}'; d = '\\''; }" << true << "{ c = '}'; d = '\\''; }";
    QTest::newRow("brace in comments")
        << "void f(){ /* } */ a(); // }\n}" << true << "{ /* } */ a(); // }\n}";
    // Comments before the head, between head and body, and after the body are all skipped, and
    // none of them reaches the result.
    QTest::newRow("comments around")
        << "/* head */ void f() /* here */ {\n}\n// after\n/* and */" << true << "{\n}";
    QTest::newRow("no body") << "void f();" << false << QString();
    QTest::newRow("empty") << "" << false << QString();
    QTest::newRow("two functions") << "void f(){}\nvoid g(){}" << false << QString();
    QTest::newRow("code after the body") << "void f(){} int x;" << false << QString();
    // Anything but whitespace or comments between the parameter list and the body causes
    // rejection, even a qualifier such as const.
    QTest::newRow("code between head and body") << "void f() const {}" << false << QString();
    QTest::newRow("unbalanced, open") << "void f(){ if (a) { }" << false << QString();
    QTest::newRow("unbalanced, closed") << "void f(){ } }" << false << QString();
}

// The result is dereferenced only when the row expects acceptance, so a rejected text never reads
// an empty optional.
void TestFunctionBody::acceptance()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    QFETCH(QString, body);

    const std::optional<QString> result = functionBody(text);
    QCOMPARE(result.has_value(), accepted);
    if (accepted) {
        QCOMPARE(*result, body);
    }
}

QTEST_GUILESS_MAIN(TestFunctionBody)
#include "tst_functionbody.moc"
