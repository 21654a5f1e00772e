/*
 * Tests parsePrototype, which reads a function's text into the name, return type, parameter types,
 * parameter names and code of an Interface, and removeComments, which returns text with its
 * comments taken out. Each data function builds a table of named rows. Each test slot fetches one
 * row, calls the function under test and checks every field with QTEST against the column of the
 * same name. The failure table starts from a filled target to show which fields a failed read has
 * written. The last test checks that a long body still parses.
 */
#include "codegen/parseprototype.h"
#include "model/interface.h"

#include <QtTest>

// A function held as text, read into an Interface. Rows marked "mended" read
// differently from a plain regular-expression reading: blanks next to the
// parentheses and commas separate nothing, a list of exactly "void" is no
// parameter while "void *p" is one, "\r" is white space, comment markers in
// literals are text, and a comment that took line breaks leaves one.
class TestParsePrototype : public QObject
{
    Q_OBJECT

private slots:
    void readsTheFunction_data();
    void readsTheFunction();
    void failedReadsWriteOnlyTheSteps_data();
    void failedReadsWriteOnlyTheSteps();
    void removesComments_data();
    void removesComments();
    void longTextsStayLinear();
};

void TestParsePrototype::readsTheFunction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("parameterTypes");
    QTest::addColumn<QStringList>("parameterNames");
    QTest::addColumn<QString>("code");

    const QStringList none;
    QTest::newRow("void list") << "void f(void)" << true << "f"
                               << "void" << none << none << "void f(void)";
    QTest::newRow("empty list") << "void f()" << true << "f"
                                << "void" << none << none << "void f()";
    // Only a list that is exactly "void" means no parameter. Here "void *p" is read as the type
    // "void *" and the name "p", so one parameter is expected.
    QTest::newRow("mended: void pointer is a parameter")
        << "void f(void *p)" << true << "f"
        << "void" << QStringList{"void *"} << QStringList{"p"} << "void f(void *p)";
    QTest::newRow("pointer return")
        << "char* get(int n)" << true << "get"
        << "char *" << QStringList{"int"} << QStringList{"n"} << "char* get(int n)";
    // Each star becomes its own word of the type, so "char **" is expected as "char * *" and not
    // as "char **".
    QTest::newRow("double pointer") << "char **get(void)" << true << "get"
                                    << "char * *" << none << none << "char **get(void)";
    // Runs of blanks and line breaks in the head become single spaces in the type. The code column
    // still holds the text as written, with its double blank and its line breaks.
    QTest::newRow("lines and runs of blanks")
        << "static unsigned  int\ncount(int a,\n char *p)" << true << "count"
        << "static unsigned int" << QStringList{"int", "char *"} << QStringList{"a", "p"}
        << "static unsigned  int\ncount(int a,\n char *p)";
    QTest::newRow("mended: blanks inside the parentheses")
        << "int f( int a )" << true << "f"
        << "int" << QStringList{"int"} << QStringList{"a"} << "int f( int a )";
    // The parameter "max" must not be taken for the function name, and the function name must not
    // be taken for the parameter.
    QTest::newRow("parameter named as the function")
        << "int max(int max)" << true << "max"
        << "int" << QStringList{"int"} << QStringList{"max"} << "int max(int max)";
    QTest::newRow("mended: blank before a comma")
        << "int f(int a , int b)" << true << "f"
        << "int" << QStringList{"int", "int"} << QStringList{"a", "b"} << "int f(int a , int b)";
    // The brackets stay with the name, so the type is "char" and the name is "buf[10]".
    QTest::newRow("array parameter")
        << "int f(char buf[10])" << true << "f"
        << "int" << QStringList{"char"} << QStringList{"buf[10]"} << "int f(char buf[10])";
    // The last word before the comma or parenthesis is taken as the name, and everything before it
    // as the type. That gives the type "int a =" and the name "5".
    QTest::newRow("default value")
        << "int f(int a = 5)" << true << "f"
        << "int" << QStringList{"int a ="} << QStringList{"5"} << "int f(int a = 5)";
    QTest::newRow("mended: CRLF lines")
        << "void f\r\n(int a)\r\n{ g(a); }" << true << "f"
        << "void" << QStringList{"int"} << QStringList{"a"} << "void f\r\n(int a)\r\n{ g(a); }";
    // The comment is removed from the code, but the blank before it and its line break stay.
    QTest::newRow("mended: line comment leaves its line break")
        << "void f(void) // note\n{\n}" << true << "f"
        << "void" << none << none << "void f(void) \n{\n}";
    // Removing the block comment keeps the blanks on both sides of it, which leaves two spaces
    // between "int" and "f".
    QTest::newRow("block comment in the head")
        << "int /* count */ f(int a)" << true << "f"
        << "int" << QStringList{"int"} << QStringList{"a"} << "int  f(int a)";
    // Only the first head is read, but the code column keeps the whole text, second function
    // included.
    QTest::newRow("two functions: the first")
        << "void a(int x){}\nvoid b(int y){}" << true << "a"
        << "void" << QStringList{"int"} << QStringList{"x"} << "void a(int x){}\nvoid b(int y){}";
    QTest::newRow("mended: comment markers in a literal")
        << "void f(int a)\n{\n    puts(\"http://x /* y */\");\n}" << true << "f"
        << "void" << QStringList{"int"} << QStringList{"a"}
        << "void f(int a)\n{\n    puts(\"http://x /* y */\");\n}";
    // A function pointer parameter is read as the type "void *" with the name "cb", and its own
    // parameter list "(int)" is dropped.
    QTest::newRow("function pointer parameter")
        << "void f(void (*cb)(int))" << true << "f"
        << "void" << QStringList{"void *"} << QStringList{"cb"} << "void f(void (*cb)(int))";
    // The comment holding non-Latin characters is removed with nothing left of it, so the
    // four-blank indent and the blank after the comment give five blanks before "a".
    QTest::newRow("non-Latin body")
        << "void f(int a)\n{\n    /* °C */ a = 1;\n}" << true << "f"
        << "void" << QStringList{"int"} << QStringList{"a"} << "void f(int a)\n{\n     a = 1;\n}";
}

void TestParsePrototype::readsTheFunction()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    Interface target;
    // parsePrototype must leave the caller's text as it found it. The copy taken before the call
    // is compared with the text afterwards.
    const QString before = text;
    QCOMPARE(parsePrototype(target, text), ok);
    QCOMPARE(text, before);
    QTEST(target.funName, "name");
    QTEST(target.funType, "type");
    QTEST(target.parameterTypes, "parameterTypes");
    QTEST(target.parameterNames, "parameterNames");
    QTEST(target.code, "code");
}

// What a failed read leaves in a filled target: each step writes as it
// succeeds, so later fields keep what they held.
void TestParsePrototype::failedReadsWriteOnlyTheSteps_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("type");

    // The read fails before any write, so the name and type keep "old" and "oldtype".
    QTest::newRow("empty text: untouched") << ""
                                           << "old"
                                           << "oldtype";
    QTest::newRow("no parenthesis: untouched") << "int x;"
                                               << "old"
                                               << "oldtype";
    // The name is written before the type is checked, so a head without a return type leaves the
    // name "foo" and an empty type.
    QTest::newRow("no return type") << "foo(int a) { }"
                                    << "foo"
                                    << "";
    // A parameter with only one word fails after the name and type are written. The parameter
    // lists keep their old values.
    QTest::newRow("one-word parameter") << "int f(a)"
                                        << "f"
                                        << "int";
    QTest::newRow("mended: one-word parameter after a comma") << "int f(int a, b)"
                                                              << "f"
                                                              << "int";
    // A comma with nothing after it fails on the empty parameter, again after the name and type
    // are written.
    QTest::newRow("empty last parameter") << "int f(int a,)"
                                          << "f"
                                          << "int";
}

void TestParsePrototype::failedReadsWriteOnlyTheSteps()
{
    QFETCH(QString, text);
    Interface target;
    // Every field is filled with a value that no row produces. Any field that a failed read writes
    // therefore shows up as changed.
    target.funName = QStringLiteral("old");
    target.funType = QStringLiteral("oldtype");
    target.parameterTypes = QStringList{QStringLiteral("long")};
    target.parameterNames = QStringList{QStringLiteral("z")};
    target.code = QStringLiteral("old code");

    QVERIFY(!parsePrototype(target, text));
    QTEST(target.funName, "name");
    QTEST(target.funType, "type");
    // In every row the parameter lists and the code are never written by a failed read.
    QCOMPARE(target.parameterTypes, QStringList{QStringLiteral("long")});
    QCOMPARE(target.parameterNames, QStringList{QStringLiteral("z")});
    QCOMPARE(target.code, QStringLiteral("old code"));
}

void TestParsePrototype::removesComments_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");

    // A line comment ends at its line break but leaves it in place, so the preprocessor lines stay
    // on their own lines.
    QTest::newRow("line comment keeps the next line") << "#ifdef DEBUG // x\nint a;\n#endif"
                                                      << "#ifdef DEBUG \nint a;\n#endif";
    // A line that held only a comment goes, and the blank lines around it shrink to a single line
    // break: "a\n\n// x\n\nb" becomes "a\nb".
    QTest::newRow("breaks around go, one stays") << "a\n\n// x\n\nb"
                                                 << "a\nb";
    QTest::newRow("inline block comment") << "a /* x */ b"
                                          << "a  b";
    // A block comment spanning lines goes along with the line breaks around it, leaving one break
    // between "a" and "b".
    QTest::newRow("block comment over lines") << "a\n/* x\ny */\nb"
                                              << "a\nb";
    QTest::newRow("line marker inside a block comment") << "a /* x // y */ b"
                                                        << "a  b";
    QTest::newRow("unclosed block comment stays") << "a /* x"
                                                  << "a /* x";
    QTest::newRow("comment at the end") << "a // x"
                                        << "a ";
    QTest::newRow("string literal") << "s = \"// not /* a comment\";"
                                    << "s = \"// not /* a comment\";";
    // The escaped quote does not end the literal, so the "//b" inside it stays. The real comment
    // after the semicolon goes.
    QTest::newRow("escaped quote") << "s = \"a\\\"//b\"; // c"
                                   << "s = \"a\\\"//b\"; ";
    // A slash inside a character literal does not start a comment.
    QTest::newRow("character literal") << "c = '/'; /* x */"
                                       << "c = '/'; ";
}

void TestParsePrototype::removesComments()
{
    QFETCH(QString, text);
    QTEST(removeComments(text), "clean");
}

// A large body must not make the head's pattern backtrack without end.
void TestParsePrototype::longTextsStayLinear()
{
    // Twenty thousand body lines, each ending in a line comment, make a text long enough for
    // runaway backtracking to show. The test passes only if the read finishes and still finds the
    // head.
    QString text = QStringLiteral("void f(int a)\n{\n");
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("    a = a + %1; // step\n").arg(i);
    text += u'}';
    Interface target;
    QVERIFY(parsePrototype(target, text));
    QCOMPARE(target.funName, QStringLiteral("f"));
    QCOMPARE(target.parameterNames, QStringList{QStringLiteral("a")});
}

QTEST_GUILESS_MAIN(TestParsePrototype)
#include "tst_parseprototype.moc"
