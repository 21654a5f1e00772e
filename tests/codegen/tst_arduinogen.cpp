// The Arduino sketch generator on disk: the files of the sketch and what a second run
// leaves of the first, what it answers when src is missing, the sketch main it keeps, the
// platform folders it copies, the model it leaves alone, and every file compiled for real
// by avr-g++.
#include "codegen/codegenarduino.h"
#include "codegen/createcodegen.h"
#include "model/gtransition.h"
#include "othergentest.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using codegentest::run;
using codegentest::tool;
using namespace othergentest;

namespace {
// Bound on each avr-g++ run, whether compile, compile of main or link; run() kills the child once
// it passes and then reports finished as false.
constexpr int CompileTimeoutMs = 60000;
// Installed Arduino AVR core; its cores/arduino and variants/standard folders are the include
// paths of every compile, and the compile test skips when the core is absent.
const QString arduinoCore = QStringLiteral("/usr/share/arduino/hardware/arduino/avr");

// Every name in the folder, hidden ones included but not . and .., sorted so comparisons do not
// depend on directory order; a folder that does not exist gives an empty list.
QStringList entries(const QString& folder)
{
    QStringList list =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    list.sort();
    return list;
}

// Makes the parent folders first so nested paths such as keep/inner.h can be seeded; true only
// when the file opened and all its bytes were written.
bool makeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An absent file reads as "<missing>" so a comparison shows it instead of matching empty contents.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The road traces through the sketch's macro, which is empty unless the project traces.
void useTraceMacro(Project* project)
{
    // Every transition of every task gets the sysTrace call rewritten to the sketch's __trace
    // macro; transitions without that exact text stay as they are.
    for (Machine* task : project->machines) {
        for (GState* state : task->states) {
            for (GTransition* transition : state->outgoing) {
                transition->description.replace(
                    QStringLiteral("sysTrace(__cv_id, \"periods\", \"%d\", periods)"),
                    QStringLiteral("__trace(\"%d\", periods)"));
            }
        }
    }
    for (GState* node : project->zarnMachine->states) {
        node->vartrace = true;
    }
}

// A generator whose src folder is made, as the window's command makes it.
std::unique_ptr<CodeGenArduino> readyGenerator(Project* project)
{
    // The generator does not make src itself (writesTheSketch finds the work folder empty), so
    // tests that expect generate() to succeed make it here first.
    auto generator = std::make_unique<CodeGenArduino>(project);
    QDir().mkpath(generator->sourceFolder());
    return generator;
}
} // namespace

// Each private slot is one test; init() runs before every one of them.
class TestArduinoGen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void writesTheSketch();
    void staleFilesAreGone();
    void missingSrcReportsEveryFile();
    void platformSketchMainIsKept();
    void setPlatformDir_data();
    void setPlatformDir();
    void modelIsLeftAlone();
    void everyFileCompilesWithAvrGcc_data();
    void everyFileCompilesWithAvrGcc();
};

void TestArduinoGen::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestArduinoGen::init()
{
    // Wipes the home folder's corvane tree before each test so sketches and work folders of an
    // earlier test are not seen by the next.
    QDir(QDir::homePath() + QStringLiteral("/corvane")).removeRecursively();
}

void TestArduinoGen::writesTheSketch()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // A non-empty zarn block is what makes the generator write globaltype.h and the tasks include
    // it; staleFilesAreGone clears it to see both go away.
    project->zarnMachine->block = QStringLiteral("typedef int level_t;");
    // The factory chooses by platform prefix; qobject_cast gives null if it handed back any other
    // class, which stops the test at the next check.
    std::unique_ptr<CodeGen> made(createCodeGen(QStringLiteral("arduino:uno"), project.get()));
    auto* generator = qobject_cast<CodeGenArduino*>(made.get());
    QVERIFY(generator);
    const QString work = generator->workFolder().absolutePath();
    QCOMPARE(generator->sketchFolder(), work + QLatin1String("/corvane"));
    QCOMPARE(generator->sourceFolder(), work + QLatin1String("/corvane/src"));
    // Made by the caller, not by the generator.
    QCOMPARE(entries(work), QStringList());
    QVERIFY(QDir().mkpath(generator->sourceFolder()));

    // An empty answer means every file was written.
    QCOMPARE(generator->generate(), QString());
    // The road has two tasks, hence m0.cpp and m1.cpp; with no platform folder the sketch main is
    // the copy of the built-in resource.
    QCOMPARE(entries(generator->sketchFolder()), (QStringList{"corvane.ino", "src"}));
    QCOMPARE(entries(generator->sourceFolder()),
             (QStringList{"globaltype.h", "m0.cpp", "m1.cpp", "task.cpp", "task.h"}));
    QCOMPARE(contents(generator->sketchFolder() + QLatin1String("/corvane.ino")),
             contents(QStringLiteral(":/images/corvane.ino")));
    const QByteArray header = contents(generator->sourceFolder() + QLatin1String("/task.h"));
    QVERIFY(header.startsWith("/****************************\n"));
    QVERIFY(header.contains("#ifndef __TASK_H\n#define __TASK_H\n"));
    // Exact text: a blank line, the guard, the zarn block verbatim, then the end of the guard.
    QCOMPARE(contents(generator->sourceFolder() + QLatin1String("/globaltype.h")),
             QByteArray("\n#ifndef GLOBALTYPE_H\n#define GLOBALTYPE_H\n\ntypedef int level_t;\n"
                        "#endif\n"));
    const QByteArray task = contents(generator->sourceFolder() + QLatin1String("/m0.cpp"));
    QVERIFY2(task.contains("#include \"globaltype.h\"\n"), task.constData());
}

void TestArduinoGen::staleFilesAreGone()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    project->zarnMachine->block = QStringLiteral("typedef int level_t;");
    // Seeded before the first run: a task source of an earlier run, a hidden file and a folder
    // with a file inside.
    auto generator = readyGenerator(project.get());
    const QString src = generator->sourceFolder();
    QVERIFY(makeFile(src + QLatin1String("/m5.cpp")));
    QVERIFY(makeFile(src + QLatin1String("/.hidden")));
    QVERIFY(makeFile(src + QLatin1String("/keep/inner.h")));
    // The run clears the files of src, hidden ones too, before writing, but leaves folders.
    QCOMPARE(generator->generate(), QString());
    QVERIFY(QFileInfo::exists(src + QLatin1String("/globaltype.h")));
    // Folders in src are left alone; files of an earlier run are gone.
    QVERIFY(QFileInfo::exists(src + QLatin1String("/keep/inner.h")));
    QVERIFY(!QFileInfo::exists(src + QLatin1String("/m5.cpp")));
    QVERIFY(!QFileInfo::exists(src + QLatin1String("/.hidden")));

    // Second run without the block: no globaltype.h is written and the first run's one is removed
    // with the other files, while keep stays.
    project->zarnMachine->block.clear();
    QCOMPARE(generator->generate(), QString());
    // Sorted, so the folder keep comes before m0.cpp.
    QCOMPARE(entries(src), (QStringList{"keep", "m0.cpp", "m1.cpp", "task.cpp", "task.h"}));
    QVERIFY(!contents(src + QLatin1String("/m0.cpp")).contains("globaltype.h"));
}

void TestArduinoGen::missingSrcReportsEveryFile()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    project->zarnMachine->block = QStringLiteral("typedef int level_t;");
    // Made directly, without readyGenerator, so src does not exist and every write fails.
    CodeGenArduino generator(project.get());
    const QString src = generator.sourceFolder();

    const QStringList failures = generator.generate().split(QLatin1Char('\n'));
    // Each task's failure is two lines: the file, then the system's reason.
    QCOMPARE(failures.size(), 2 * 2 + 4);
    QCOMPARE(failures.at(0), QLatin1String("Cannot write file ") + src + QLatin1String("/m0.cpp:"));
    QCOMPARE(failures.at(2), QLatin1String("Cannot write file ") + src + QLatin1String("/m1.cpp:"));
    // These four name their paths relative to the sketch folder, in the order task.h,
    // globaltype.h, task.cpp, corvane.ino.
    QCOMPARE(failures.mid(4),
             (QStringList{"Cannot write file src/task.h", "Cannot write file src/globaltype.h",
                          "Cannot write file src/task.cpp", "Cannot write file corvane.ino"}));
    // A failed run makes nothing in the work folder, not even the sketch folder.
    QCOMPARE(entries(generator.workFolder().absolutePath()), QStringList());
    // warnings() keeps a task's failure as one entry, its two lines joined by a newline.
    QVERIFY(generator.warnings().contains(failures.at(0) + QLatin1Char('\n') + failures.at(1)));
}

void TestArduinoGen::platformSketchMainIsKept()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    auto generator = readyGenerator(project.get());
    const QString main = generator->sketchFolder() + QLatin1String("/corvane.ino");
    // A sketch main that exists before the first run, as a user or platform would leave it.
    QVERIFY(makeFile(main, "void setup(){}\nvoid loop(){}\n"));
    QCOMPARE(generator->generate(), QString());
    // Two runs in a row both leave it byte for byte.
    QCOMPARE(generator->generate(), QString());
    QCOMPARE(contents(main), QByteArray("void setup(){}\nvoid loop(){}\n"));

    // Ours is written once and not again over a change of the user's.
    QVERIFY(QFile::remove(main));
    // With it gone, the resource copy is written again; after a change the next run keeps the
    // changed text.
    QCOMPARE(generator->generate(), QString());
    QCOMPARE(contents(main), contents(QStringLiteral(":/images/corvane.ino")));
    QVERIFY(makeFile(main, "changed"));
    QCOMPARE(generator->generate(), QString());
    QCOMPARE(contents(main), QByteArray("changed"));
}

void TestArduinoGen::setPlatformDir_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("sketch");

    // Only uno has a libs folder; its entries are copied into the sketch folder except the hidden
    // .git, and uno's own Makefile stays behind.
    QTest::newRow("with libs") << "uno" << true << QStringList{"corvane.ino", "lib.h", "sub"};
    // A folder without libs is accepted and leaves an empty sketch folder.
    QTest::newRow("without libs") << "bare" << true << QStringList();
    // Refused: a name that does not exist, one that climbs above the current folder, and a path
    // with a separator even though uno/libs exists.
    QTest::newRow("missing") << "none" << false << QStringList{"<none>"};
    QTest::newRow("above") << "../uno" << false << QStringList{"<none>"};
    QTest::newRow("nested") << "uno/libs" << false << QStringList{"<none>"};
}

void TestArduinoGen::setPlatformDir()
{
    QFETCH(QString, name);
    QFETCH(bool, result);
    QFETCH(QStringList, sketch);

    QTemporaryDir working;
    QVERIFY(working.isValid());
    QVERIFY(makeFile(working.filePath(QStringLiteral("uno/libs/corvane.ino")), "platform main"));
    QVERIFY(makeFile(working.filePath(QStringLiteral("uno/libs/lib.h"))));
    QVERIFY(makeFile(working.filePath(QStringLiteral("uno/libs/.git/config"))));
    QVERIFY(makeFile(working.filePath(QStringLiteral("uno/libs/sub/deep.h"))));
    QVERIFY(makeFile(working.filePath(QStringLiteral("uno/Makefile"))));
    QVERIFY(QDir(working.path()).mkpath(QStringLiteral("bare")));
    const QString before = QDir::currentPath();
    // setPlatformDir looks the name up from the current folder, so the temporary tree is made
    // current for the call.
    QVERIFY(QDir::setCurrent(working.path()));

    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenArduino generator(project.get());
    const bool done = generator.setPlatformDir(name);
    // Restored before any check, because a failing QCOMPARE returns at once and would leave later
    // tests in a removed folder.
    QDir::setCurrent(before);
    QCOMPARE(done, result);
    const QString folder = generator.sketchFolder();
    QCOMPARE(QFileInfo::exists(folder) ? entries(folder) : QStringList{"<none>"}, sketch);
    // A refused name leaves platformFolderName empty.
    QCOMPARE(generator.platformFolderName(), result ? name : QString());
    // Only the uno row has a sketch main and a nested folder to check after a run.
    if (name == QLatin1String("uno")) {
        // The platform's sketch main stands in for ours.
        QVERIFY(QDir().mkpath(generator.sourceFolder()));
        QCOMPARE(generator.generate(), QString());
        QCOMPARE(contents(folder + QLatin1String("/corvane.ino")), QByteArray("platform main"));
        // The nested folder keeps its structure and survives generate(), which clears only src.
        QVERIFY(QFileInfo::exists(folder + QLatin1String("/sub/deep.h")));
    }
}

void TestArduinoGen::modelIsLeftAlone()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    QCOMPARE(project->machines.size(), 2);
    // The first task gets an empty init order and the second "0", so both read as "0" in the
    // records.
    project->machines.at(0)->initOrder.clear();
    project->machines.at(1)->initOrder = QStringLiteral("0");
    // Cleared so any mark made by generate() would show.
    project->changed = false;
    auto generator = readyGenerator(project.get());
    QCOMPARE(generator->generate(), QString());
    // An empty init order reads as the id in the record only.
    QCOMPARE(project->machines.at(0)->initOrder, QString());
    // The record holds "0" for the empty order while the model string stays empty.
    QCOMPARE(generator->parts().at(0)->initOrder, QStringLiteral("0"));
    QVERIFY(!project->changed);
    const QByteArray tables = contents(generator->sourceFolder() + QLatin1String("/task.cpp"));
    // With both orders reading "0", the init table still lists m0 before m1.
    QVERIFY2(tables.contains("proto_t taskInit[TASK_NUM]={(proto_t)m0_state_init,"
                             "(proto_t)m1_state_init,};\n"),
             tables.constData());
}

void TestArduinoGen::everyFileCompilesWithAvrGcc_data()
{
    QTest::addColumn<bool>("projectTrace");
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("error");

    // Rows: whether the project traces, text appended to the first task's block, and the expected
    // start of the diagnostics.
    QTest::newRow("trace on") << true << QString() << QString();
    QTest::newRow("trace off") << false << QString() << QString();
    // The syntax error must come out of m0.cpp alone; m1.cpp has to compile without it.
    QTest::newRow("broken block") << true << "int broken = ;"
                                  << "m0.cpp:";
}

void TestArduinoGen::everyFileCompilesWithAvrGcc()
{
    QFETCH(bool, projectTrace);
    QFETCH(QString, broken);
    QFETCH(QString, error);

    const QString compiler = tool("avr-g++");
    if (compiler.isEmpty() || !QFileInfo::exists(arduinoCore)) {
        QSKIP("avr-g++ or the Arduino AVR core is not installed");
    }
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // The __trace macro is empty unless the project traces, so both settings must compile.
    project->debug = projectTrace;
    useTraceMacro(project.get());
    // Empty for the first two rows.
    project->machines.at(0)->block += broken;
    auto generator = readyGenerator(project.get());
    // generate() does not compile anything, so even the broken block is written without complaint.
    QCOMPARE(generator->generate(), QString());

    const QString src = generator->sourceFolder();
    QStringList objects;
    QString diagnostics;
    // Files are compiled in name order and by name relative to src, so diagnostics begin with
    // "m0.cpp:" when m0.cpp has errors.
    for (const QString& file : QDir(src).entryList({"*.cpp"}, QDir::Files, QDir::Name)) {
        const QString object = file + QLatin1String(".o");
        // An atmega328p at 16 MHz without exceptions, with the core and the standard variant
        // headers.
        const auto compiled = run(compiler,
                                  {"-c", "-Os", "-Wall", "-fno-exceptions", "-mmcu=atmega328p",
                                   "-DF_CPU=16000000L", "-I" + arduinoCore + "/cores/arduino",
                                   "-I" + arduinoCore + "/variants/standard", "-o", object, file},
                                  CompileTimeoutMs, src);
        // A compile that runs past the bound fails the row and names the file.
        QVERIFY2(compiled.finished, qPrintable(file));
        // Only objects that compiled go to the link below.
        if (compiled.exitCode == 0) {
            objects << object;
        }
        // Keeps every error line and every warning except unused-function and unused-variable
        // ones.
        for (const QString& line : QString::fromLocal8Bit(compiled.err).split(QLatin1Char('\n'))) {
            // The forwarders the road does not call are unused on purpose.
            if (line.contains(QLatin1String("error:")) ||
                (line.contains(QLatin1String("warning:")) &&
                 !line.contains(QLatin1String("[-Wunused-function]")) &&
                 !line.contains(QLatin1String("[-Wunused-variable]")))) {
                diagnostics += line + QLatin1Char('\n');
            }
        }
    }
    // For the broken row the check ends here without linking: m0.cpp's error comes first and
    // m1.cpp reports nothing.
    if (!error.isEmpty()) {
        QVERIFY2(diagnostics.startsWith(error) && diagnostics.contains(QLatin1String("error:")),
                 qPrintable(diagnostics));
        QVERIFY2(!diagnostics.contains(QLatin1String("m1.cpp")), qPrintable(diagnostics));
        return;
    }
    QVERIFY2(diagnostics.isEmpty(), qPrintable(diagnostics));
    // The tasks, their tables and the kernel link as a whole with a main of their own.
    QVERIFY(makeFile(src + QLatin1String("/main.cpp"),
                     "#include \"task.h\"\nstatic void path(uint8_t*, uint32_t){}\n"
                     "int main(){ sysRegisterInfoPath(path); sysInit(); for(;;){ sysSetTick(1); "
                     "sysRun(); } }\n"));
    const auto main = run(compiler, {"-c", "-Os", "-mmcu=atmega328p", "-o", "main.o", "main.cpp"},
                          CompileTimeoutMs, src);
    QCOMPARE(main.exitCode, 0);
    // All compiled objects are linked with main.o into one image; a symbol missing from any of
    // them fails this step.
    const auto linked =
        run(compiler, QStringList{"-mmcu=atmega328p", "-o", "sketch.elf", "main.o"} + objects,
            CompileTimeoutMs, src);
    QVERIFY2(linked.exitCode == 0, linked.err.constData());
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestArduinoGen)
#include "tst_arduinogen.moc"
