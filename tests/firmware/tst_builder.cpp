/*
 * Tests the command-line builder's process runner, the choice of builder and toolkit for a
 * platform name, the STM32 and AVR toolkits' paths and flag lists, and BuilderCmd's compile,
 * download and build steps. Most tests write small /bin/sh scripts into a temporary folder made
 * for each test function, run them through a builder, and compare exact expectations against one
 * of two things: the builder's signals, gathered by LogRecord, or the arguments the scripts
 * appended to record.txt. init makes the folder before every test and data row. cleanup deletes it
 * and clears the STM32 toolkit's tools folder, because that toolkit is one shared instance and its
 * folder would otherwise carry into later tests.
 */
#include "firmware/builderarduino.h"
#include "firmware/buildercmd.h"
#include "firmware/createbuilder.h"
#include "firmware/toolkit.h"
#include "firmware/toolkitavr.h"
#include "firmware/toolkitforboard.h"
#include "firmware/toolkitstm32.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>

namespace {

// Collects what a builder logs, one entry a signal, in order.
struct LogRecord
{
    // Each signal kind gets its own prefix, so one list shows both the kind and the order of
    // output. Command words are joined with '|' so argument boundaries stay visible; for example
    // {"/bin/sh","-c","exit 3"} is recorded as "cmd: /bin/sh|-c|exit 3".
    explicit LogRecord(Builder* builder)
    {
        QObject::connect(builder, &Builder::logCommand, builder,
                         [this](const QStringList& words) { lines << "cmd: " + words.join('|'); });
        QObject::connect(builder, &Builder::log, builder,
                         [this](const QString& line) { lines << "plain: " + line; });
        QObject::connect(builder, &Builder::logError, builder,
                         [this](const QString& line) { lines << "red: " + line; });
        QObject::connect(builder, &Builder::logImportant, builder,
                         [this](const QString& line) { lines << "green: " + line; });
    }
    QStringList lines;
};

// Creates the parent folders, adds a /bin/sh first line and makes the file owner-executable, so a
// builder can start it by full path or find it through PATH. A failed open returns only from this
// helper; the calling test goes on.
void writeScript(const QString& path, const QByteArray& body)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Signal 0 only checks whether the process exists, and a nonzero result means it does not. The pid
// > 0 test matters because toLongLong gives 0 for an empty or unreadable file, and kill with 0 or
// -1 would address whole groups rather than one process.
bool processGone(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) != 0;
}

// Wraps a script as sh -c arguments, so one string containing ';' and '$$' runs as a single
// command whose program name is "sh".
QStringList shell(const QString& script)
{
    return {QStringLiteral("/bin/sh"), QStringLiteral("-c"), script};
}

} // namespace

class TestBuilder : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void searchPathAndEnvironment_data();
    void searchPathAndEnvironment();
    void failedRunsGiveMinusOneAndKeepTheirOutput_data();
    void failedRunsGiveMinusOneAndKeepTheirOutput();
    void overrunEndsTheChildByItsId();
    void outputComesAsWholeUtf8Lines();
    void classifiedLines_data();
    void classifiedLines();

    void builderForPlatform_data();
    void builderForPlatform();
    void kitForBoard_data();
    void kitForBoard();
    void toolPathTakesTheKitsFolderOrTheBareName();
    void avrRootIsSharedAndBuildsItsWords();
    void kitListsAsGccTakesThem();

    void sourceTypes_data();
    void sourceTypes();
    void compileRunsOneCommandPerSource();
    void downloadPassesTheLoadersThirtyTwoWords_data();
    void downloadPassesTheLoadersThirtyTwoWords();
    void buildReportsItsEndOnce_data();
    void buildReportsItsEndOnce();

private:
    // Recreated by init for every test function and data row, so scripts and records never leak
    // between rows.
    QTemporaryDir* m_dir = nullptr;
    // The file the fake tools append their program name and arguments to.
    QString m_record;
};

void TestBuilder::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    m_record = m_dir->filePath(QStringLiteral("record.txt"));
}

void TestBuilder::cleanup()
{
    // Clears the tools folder on the shared STM32 instance; without this, a folder set by one test
    // would point later tests at a deleted path.
    ToolkitStm32::instance().setToolsFolder(QString());
    delete m_dir;
    m_dir = nullptr;
}

void TestBuilder::searchPathAndEnvironment_data()
{
    QTest::addColumn<bool>("before");

    QTest::newRow("folders before the inherited PATH") << true;
    QTest::newRow("folders after the inherited PATH") << false;
}

// The probe is named without a folder, so it starts only if the builder adds bin to PATH. The
// trailing empty entry checks that blank folders are dropped, because an empty PATH entry would
// make sh search the current folder.
void TestBuilder::searchPathAndEnvironment()
{
    QFETCH(bool, before);
    const QString bin = m_dir->filePath(QStringLiteral("bin"));
    writeScript(bin + "/probe", "echo \"PATH=$PATH\"\necho \"HOME=$HOME\"\npwd\n");
    BuilderCmd builder;
    LogRecord record(&builder);
    Builder::RunOptions options;
    (before ? options.pathsBefore : options.pathsAfter) = QStringList{bin, QString()};
    options.workingFolder = m_dir->path();
    QCOMPARE(builder.runProgram({QStringLiteral("probe")}, options), 0);

    // The four expected lines are the command, PATH, HOME and the output of pwd.
    QCOMPARE(record.lines.size(), 4);
    QCOMPARE(record.lines[0], QStringLiteral("cmd: probe"));
    // Strips the "plain: PATH=" prefix, leaving only the colon-separated search path.
    const QString path = record.lines[1].mid(QStringLiteral("plain: PATH=").size());
    const QStringList entries = path.split(':');
    // With pathsBefore the folder must come first; with pathsAfter it must come last, behind the
    // inherited entries.
    QCOMPARE(before ? entries.first() : entries.last(), bin);
    QVERIFY2(!entries.contains(QString()), qPrintable(path));
    // More than one entry proves the inherited PATH was kept rather than replaced.
    QVERIFY(entries.size() > 1);
    // HOME must pass through unchanged, showing the environment is extended rather than rebuilt.
    QCOMPARE(record.lines[2], "plain: HOME=" + qEnvironmentVariable("HOME"));
    // Compared with the canonical path because pwd reports the resolved folder, which may differ
    // from the temporary path's spelling.
    QCOMPARE(record.lines[3], "plain: " + QDir(m_dir->path()).canonicalPath());
}

void TestBuilder::failedRunsGiveMinusOneAndKeepTheirOutput_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<QStringList>("expected");

    // The rows cover a program that never starts (only an error line), a crash (output before the
    // crash is kept, then "sh crashed"), and a plain nonzero exit (output kept, no error line).
    QTest::newRow("no start") << QStringList{"no-such-program-here"}
                              << QStringList{"cmd: no-such-program-here",
                                             "red: Cannot start program no-such-program-here"};
    QTest::newRow("crash") << shell("echo going; kill -SEGV $$")
                           << QStringList{"cmd: /bin/sh|-c|echo going; kill -SEGV $$",
                                          "plain: going", "red: sh crashed"};
    QTest::newRow("exit code") << shell("echo bad; exit 3")
                               << QStringList{"cmd: /bin/sh|-c|echo bad; exit 3", "plain: bad"};
}

void TestBuilder::failedRunsGiveMinusOneAndKeepTheirOutput()
{
    QFETCH(QStringList, command);
    QFETCH(QStringList, expected);
    BuilderCmd builder;
    LogRecord record(&builder);
    const int code = builder.runProgram(command, Builder::RunOptions());
    // Only the "exit code" row passes the program's own code through (3); a start failure and a
    // crash both return -1.
    QCOMPARE(code, QTest::currentDataTag() == QByteArray("exit code") ? 3 : -1);
    QCOMPARE(record.lines, expected);
}

// The script writes its pid and then execs sleep, so the recorded pid belongs to the sleeping
// process. After the 1000 ms limit, the runner must have ended that very process, not just the
// shell.
void TestBuilder::overrunEndsTheChildByItsId()
{
    const QString pidFile = m_dir->filePath(QStringLiteral("pid"));
    BuilderCmd builder;
    LogRecord record(&builder);
    Builder::RunOptions options;
    options.endLimitMs = 1000;
    const int code = builder.runProgram(
        shell(QStringLiteral("echo $$ > '%1'; echo started; exec sleep 30").arg(pidFile)), options);
    QCOMPARE(code, -1);
    // mid(1) skips the command line. The limit is reported in seconds, so 1000 ms appears as "1
    // s".
    QCOMPARE(record.lines.mid(1),
             (QStringList{"plain: started", "red: sh did not finish within 1 s"}));
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(processGone(file.readAll().trimmed().toLongLong()));
}

// The first chunk contains a NUL byte and ends in the middle of a line. The expected output shows
// the NUL dropped, "half" held back until the chunk after the 0.2 s pause completes it, and the
// final "last", which has no newline, still emitted when the program ends.
void TestBuilder::outputComesAsWholeUtf8Lines()
{
    BuilderCmd builder;
    LogRecord record(&builder);
    const QString script =
        QStringLiteral("printf 'Gr\\303\\266\\303\\237e \\000null\\nhalf'; sleep 0.2; "
                       "printf ' whole\\nlast'");
    QCOMPARE(builder.runProgram(shell(script), Builder::RunOptions()), 0);
    QCOMPARE(record.lines.mid(1), (QStringList{QStringLiteral("plain: Größe null"),
                                               "plain: half whole", "plain: last"}));
}

// Only the "file.cpp:line: error:" form goes red. Warnings and notes go green, while C sources and
// the line:column form stay plain.
void TestBuilder::classifiedLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("shown");

    QTest::newRow("C++ error") << "util.cpp:12: error: x"
                               << "red: util.cpp:12: error: x";
    QTest::newRow("C++ warning") << "util.cpp:12: warning: y"
                                 << "green: util.cpp:12: warning: y";
    QTest::newRow("C++ note") << "a.cpp:1: note: n"
                              << "green: a.cpp:1: note: n";
    QTest::newRow("C error is plain") << "main.c:12: error: z"
                                      << "plain: main.c:12: error: z";
    QTest::newRow("column is plain") << "util.cpp:12:5: error: w"
                                     << "plain: util.cpp:12:5: error: w";
}

void TestBuilder::classifiedLines()
{
    QFETCH(QString, line);
    QFETCH(QString, shown);
    BuilderCmd builder;
    LogRecord record(&builder);
    Builder::RunOptions options;
    options.classify = true;
    // /bin/echo prints the row's line unchanged. value(1) yields an empty string rather than
    // failing if the line never arrived.
    QCOMPARE(builder.runProgram({"/bin/echo", line}, options), 0);
    QCOMPARE(record.lines.value(1), shown);
}

// Names are matched case-sensitively: "arduino-uno" maps to the Arduino builder like "arduino",
// while "Arduino", "STM32", unknown names and the empty string map to None and produce no builder.
void TestBuilder::builderForPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("made");

    QTest::newRow("stm32f103C6") << "stm32f103C6" << int(BuilderKind::Command) << true;
    QTest::newRow("arduino") << "arduino" << int(BuilderKind::Arduino) << true;
    QTest::newRow("arduino uno") << "arduino-uno" << int(BuilderKind::Arduino) << true;
    QTest::newRow("Arduino") << "Arduino" << int(BuilderKind::None) << false;
    QTest::newRow("STM32") << "STM32" << int(BuilderKind::None) << false;
    QTest::newRow("makefile") << "makefile" << int(BuilderKind::None) << false;
    QTest::newRow("empty") << "" << int(BuilderKind::None) << false;
}

void TestBuilder::builderForPlatform()
{
    QFETCH(QString, platform);
    QFETCH(int, kind);
    QFETCH(bool, made);
    QCOMPARE(int(builderKindFor(platform)), kind);
    QObject owner;
    // The 7 is handed through to the command builder, which the test reads back from its option
    // field.
    Builder* builder = createBuilder(&owner, platform, 7);
    QCOMPARE(builder != nullptr, made);
    if (builder) {
        // The builder is parented to owner, so it is deleted when owner leaves scope.
        QCOMPARE(builder->parent(), &owner);
    }
    if (builder && kind == int(BuilderKind::Command)) {
        QVERIFY(qobject_cast<BuilderCmd*>(builder));
        QCOMPARE(builder->option, 7);
    }
    if (builder && kind == int(BuilderKind::Arduino)) {
        QVERIFY(qobject_cast<BuilderArduino*>(builder));
    }
}

// 1 stands for the STM32 singleton, 2 for the AVR singleton and 0 for no toolkit; the names are
// matched case-sensitively.
void TestBuilder::kitForBoard_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("kit");

    QTest::newRow("stm32f103C6") << "stm32f103C6" << 1;
    QTest::newRow("arduino") << "arduino" << 2;
    QTest::newRow("STM32") << "STM32" << 0;
    QTest::newRow("Arduino") << "Arduino" << 0;
    QTest::newRow("empty") << "" << 0;
}

void TestBuilder::kitForBoard()
{
    QFETCH(QString, board);
    QFETCH(int, kit);
    Toolkit* expected = kit == 1   ? static_cast<Toolkit*>(&ToolkitStm32::instance())
                        : kit == 2 ? static_cast<Toolkit*>(&ToolkitAvr::instance())
                                   : nullptr;
    QCOMPARE(toolkitForBoard(board), expected);
}

// toolPath gives the full path inside the kit's bin folder only when that file exists there;
// otherwise it gives the bare name, which is then looked up through PATH. For example, gcc is
// written below and gets its full path, while size is not written and stays "arm-none-eabi-size".
void TestBuilder::toolPathTakesTheKitsFolderOrTheBareName()
{
    ToolkitStm32& kit = ToolkitStm32::instance();
    kit.setToolsFolder(m_dir->path());
    const QString bin = m_dir->filePath(QStringLiteral("GNU Tools ARM Embedded/4.9 2015q3/bin"));
    QCOMPARE(kit.binPath(), bin);
    writeScript(bin + "/arm-none-eabi-gcc", "exit 0\n");
    QCOMPARE(kit.toolPath(Toolkit::CCompiler), bin + "/arm-none-eabi-gcc");
    QCOMPARE(kit.toolPath(Toolkit::SizeTool), QStringLiteral("arm-none-eabi-size"));
    // An unknown tool number gives an empty path.
    QCOMPARE(kit.toolPath(5), QString());
    QCOMPARE(kit.flasherPath(), m_dir->filePath(QStringLiteral("ST Flash Loader/STMFlashLoader")));
    QCOMPARE(kit.rootPath(), QString());
    kit.setRootPath(QStringLiteral("/elsewhere"));
    // The STM32 kit keeps an empty root even after setRootPath, so only its tools folder affects
    // its paths.
    QCOMPARE(kit.rootPath(), QString());
}

// With an empty root, the AVR bin path is just the fixed suffix, which shows that it is built as
// root plus "/hardware/tools/avr/bin". Setting the root through the "arduino" kit and reading it
// through the "arduino-mega" kit shows the two names share one root.
void TestBuilder::avrRootIsSharedAndBuildsItsWords()
{
    Toolkit* first = toolkitForBoard(QStringLiteral("arduino"));
    first->setRootPath(QString());
    QCOMPARE(first->binPath(), QStringLiteral("/hardware/tools/avr/bin"));
    // mid(7) skips the seven fixed compiler words listed below, leaving the two include folders
    // derived from the root.
    QCOMPARE(first->cFlags(0).mid(7), (QStringList{"-I/hardware/arduino/avr/cores/arduino",
                                                   "-I/hardware/arduino/avr/variants/standard"}));
    first->setRootPath(m_dir->path());
    Toolkit* other = toolkitForBoard(QStringLiteral("arduino-mega"));
    QCOMPARE(other->rootPath(), m_dir->path());
    QCOMPARE(other->toolPath(Toolkit::Archiver), QStringLiteral("avr-ar"));
    writeScript(m_dir->path() + "/hardware/tools/avr/bin/avr-ar", "exit 0\n");
    QCOMPARE(other->toolPath(Toolkit::Archiver), m_dir->path() + "/hardware/tools/avr/bin/avr-ar");
    // For this kit, the C++ flags equal the C flags.
    QCOMPARE(other->cxxFlags(1), other->cFlags(1));
    QCOMPARE(other->cFlags(0),
             (QStringList{"-g", "-Os", "-Wall", "-fno-exceptions", "-ffunction-sections",
                          "-fdata-sections", "-mmcu=avr5",
                          "-I" + m_dir->path() + "/hardware/arduino/avr/cores/arduino",
                          "-I" + m_dir->path() + "/hardware/arduino/avr/variants/standard"}));
    QCOMPARE(other->extraFlags(), QStringList{"-t"});
    QVERIFY(other->asmFlags().isEmpty() && other->linkFlags().isEmpty());
    QCOMPARE(other->flasherPath(), QString());
    // Resets the shared root, because cleanup resets only the STM32 kit.
    first->setRootPath(QString());
}

// Each list holds one word per argument, as gcc receives it without a shell, so the quotes in
// entry 5 are part of a single argument.
void TestBuilder::kitListsAsGccTakesThem()
{
    const Toolkit& kit = ToolkitStm32::instance();
    QCOMPARE(kit.cFlags(0).size(), 18);
    QCOMPARE(kit.cFlags(0).at(5), QStringLiteral("-D__weak=\"__attribute__((weak))\""));
    QCOMPARE(kit.cxxFlags(0), kit.cFlags(0));
    QCOMPARE(kit.asmFlags(),
             (QStringList{"-x", "assembler-with-cpp", "-mthumb", "-mcpu=cortex-m3", "-Wall",
                          "-fdata-sections", "-ffunction-sections", "-O0"}));
    QCOMPARE(kit.linkFlags(), (QStringList{"-mthumb", "-mcpu=cortex-m3", "-specs=nano.specs",
                                           "-Wl,--cref", "-Wl,--gc-sections", "-Lblib", "-lc",
                                           "-lm", "-lnosys", "-Wl,-Map=target.map"}));
    QCOMPARE(kit.flasherFlags(), QStringList{"-q"});
    QVERIFY(kit.extraFlags().isEmpty());
}

// The types are 0 for C, 1 for C++, 2 for assembler (.s and .S alike) and 3 for unknown. Case
// matters, so ".C" and headers fall under unknown.
void TestBuilder::sourceTypes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("command");

    QTest::newRow("main.c") << "main.c" << 0;
    QTest::newRow("a.cc") << "a.cc" << 1;
    QTest::newRow("b.cxx") << "b.cxx" << 1;
    QTest::newRow("c.cpp") << "c.cpp" << 1;
    QTest::newRow("start.s") << "start.s" << 2;
    QTest::newRow("start.S") << "start.S" << 2;
    QTest::newRow("main.C") << "main.C" << 3;
    QTest::newRow("x.h") << "x.h" << 3;
    QTest::newRow("no extension") << "Makefile" << 3;
}

void TestBuilder::sourceTypes()
{
    QFETCH(QString, name);
    QFETCH(int, command);
    QCOMPARE(BuilderCmd::sourceType(name), command);
}

void TestBuilder::compileRunsOneCommandPerSource()
{
    ToolkitStm32::instance().setToolsFolder(m_dir->path());
    const QString bin = ToolkitStm32::instance().binPath();
    // Each fake tool appends its own name and arguments, each followed by '|', and then a newline,
    // giving one record line per call.
    const QByteArray recorder = "printf '%s|' \"$(basename \"$0\")\" \"$@\" >> '" +
                                m_record.toUtf8() + "'\necho >> '" + m_record.toUtf8() + "'\n";
    writeScript(bin + "/arm-none-eabi-gcc", recorder);
    // The fake g++ fails whenever its arguments mention fail.cc.
    writeScript(bin + "/arm-none-eabi-g++", recorder + "case \"$*\" in *fail.cc*) exit 1;; esac\n");

    BuilderCmd builder;
    LogRecord log(&builder);
    QStringList objects{"kept.o"};
    const QStringList sources = {"src/main.c", "src/util.cpp", "x.h",
                                 "boot.s",     "lib/main.c",   "other/main.c"};
    // The arguments are the object list to append to, the sources, the C, C++ and assembler flags,
    // and the object folder.
    QVERIFY(builder.compile(objects, sources, {"-C"}, {"-X"}, {"-A"}, "obj"));
    // Existing entries are kept, x.h gets no object, and repeated base names get suffixes: the
    // second and third main.c become main.c-2.o and main.c-3.o.
    QCOMPARE(objects, (QStringList{"kept.o", "obj/main.c.o", "obj/util.cpp.o", "obj/boot.s.o",
                                   "obj/main.c-2.o", "obj/main.c-3.o"}));
    QVERIFY(log.lines.contains("red: Unknown source type: x.h"));
    QFile record(m_record);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts),
             (QStringList{"arm-none-eabi-gcc|-c|-C|-o|obj/main.c.o|src/main.c|",
                          "arm-none-eabi-g++|-c|-X|-o|obj/util.cpp.o|src/util.cpp|",
                          "arm-none-eabi-gcc|-c|-A|-o|obj/boot.s.o|boot.s|",
                          "arm-none-eabi-gcc|-c|-C|-o|obj/main.c-2.o|lib/main.c|",
                          "arm-none-eabi-gcc|-c|-C|-o|obj/main.c-3.o|other/main.c|"}));

    QStringList more;
    // The failing fail.cc leaves only the object of the source before it; neither fail.cc nor b.c
    // adds an entry, and compile returns false.
    QVERIFY(!builder.compile(more, {"a.c", "fail.cc", "b.c"}, {}, {}, {}, "obj"));
    QCOMPARE(more, QStringList{"obj/a.c.o"});
}

void TestBuilder::downloadPassesTheLoadersThirtyTwoWords_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("device");

    // A "COMn" port passes just its number to --pn, while any other port passes unchanged.
    // stm32f103C6 selects a named device; any other board gives an empty device word.
    QTest::newRow("COM12, stm32f103C6") << "COM12"
                                        << "stm32f103C6"
                                        << "12"
                                        << "STM32F1_Low-density_32K";
    QTest::newRow("device path, other board") << "/dev/ttyUSB0"
                                              << "stm32f407"
                                              << "/dev/ttyUSB0"
                                              << "";
}

void TestBuilder::downloadPassesTheLoadersThirtyTwoWords()
{
    QFETCH(QString, port);
    QFETCH(QString, board);
    QFETCH(QString, number);
    QFETCH(QString, device);
    ToolkitStm32::instance().setToolsFolder(m_dir->path());
    writeScript(ToolkitStm32::instance().flasherPath(),
                "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + m_record.toUtf8() + "'\n");
    BuilderCmd builder;
    builder.port = port;
    builder.rate = QStringLiteral("115200");
    QVERIFY(builder.download(QStringLiteral("fw.hex"), board));
    QFile record(m_record);
    QVERIFY(record.open(QIODevice::ReadOnly));
    QStringList words = QString::fromUtf8(record.readAll()).split('\n');
    // Drops the empty piece after the final newline.
    words.removeLast();
    const QStringList expected = {
        "-c",   "--pn", number,  "--br",  "115200", "--db", "8",    "--pr", "EVEN", "--sb", "1",
        "--ec", "OFF",  "--to",  "10000", "--co",   "ON",   "-Dtr", "--Hi", "-Rts", "--Lo", "-i",
        device, "-e",   "--all", "-d",    "fw.hex", "-Dtr", "--Lo", "-Rts", "--Lo"};
    QCOMPARE(words, expected);
    // 31 arguments plus the program itself make 32 words.
    QCOMPARE(words.size() + 1, 32);
}

void TestBuilder::buildReportsItsEndOnce_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<bool>("ok");

    QTest::newRow("exit 0") << shell("exit 0") << true;
    QTest::newRow("exit 1") << shell("exit 1") << false;
    QTest::newRow("no start") << QStringList{"no-such-program-here"} << false;
    // An empty command and a program that cannot start must still end the build with a single
    // report.
    QTest::newRow("empty command") << QStringList() << false;
}

void TestBuilder::buildReportsItsEndOnce()
{
    QFETCH(QStringList, command);
    QFETCH(bool, ok);
    BuilderCmd builder;
    QSignalSpy finished(&builder, &BuilderCmd::sgFinished);
    // Sets the command and its working folder before build runs it.
    builder.setCommand({}, command, m_dir->path());
    QCOMPARE(builder.build(false), ok);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toBool(), ok);
}

QTEST_GUILESS_MAIN(TestBuilder)
#include "tst_builder.moc"
