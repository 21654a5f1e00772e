#include "firmware/makefilerewrite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray toolLines = "C_INCLUDES += -Icorvane\n"
                             "CC = \"/arm bin/arm-none-eabi-gcc\"\n"
                             "AS = \"/arm bin/arm-none-eabi-gcc\" -x assembler-with-cpp\n"
                             "CP = \"/arm bin/arm-none-eabi-objcopy\"\n"
                             "AR = \"/arm bin/arm-none-eabi-ar\"\n"
                             "SZ = \"/arm bin/arm-none-eabi-size\"\n"
                             "header:\n"
                             "\t@echo $(C_INCLUDES) $(C_DEFS) $(C_SOURCES) $(ASM_SOURCES)\n"
                             "\n";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class TestMakefileRewrite : public QObject
{
    Q_OBJECT

private slots:
    void ruleText_data();
    void ruleText();
    void librariesComeFromTheFolder();
    void cubeboardGoldens_data();
    void cubeboardGoldens();
    void unchangedRuleKeepsItsTime();
};

void TestMakefileRewrite::ruleText_data()
{
    QTest::addColumn<QByteArray>("makefile");
    QTest::addColumn<QStringList>("libraries");
    QTest::addColumn<QByteArray>("sourceText");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray build = "C_SOURCES += corvane/m0.c corvane/task.c";
    QTest::newRow("no library, a comment first")
        << QByteArray("# exported\nall:\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \n# exported\nall:\n" + toolLines;
    QTest::newRow("no library, TARGET first keeps its line")
        << QByteArray("TARGET = fw\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nTARGET = fw\n" + toolLines;
    QTest::newRow("no make file") << QByteArray() << QStringList{} << QByteArray()
                                  << "C_SOURCES = \n" + toolLines;
    QTest::newRow("two libraries, each its own line")
        << QByteArray("TARGET = fw\n") << QStringList{"drv:a.c,b.c", "util:u.c"} << QByteArray()
        << "C_SOURCES =  Libs/drv/a.c  Libs/drv/b.c \nC_SOURCES +=  Libs/util/u.c \nTARGET = fw\n"
           "C_INCLUDES += -Icorvane\nC_INCLUDES += -ILibs/drv\nC_INCLUDES += -ILibs/util\n" +
               toolLines.mid(24);
    QTest::newRow("header mode: every C_SOURCE line opens a continuation")
        << QByteArray("C_SOURCES = \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCE_EXTRA = y.c\n")
        << QStringList{} << QByteArray()
        << "C_SOURCES = \nC_SOURCES += \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCES += \\\n" + toolLines;
    QTest::newRow("build mode: generated sources once, main source replaced")
        << QByteArray("C_SOURCES = \\\nSrc/main.c \\\nSrc/x.c\nC_SOURCES2 = \\\nz.c\n"
                      "OBJ = Src/main.c Src/main.c\n")
        << QStringList{} << build
        << "C_SOURCES = \n" + build +
               " \\\nSrc/cvmain.c \\\nSrc/x.c\nC_SOURCES += \\\nz.c\n"
               "OBJ = Src/cvmain.c Src/cvmain.c\n" +
               toolLines;
    QTest::newRow("header mode: -include at line start dropped, later kept")
        << QByteArray("-include $(wildcard build/*.d)\nX = a -include b\n") << QStringList{}
        << QByteArray() << "C_SOURCES = \nX = a -include b\n" + toolLines;
    QTest::newRow("build mode keeps make's dependency files")
        << QByteArray("-include $(wildcard build/*.d)\n") << QStringList{} << build
        << "C_SOURCES = \n-include $(wildcard build/*.d)\n" + toolLines;
    QTest::newRow("CR LF in, LF out; other bytes unchanged")
        << QByteArray("A = \xe4\xff\r\nB = 1\r\n") << QStringList{} << QByteArray()
        << "C_SOURCES = \nA = \xe4\xff\nB = 1\n" + toolLines;
}

void TestMakefileRewrite::ruleText()
{
    QFETCH(QByteArray, makefile);
    QFETCH(QStringList, libraries);
    QFETCH(QByteArray, sourceText);

    QList<MakefileRewrite::Library> libs;
    for (const QString& entry : libraries) {
        MakefileRewrite::Library library;
        library.name = entry.section(QLatin1Char(':'), 0, 0);
        for (const QString& source : entry.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
            library.sources << source.toUtf8();
        }
        libs << library;
    }
    QTEST(MakefileRewrite::ruleText(makefile, libs, sourceText, QStringLiteral("/arm bin")),
          "expected");
}

void TestMakefileRewrite::librariesComeFromTheFolder()
{
    QTemporaryDir folder;
    const QString root = folder.path();
    writeFile(root + "/Libs/drv/sources", "a.c\n\nb.c\n");
    writeFile(root + "/Libs/drv/one.task", "x");
    writeFile(root + "/Libs/drv/two.task", "x");
    writeFile(root + "/Libs/Alpha/sources", "c.c\r\n");
    writeFile(root + "/Libs/empty/readme.txt", "not a library");
    writeFile(root + "/Libs/sources", "top.c\n");

    const QList<MakefileRewrite::Library> libraries = MakefileRewrite::scanLibraries(root);
    QStringList names;
    for (const auto& library : libraries) {
        names << library.name;
    }
    // Name order ignoring case; "." is a library when Libs itself holds a sources file.
    QCOMPARE(names, (QStringList{".", "Alpha", "drv"}));
    QCOMPARE(libraries.at(1).sources, (QList<QByteArray>{"c.c"}));
    QCOMPARE(libraries.at(2).sources, (QList<QByteArray>{"a.c", "b.c"}));
    QCOMPARE(libraries.at(2).taskFiles,
             (QStringList{root + "/Libs/drv/one.task", root + "/Libs/drv/two.task"}));

    QStringList tasks;
    QCOMPARE(MakefileRewrite::write(root, QByteArray(), "/arm", &tasks), QString());
    QCOMPARE(tasks.size(), 2);
    QVERIFY(readFile(root + "/.rule")
                .startsWith("C_SOURCES =  Libs/./top.c \nC_SOURCES +=  "
                            "Libs/Alpha/c.c \nC_SOURCES +=  Libs/drv/a.c "
                            " Libs/drv/b.c \nC_INCLUDES += -Icorvane\n"));
}

void TestMakefileRewrite::cubeboardGoldens_data()
{
    QTest::addColumn<QByteArray>("sourceText");
    QTest::addColumn<QString>("golden");
    QTest::newRow("header mode") << QByteArray() << "rule-header";
    QTest::newRow("build mode") << QByteArray(
                                       "C_SOURCES += corvane/m0.c corvane/m1.c corvane/task.c")
                                << "rule-build";
}

void TestMakefileRewrite::cubeboardGoldens()
{
    QFETCH(QByteArray, sourceText);
    QFETCH(QString, golden);
    const QString board = QStringLiteral(CORVANE_TEST_DATA "/cubeboard");
    QCOMPARE(MakefileRewrite::ruleText(readFile(board + "/Makefile"),
                                       MakefileRewrite::scanLibraries(board), sourceText,
                                       QStringLiteral("/opt/tools dir/4.9/bin")),
             readFile(QStringLiteral(CORVANE_TEST_DATA "/firmware/") + golden));
}

void TestMakefileRewrite::unchangedRuleKeepsItsTime()
{
    QTemporaryDir folder;
    writeFile(folder.filePath("Makefile"), "C_SOURCES = a.c\n");
    QCOMPARE(MakefileRewrite::write(folder.path(), QByteArray(), "/arm"), QString());
    const QString rule = folder.filePath(".rule");
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    {
        QFile file(rule);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    QCOMPARE(MakefileRewrite::write(folder.path(), QByteArray(), "/arm"), QString());
    QCOMPARE(QFileInfo(rule).lastModified().toSecsSinceEpoch(), old.toSecsSinceEpoch());
    QCOMPARE(MakefileRewrite::write(folder.path(), "C_SOURCES += corvane/task.c", "/arm"),
             QString());
    QVERIFY(QFileInfo(rule).lastModified() > old);
}

QTEST_GUILESS_MAIN(TestMakefileRewrite)
#include "tst_makefilerewrite.moc"
