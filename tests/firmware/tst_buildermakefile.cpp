/*
 * Checks BuilderMakefile by running real make on the blink project, copied into the private home's
 * build folder, and an upload through a shell script that records its arguments and working
 * folder. init makes a fresh builder and script for each test. It sends the builder's logCommand
 * and logError signals into one list, so each test compares the exact order of commands and
 * errors. The upload cases pin how {port}, {rate} and {file} are filled in. The scan cases run
 * scanIncludes over a small library tree in a temporary folder.
 */
#include "boardfixture.h"
#include "files/folders.h"
#include "firmware/buildermakefile.h"

#include <QTemporaryDir>
#include <QTest>

using namespace boardfixture;

// Real make on a small project in the private home's build folder; the
// upload through a recording program in a paths folder.
class TestBuilderMakefile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void buildRunsMakeThenTheUploadCommand();
    void buildWithoutUploadRunsOnlyMake();
    void uploadWithoutFirmwareFails();
    void failedMakeStopsBeforeTheUpload();
    void sourceTypes();
    void scanVisitsEachLibraryOnce();
    void scanStopsWhenAFolderCannotBeMade();

private:
    // Every logCommand and logError emission in arrival order: commands as "cmd: " plus the words
    // joined by single blanks, errors as "red: " plus the line.
    QStringList logged;
    std::unique_ptr<QTemporaryDir> m_tools;
    std::unique_ptr<BuilderMakefile> m_builder;
    QString m_record;
};

void TestBuilderMakefile::init()
{
    m_tools = std::make_unique<QTemporaryDir>();
    m_record = m_tools->filePath(QStringLiteral("record.txt"));
    QVERIFY(copyTree(QStringLiteral(CORVANE_TEST_DATA "/makebuild/blink"),
                     buildFolder().absoluteFilePath(QStringLiteral("blink"))));
    // The script prints each argument in brackets, so an empty argument shows as [], and then
    // appends its working folder; the record file exists only if the upload ran.
    writeFile(m_tools->filePath(QStringLiteral("upload/prog")),
              "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" + m_record.toUtf8() +
                  "'\npwd >> '" + m_record.toUtf8() + "'\n",
              true);
    m_builder = std::make_unique<BuilderMakefile>();
    m_builder->name = QStringLiteral("blink");
    m_builder->port = QStringLiteral("/dev/ttyUSB0");
    m_builder->rate = QStringLiteral("115200");
    m_builder->programFolder = m_tools->path();
    // Beside upload the list holds an empty entry and a folder that does not exist; the upload
    // tests still expect prog to be found under programFolder/upload.
    m_builder->paths = QStringLiteral("upload;;missing");
    logged.clear();
    connect(m_builder.get(), &Builder::logCommand, this,
            [this](const QStringList& words) { logged << "cmd: " + words.join(' '); });
    connect(m_builder.get(), &Builder::logError, this,
            [this](const QString& line) { logged << "red: " + line; });
}

void TestBuilderMakefile::cleanup()
{
    m_builder.reset();
    removeFolder(buildFolder().absoluteFilePath(QStringLiteral("blink")));
}

void TestBuilderMakefile::buildRunsMakeThenTheUploadCommand()
{
    // Two blanks before -U give an empty word; -U{file} is left as written while the lone {file}
    // becomes build/blink.hex.
    m_builder->uploadCommand = QStringLiteral("prog -P {port} -b {rate}  -U{file} {file}");
    QVERIFY(m_builder->build(true));
    QVERIFY(QFile::exists(m_builder->firmwarePath() + QStringLiteral("/blink.hex")));
    QCOMPARE(logged,
             (QStringList{"cmd: make",
                          "cmd: prog -P /dev/ttyUSB0 -b 115200  -U{file} build/blink.hex"}));
    // Traced: the record reads [-P][/dev/ttyUSB0][-b][115200][][-U{file}][build/blink.hex] and
    // then the canonical build path, so the upload runs inside buildPath with the firmware named
    // relatively.
    QCOMPARE(QString::fromUtf8(readFile(m_record)),
             "[-P][/dev/ttyUSB0][-b][115200][][-U{file}][build/blink.hex]" +
                 QDir(m_builder->buildPath()).canonicalPath() + "\n");
}

void TestBuilderMakefile::buildWithoutUploadRunsOnlyMake()
{
    m_builder->uploadCommand = QStringLiteral("prog {file}");
    QVERIFY(m_builder->build(false));
    QCOMPARE(logged, QStringList{"cmd: make"});
    QVERIFY(!QFile::exists(m_record));
}

void TestBuilderMakefile::uploadWithoutFirmwareFails()
{
    // A Makefile whose only rule succeeds silently, so make passes but leaves no .hex for the
    // upload to find.
    writeFile(buildFolder().absoluteFilePath(QStringLiteral("blink/Makefile")), "all:\n\t@true\n");
    m_builder->uploadCommand = QStringLiteral("prog {file}");
    QVERIFY(!m_builder->build(true));
    QCOMPARE(logged, (QStringList{"cmd: make", "red: No firmware file (*.hex) in " +
                                                   m_builder->firmwarePath() + "."}));
    QVERIFY(!QFile::exists(m_record));
}

void TestBuilderMakefile::failedMakeStopsBeforeTheUpload()
{
    // The recipe runs false, so make exits non-zero; the log then holds only the make command,
    // with no red line and no upload.
    writeFile(buildFolder().absoluteFilePath(QStringLiteral("blink/Makefile")), "all:\n\tfalse\n");
    m_builder->uploadCommand = QStringLiteral("prog {file}");
    QVERIFY(!m_builder->build(true));
    QCOMPARE(logged, QStringList{"cmd: make"});
    QVERIFY(!QFile::exists(m_record));
}

void TestBuilderMakefile::sourceTypes()
{
    // The case of the extension matters: lower-case .s and upper-case .S give different types.
    QCOMPARE(BuilderMakefile::sourceType(QStringLiteral("start.s")), 3);
    QCOMPARE(BuilderMakefile::sourceType(QStringLiteral("start.S")), 2);
    QCOMPARE(BuilderMakefile::sourceType(QStringLiteral("a.cxx")), 1);
    QCOMPARE(BuilderMakefile::sourceType(QStringLiteral("m.c")), 0);
}

void TestBuilderMakefile::scanVisitsEachLibraryOnce()
{
    QTemporaryDir tree;
    const QString libs = tree.filePath(QStringLiteral("libs"));
    // Wire.h includes itself and twi.h includes Wire.h back, so the scan meets cycles that must
    // not list a folder twice; stdio.h matches no library.
    writeFile(libs + "/Wire/Wire.h", "#include \"Wire.h\"\n#include <stdio.h>\n");
    writeFile(libs + "/Wire/Wire.cpp", "#include \"Wire.h\"\n#include \"utility/twi.h\"\n");
    writeFile(libs + "/Wire/utility/twi.h", "#include \"twi.h\"\n#include <Wire.h>\n");
    writeFile(libs + "/Wire/utility/twi.c", "  #include <twi.h>\n");
    // The first root does not exist, so finding Wire needs the search to go on to the second.
    m_builder->libraryRoots = {tree.filePath(QStringLiteral("none")), libs};
    const QString build = tree.filePath(QStringLiteral("build"));
    QDir().mkpath(build);
    QStringList visited;
    QVERIFY(m_builder->scanIncludes("#include <Wire.h>\n#include \"Wire.h\"\n#include <stdio.h>\n"
                                    "#include <>\n",
                                    visited, build));
    // The empty <> include and the system header add nothing; each library folder appears once, in
    // this order.
    QCOMPARE(visited, (QStringList{libs + "/Wire", libs + "/Wire/utility"}));
    QVERIFY(QFileInfo(build + "/Wire/utility").isDir());
    // The build folder mirrors the library layout, with Wire as its only top-level folder.
    QCOMPARE(QDir(build).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"Wire"});
    QVERIFY(!logged.contains(QStringLiteral("red: Failed to create build directory.")));
}

void TestBuilderMakefile::scanStopsWhenAFolderCannotBeMade()
{
    QTemporaryDir tree;
    writeFile(tree.filePath(QStringLiteral("libs/SPI/SPI.h")), "\n");
    writeFile(tree.filePath(QStringLiteral("notafolder")), "x");
    m_builder->libraryRoots = {tree.filePath(QStringLiteral("libs"))};
    QStringList visited;
    // The build folder given is a regular file, so no folder can be made under it and the scan
    // returns false.
    QVERIFY(!m_builder->scanIncludes("#include <SPI.h>\n", visited,
                                     tree.filePath(QStringLiteral("notafolder"))));
    QCOMPARE(logged, QStringList{"red: Failed to create build directory."});
}

QTEST_GUILESS_MAIN(TestBuilderMakefile)
#include "tst_buildermakefile.moc"
