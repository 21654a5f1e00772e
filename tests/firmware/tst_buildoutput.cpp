// What make prints, read two ways: the build's lines coloured by what they report, and the
// header run's words split into the code analysis's two files.
#include "firmware/headerflags.h"
#include "firmware/outputclassifier.h"

#include <QTemporaryDir>
#include <QTest>

using Kind = OutputClassifier::Kind;
// Registers Kind with Qt's meta-type system, which QTest needs before it can use Kind as a data
// column type.
Q_DECLARE_METATYPE(OutputClassifier::Kind)

class TestBuildOutput : public QObject
{
    Q_OBJECT

private slots:
    void classify_data();
    void classify();
    void headerFlags_data();
    void headerFlags();
    void headerFlagsWritten();
};

// Each row gives one output line and its kind under the default rules and under the Firmware
// rules.
void TestBuildOutput::classify_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Kind>("common");
    QTest::addColumn<Kind>("firmware");

    // Default rules mark only the .cpp lines here, with a note counting as a warning; Firmware
    // rules also find the lower-case words anywhere, even inside a file name or in denote, but
    // never ERROR.
    QTest::newRow(".cpp error") << "a/b.cpp:12: error: x" << Kind::Error << Kind::Error;
    QTest::newRow(".cpp warning") << "b.cpp:3: warning: y" << Kind::Warning << Kind::Warning;
    QTest::newRow(".cpp note") << "b.cpp:3: note: y" << Kind::Warning << Kind::Warning;
    QTest::newRow(".c with column") << "Src/cvmain.c:12:5: error: z" << Kind::Plain << Kind::Error;
    QTest::newRow(".c warning") << "led.c:4:1: warning: w" << Kind::Plain << Kind::Warning;
    QTest::newRow("a file named error") << "gcc -c error_handler.c" << Kind::Plain << Kind::Error;
    QTest::newRow("note inside a word") << "denote" << Kind::Plain << Kind::Warning;
    QTest::newRow("case counts") << "ERROR" << Kind::Plain << Kind::Plain;
    QTest::newRow("plain") << "mkdir build" << Kind::Plain << Kind::Plain;
}

void TestBuildOutput::classify()
{
    QFETCH(QString, line);
    QTEST(OutputClassifier().classify(line), "common");
    QTEST(OutputClassifier(OutputClassifier::Rules::Firmware).classify(line), "firmware");
}

// Words are split at each single blank: -D words and -I folders go to the clang file, a bare -I is
// dropped, and every other word goes to the dummy file.
void TestBuildOutput::headerFlags_data()
{
    QTest::addColumn<QByteArray>("printed");
    QTest::addColumn<QByteArray>("clang");
    QTest::addColumn<QByteArray>("dummy");

    QTest::newRow("nothing printed") << QByteArray() << QByteArray("\n") << QByteArray("\n\n");
    // With base /p q, -IInc becomes -I/p q/Inc while -I/usr/include stays, since only a relative
    // folder gets the base in front.
    QTest::newRow("include, bare -I, define, sources")
        << QByteArray("-IInc -I -DSTM32F100xB Src/main.c x.s\n")
        << QByteArray("-I/p q/Inc\n-DSTM32F100xB\n\n") << QByteArray("Src/main.c\nx.s\n\n\n");
    QTest::newRow("absolute include stays")
        << QByteArray("-I/usr/include") << QByteArray("-I/usr/include\n\n") << QByteArray("\n");
    // Splitting at single blanks leaves an empty word between two blanks, which gives its own
    // empty dummy line.
    QTest::newRow("two blanks give an empty word")
        << QByteArray("a.c  b.c") << QByteArray("\n") << QByteArray("a.c\n\nb.c\n\n");
    QTest::newRow("quoted definition cut at blanks")
        << QByteArray("-DNAME=\"a b\"") << QByteArray("-DNAME=\"a\n\n") << QByteArray("b\"\n\n");
    QTest::newRow("UTF-8 folder names pass")
        << QByteArray("-ILibs/\xc3\xa4") << QByteArray("-I/p q/Libs/\xc3\xa4\n\n")
        << QByteArray("\n");
}

void TestBuildOutput::headerFlags()
{
    QFETCH(QByteArray, printed);
    const HeaderFlags flags(printed, QStringLiteral("/p q"));
    QTEST(flags.clangComplete(), "clang");
    QTEST(flags.dummy(), "dummy");
}

void TestBuildOutput::headerFlagsWritten()
{
    QTemporaryDir folder;
    const HeaderFlags flags("-IInc a.c\n", folder.path());
    // An empty string from write means both files were written.
    QCOMPARE(flags.write(folder.path()), QString());
    QFile clang(folder.filePath(".clang_complete"));
    QVERIFY(clang.open(QIODevice::ReadOnly));
    // The clang file ends in one extra empty line and the dummy file in two.
    QCOMPARE(clang.readAll(), "-I" + folder.path().toUtf8() + "/Inc\n\n");
    QFile dummy(folder.filePath(".dummy"));
    QVERIFY(dummy.open(QIODevice::ReadOnly));
    QCOMPARE(dummy.readAll(), QByteArray("a.c\n\n\n"));
}

QTEST_GUILESS_MAIN(TestBuildOutput)
#include "tst_buildoutput.moc"
