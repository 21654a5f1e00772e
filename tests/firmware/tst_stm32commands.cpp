// The board commands against a recording host: the take-in over folder states, the header
// run with Debian's make, the build's refusals and every way a make can end, with stand-in
// make scripts placed where the tool paths look.
#include "boardfixture.h"
#include "firmware/stm32commands.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "recordingboardhost.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <signal.h>

using namespace boardfixture;

namespace {

// What a load says of road.zarn, which names no board, beside the fixture's link script.
const QString boardTaken = QStringLiteral("Board STM32F100RBTx taken from the board project");

// Spins the Qt event loop until the condition holds or `ms` pass, and returns false on time-out so
// callers can wrap it in QVERIFY; the 15 s default leaves room for a real make run.
bool waitFor(const std::function<bool()>& condition, int ms = 15000)
{
    return QTest::qWaitFor(condition, ms);
}

} // namespace

// Each test starts from a fresh temporary board folder, a project read from it, a reset recording
// host and new commands built by init, and cleanup tears them down again.
class TestStm32Commands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void loadStopsAtFolderStates_data();
    void loadStopsAtFolderStates();
    void loadRunsTheHeaderRun();
    void loadWithoutTrustRunsNoMake();
    void loadChangingNothingMarksNothing();
    void missingToolsStartNothing_data();
    void missingToolsStartNothing();
    void buildRefusals();
    void buildDuringHeaderRunWaits();
    void makeEndings_data();
    void makeEndings();
    void cancelEndsMake();
    void closingMidBuildEndsMakeSilently();
    void sourceTextNamesTheFilesWritten();
    void failedHeaderRunKeepsTheAnalysisFiles();
    void unwritableFileStopsBeforeMake();
    void desktopCommands();

private:
    void makeCommands();
    void useScriptMake(const QByteArray& script);
    bool loadAndWait();

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_projectFile;
    std::unique_ptr<Project> m_project;
    RecordingBoardHost m_host;
    QuietServiceHost m_services;
    std::unique_ptr<Stm32Commands> m_commands;
};

// Lays out the board folder, reads its project, then resets the host before pointing it at the
// project file; every test stops here unless an ARM compiler folder is found, while make is taken
// from the search path.
void TestStm32Commands::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_projectFile = layOut(m_folder->path());
    QVERIFY(!m_projectFile.isEmpty());
    m_project.reset(readProject(m_projectFile));
    QVERIFY(m_project);
    m_host = RecordingBoardHost();
    m_host.file = m_projectFile;
    m_host.tools.setArmFolder(debianArmFolder());
    QVERIFY2(!m_host.tools.armFolder().isEmpty(), "arm-none-eabi-gcc not found");
    m_host.tools.setMake(QStandardPaths::findExecutable(QStringLiteral("make")));
    makeCommands();
}

// Destroys the commands first, then the project and last the folder they work on, the reverse of
// the order init built them in.
void TestStm32Commands::cleanup()
{
    m_commands.reset();
    m_project.reset();
    m_folder.reset();
}

// The commands get no parent and hold the host and service host by pointer, so both members must
// outlive m_commands; tests that change tools or answers do so on m_host, which the commands see
// at their next call.
void TestStm32Commands::makeCommands()
{
    m_commands = std::make_unique<Stm32Commands>(nullptr, &m_host, &m_services);
}

// Puts an executable shell script at program/tools/make/make inside the board folder and points
// the host's tools at that root, where the make lookup looks first; the ARM folder is set again
// because a new ToolPaths replaces the one init set.
void TestStm32Commands::useScriptMake(const QByteArray& script)
{
    const QString tools = m_folder->path() + QStringLiteral("/program/tools");
    writeFile(tools + QStringLiteral("/make/make"), "#!/bin/sh\n" + script, true);
    ToolPaths paths(tools, QString());
    paths.setArmFolder(debianArmFolder());
    m_host.tools = paths;
}

// Starts a trusted load, which may launch make's header run, and waits until the commands are
// idle; false means the run had not ended within the 15 s default.
bool TestStm32Commands::loadAndWait()
{
    m_commands->stm32Load(m_project.get(), true);
    return waitFor([this] { return !m_commands->isBusy(); });
}

// Each row names files to remove (a leading '+' writes that file instead), the one status line and
// one box expected or empty for none, the board after the load, whether the project is marked, and
// the coloured output lines.
void TestStm32Commands::loadStopsAtFolderStates_data()
{
    QTest::addColumn<QStringList>("remove");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("changed");
    // The project's board and framework before the load; empty: as road.zarn holds them.
    QTest::addColumn<QStringList>("held");
    QTest::addColumn<QStringList>("lines");

    // An empty `held` leaves board and framework as road.zarn holds them.
    const QStringList asRead;
    const QString noMakefile = QStringLiteral("do not find toolchains makefile file");
    QTest::newRow("no ioc") << QStringList{"board.ioc"}
                            << "Loading stm32 cube file (*.ioc) error. (0)"
                            << ""
                            << "" << false << asRead << QStringList();
    QTest::newRow("no link script")
        << QStringList{"STM32F100RBTx_FLASH.ld"} << "Loading link script file (*.ld) error. (0)"
        << ""
        << "" << false << asRead << QStringList();
    // With only stm32f100_x.ld as link script the board is taken from that name as stm32f100,
    // which matches no known series: the project is marked for the board, yet the load stops with
    // a status and no box.
    QTest::newRow("unknown series")
        << QStringList{"STM32F100RBTx_FLASH.ld", "+stm32f100_x.ld"} << "Unknown STM32 series. (0)"
        << ""
        << "stm32f100" << true << asRead
        << QStringList{"plain: Board stm32f100 taken from the board project"};
    QTest::newRow("no Makefile") << QStringList{"Makefile"} << "" << noMakefile << "STM32F100RBTx"
                                 << true << asRead
                                 << QStringList{"plain: " + boardTaken, "red: " + noMakefile};
    // Swapping the F100 link script for an F407 one makes both the board and its series F4 differ
    // from road.zarn, so one line reports both.
    QTest::newRow("board and series taken, no Makefile")
        << QStringList{"Makefile", "STM32F100RBTx_FLASH.ld", "+STM32F407VGTx_FLASH.ld"} << ""
        << noMakefile << "STM32F407VGTx" << true << asRead
        << QStringList{"plain: Board STM32F407VGTx and series F4 taken from the board project",
                       "red: " + noMakefile};
    // Held board STM32F100RBTx with framework F4: the board agrees, so only the series is
    // corrected, to F1, and that alone marks the project.
    QTest::newRow("series taken, no Makefile")
        << QStringList{"Makefile"} << "" << noMakefile << "STM32F100RBTx" << true
        << QStringList{"STM32F100RBTx", "F4"}
        << QStringList{"plain: Series F1 taken from the board project", "red: " + noMakefile};
    // When the board and series already match, nothing is taken: no plain line and no mark, only
    // the missing Makefile in red.
    QTest::newRow("both held, no Makefile")
        << QStringList{"Makefile"} << "" << noMakefile << "STM32F100RBTx" << false
        << QStringList{"STM32F100RBTx", "F1"} << QStringList{"red: " + noMakefile};
}

// No wait is needed: every row stops before make starts, so the host's records are complete when
// stm32Load returns, the commands are idle and no .rule file has been written.
void TestStm32Commands::loadStopsAtFolderStates()
{
    QFETCH(QStringList, remove);
    for (const QString& name : remove) {
        if (name.startsWith(QLatin1Char('+'))) {
            writeFile(m_folder->filePath(name.mid(1)), "/* */\n");
        } else {
            QVERIFY(QFile::remove(m_folder->filePath(name)));
        }
    }
    // `held` gives the board at index 0 and the framework at index 1.
    QFETCH(QStringList, held);
    if (!held.isEmpty()) {
        m_project->board = held.at(0);
        m_project->framework = held.at(1);
    }
    QSignalSpy changed(m_project.get(), &Project::signalChanged);
    m_commands->stm32Load(m_project.get(), true);
    QTEST(m_host.lines, "lines");
    QFETCH(QString, status);
    QFETCH(QString, box);
    QCOMPARE(m_host.status, status.isEmpty() ? QStringList() : QStringList{status});
    QCOMPARE(m_host.boxes, box.isEmpty() ? QStringList() : QStringList{box});
    QTEST(m_project->board, "board");
    QTEST(m_project->changed, "changed");
    // The project emits signalChanged exactly once when the load marks it, and not at all
    // otherwise.
    QCOMPARE(changed.count(), m_project->changed ? 1 : 0);
    QVERIFY(!m_commands->isBusy());
    QVERIFY(!QFile::exists(m_folder->filePath(".rule")));
}

// A full trusted load with the system make: the board and series come from the board project, the
// driver list and the offered library are passed to the host, and the header run's results land in
// the header text and the two analysis files.
void TestStm32Commands::loadRunsTheHeaderRun()
{
    QSignalSpy changed(m_project.get(), &Project::signalChanged);
    QVERIFY(loadAndWait());
    QCOMPARE(m_host.status, QStringList{"Load Cube ok. (3000)"});
    QCOMPARE(m_host.boxes, QStringList());
    QCOMPARE(m_project->board, QStringLiteral("STM32F100RBTx"));
    QCOMPARE(m_project->framework, QStringLiteral("F1"));
    QCOMPARE(m_project->boardProjectFile, m_folder->filePath("board.ioc"));
    // The board was new to the project: one mark, one signal.
    QVERIFY(m_project->changed);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(m_host.drivers, QStringList{"F1"});
    QCOMPARE(m_host.offered.size(), 1);
    QCOMPARE(m_host.offered.first().first, QStringLiteral("led"));
    QCOMPARE(m_project->headerText,
             QStringLiteral("#include \"board_hal.h\"\nextern UART_HandleTypeDef huart1;\n"));

    // Each -I path in .clang_complete is the board folder's absolute path plus a subfolder, so the
    // expected text is built from the folder at run time.
    const QByteArray folder = m_folder->path().toUtf8();
    QCOMPARE(readFile(m_folder->filePath(".clang_complete")),
             "-I" + folder + "/Inc\n-I" + folder + "/corvane\n-I" + folder + "/Libs/led\n-I" +
                 folder + "/Libs/util\n-DUSE_HAL_DRIVER\n-DSTM32F100xB\n\n");
    QCOMPARE(readFile(m_folder->filePath(".dummy")),
             QByteArray("Libs/led/led.c\nLibs/util/util.c\nSrc/main.c\nSrc/board_hal.c\n"
                        "startup_board.s\n\n\n"));
    // A successful load also leaves Src/cvmain.c in the board folder.
    QVERIFY(QFile::exists(m_folder->filePath("Src/cvmain.c")));
}

// The appended Makefile line runs `touch` whenever make parses the Makefile, so the marker file
// shows whether any make ran; the 200 ms wait gives a stray process time to leave it.
void TestStm32Commands::loadWithoutTrustRunsNoMake()
{
    QFile makefile(m_folder->filePath("Makefile"));
    QVERIFY(makefile.open(QIODevice::Append));
    makefile.write("MARK := $(shell touch ran-make-marker)\n");
    makefile.close();
    // An untrusted load returns idle at once and reports no status.
    m_commands->stm32Load(m_project.get(), false);
    QVERIFY(!m_commands->isBusy());
    QTest::qWait(200);
    QVERIFY(!QFile::exists(m_folder->filePath("ran-make-marker")));
    QCOMPARE(m_host.status, QStringList());

    // The build asks for the folder make would run in, after every refusal.
    m_host.makeTrustAnswer = false;
    m_commands->stm32Build(m_project.get());
    QVERIFY(!m_commands->isBusy());
    QVERIFY(!QFile::exists(m_folder->filePath("ran-make-marker")));
    // The trust question names the folder holding the project file, and a refusal ends the build
    // without a box.
    QCOMPARE(m_host.makeTrustAsked, QStringList{QFileInfo(m_projectFile).absolutePath()});
    QCOMPARE(m_host.boxes, QStringList());
}

// A second load over a project that already holds the board and series adds no mark, no signal and
// no output; clearing the mark and lines in between keeps the first load's effects out of the
// checks.
void TestStm32Commands::loadChangingNothingMarksNothing()
{
    QVERIFY(loadAndWait());
    m_project->changed = false;
    m_host.lines.clear();
    QSignalSpy changed(m_project.get(), &Project::signalChanged);
    QVERIFY(loadAndWait());
    QVERIFY(!m_project->changed);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(m_host.lines, QStringList());
}

void TestStm32Commands::missingToolsStartNothing_data()
{
    QTest::addColumn<bool>("makeThere");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no make") << false << "make";
    QTest::newRow("no ARM compiler") << true << "arm-none-eabi-gcc";
}

// Both rows use a non-executable script at the program's own make path; only the second sets make
// from the search path, so the lookup then fails on the ARM compiler instead. The board is taken
// before the tools are checked, so its line precedes the red one.
void TestStm32Commands::missingToolsStartNothing()
{
    QFETCH(bool, makeThere);
    QFETCH(QString, expected);
    const QString tools = m_folder->path() + QStringLiteral("/program/tools");
    // Our own make, present but not executable: it is never taken.
    writeFile(tools + QStringLiteral("/make/make"), "#!/bin/sh\ntouch ran\n", false);
    ToolPaths paths(tools, QStringLiteral("/nonexistent"));
    if (makeThere) {
        paths.setMake(QStandardPaths::findExecutable(QStringLiteral("make")));
    }
    m_host.tools = paths;
    m_commands->stm32Load(m_project.get(), true);
    QVERIFY(!m_commands->isBusy());
    const QString looked =
        expected == QLatin1String("make") ? tools + "/make/make" : tools + "/4.9/bin";
    QCOMPARE(m_host.lines, (QStringList{QStringLiteral("plain: ") + boardTaken,
                                        QStringLiteral("red: Cannot find %1 (looked in %2 and on "
                                                       "the search path).")
                                            .arg(expected, looked)}));
}

// Each refusal is set up, checked and undone before the next, so every step meets only the one
// condition it tests.
void TestStm32Commands::buildRefusals()
{
    // No CubeMX project beside the project file, whatever an earlier load found: each
    // refusal is a box and a red line.
    m_project->boardProjectFile = m_folder->filePath("board.ioc");
    // The board project file is moved away, so the stored boardProjectFile is not enough: the
    // build refuses before saving or asking for trust.
    QVERIFY(QFile::rename(m_folder->filePath("board.ioc"), m_folder->filePath("board.ioc.away")));
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"Error 6: Not set cube project"});
    QCOMPARE(m_host.lines, QStringList{"red: Error 6: Not set cube project"});
    QCOMPARE(m_host.saves, 0);
    QCOMPARE(m_host.makeTrustAsked, QStringList());
    QVERIFY(QFile::rename(m_folder->filePath("board.ioc.away"), m_folder->filePath("board.ioc")));
    m_host.boxes.clear();

    // A project without a file is saved first; a cancelled Save As ends the build.
    m_host.file.clear();
    m_host.saveAnswer = false;
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.saves, 1);
    QCOMPARE(m_host.boxes, QStringList());
    m_host.file = m_projectFile;
    m_host.saveAnswer = true;
    m_host.saves = 0;

    QVERIFY(loadAndWait());
    m_host.boxes.clear();
    // A changed project is saved first; a refused save ends the build without a word.
    m_host.saveAnswer = false;
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.saves, 1);
    QCOMPARE(m_host.boxes, QStringList());
    m_project->changed = false;

    m_host.frameworkAnswer = false;
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"The driver should be series F1"});
    m_host.frameworkAnswer = true;
    m_host.boxes.clear();

    // Machine 1 is dirty and machine 0 is cleared, so the error names counter and the host is
    // asked to select state 1 of the zarn machine.
    Machine* counter = m_project->machineAt(1);
    counter->dirty = true;
    m_project->machineAt(0)->dirty = false;
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"Error 1: Have error for task: counter!"});
    QCOMPARE(m_host.selected, m_project->zarnMachine->states.at(1));
    counter->dirty = false;
    m_host.boxes.clear();

    QVERIFY(QFile::remove(m_folder->filePath("Makefile")));
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"Error 5: do not find toolchains makefile file"});
    m_host.boxes.clear();

    // Marking every state deleted leaves no task to build.
    for (GState* node : m_project->zarnMachine->states) {
        node->deleted = true;
    }
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"Error 2: at least 1 task for the project!"});
    QVERIFY(!m_commands->isBusy());
}

// The script make sleeps 2 s so the header run is still going when the build and a second load are
// tried; each is refused with its own box, and the final wait keeps cleanup from ending a running
// make.
void TestStm32Commands::buildDuringHeaderRunWaits()
{
    useScriptMake("sleep 2\n");
    m_commands->stm32Load(m_project.get(), true);
    QVERIFY(m_commands->isBusy());
    // Clearing the mark keeps the build from stopping at a save before it reaches the busy check.
    m_project->changed = false;
    m_commands->stm32Build(m_project.get());
    QCOMPARE(m_host.boxes, QStringList{"Error 0: Waiting for loading!"});
    m_commands->stm32Load(m_project.get(), true);
    QCOMPARE(m_host.boxes.last(), QStringLiteral("waiting for loading!"));
    QVERIFY(waitFor([this] { return !m_commands->isBusy(); }));
}

// Rows trace how a build's output is split into lines and how each way make can end is reported.
void TestStm32Commands::makeEndings_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<QStringList>("lines");

    // printf without a newline, then a 0.2 s sleep, lets the first half arrive in an earlier read;
    // the halves are joined into one red line holding "error:".
    QTest::newRow("split line shown once, whole")
        << QByteArray("printf 'Src/cvmain.c:12:5: err'\nsleep 0.2\nprintf 'or: x\\ndenote\\n'\n")
        << QStringList{"red: Src/cvmain.c:12:5: error: x", "green: denote",
                       "green: Build finished."};
    QTest::newRow("code 2") << QByteArray("echo 'make: *** [all] Error 2'\nexit 2\n")
                            << QStringList{"plain: make: *** [all] Error 2",
                                           "red: Build failed: make exited with code 2"};
    // The script kills its own shell with SIGKILL, which is reported as a crash rather than an
    // exit code.
    QTest::newRow("killing itself")
        << QByteArray("echo going\nkill -KILL $$\n")
        << QStringList{"plain: going", "red: Build failed: make crashed"};
    // exec replaces the shell with sleep 30, which outlives the 1000 ms limit set in makeEndings.
    QTest::newRow("past its limit")
        << QByteArray("echo slow\nexec sleep 30\n")
        << QStringList{"plain: slow", "red: Build failed: make did not finish "
                                      "within 1 s"};
    // Output without a final newline is still shown once make exits.
    QTest::newRow("tail without line end")
        << QByteArray("printf 'last words'\n")
        << QStringList{"plain: last words", "green: Build finished."};
}

// Each row runs a build through a script make after a real load, then checks the progress window
// is shown once, the output cleared once and the progress closed once.
void TestStm32Commands::makeEndings()
{
    QFETCH(QByteArray, script);
    QVERIFY(loadAndWait());
    m_project->changed = false;
    // Any make call whose arguments contain "header" exits at once with 0, so the row's script
    // runs only for the build itself.
    useScriptMake("case \"$*\" in *header*) exit 0;; esac\n" + script);
    m_commands->buildLimitMs = 1000;
    m_commands->stm32Build(m_project.get());
    QVERIFY(m_host.progressShown);
    QCOMPARE(m_host.outputCleared, 1);
    QVERIFY(waitFor([this] { return !m_commands->isBusy(); }));
    QTEST(m_host.lines, "lines");
    QVERIFY(!m_host.progressShown);
    QCOMPARE(m_host.progressClosed, 1);

    // The next build runs, and nothing of the first reaches it.
    useScriptMake("echo again\n");
    m_commands->stm32Build(m_project.get());
    QVERIFY(waitFor([this] { return !m_commands->isBusy(); }));
    QCOMPARE(m_host.lines, (QStringList{"plain: again", "green: Build finished."}));
    QCOMPARE(m_host.progressClosed, 2);
}

// The build hands the host a cancel callback; calling it ends make at once, so the commands are
// idle right after it and kill with signal 0 finds no process with make's id.
void TestStm32Commands::cancelEndsMake()
{
    QVERIFY(loadAndWait());
    m_project->changed = false;
    useScriptMake("exec sleep 30\n");
    m_commands->stm32Build(m_project.get());
    QVERIFY(m_commands->isBusy());
    const qint64 pid = m_commands->makeRun()->processId();
    QVERIFY(m_host.cancel);
    m_host.cancel();
    QVERIFY(!m_commands->isBusy());
    QCOMPARE(m_host.lines, QStringList{"red: Build failed: cancelled"});
    QVERIFY(::kill(pid_t(pid), 0) != 0);
}

// Destroying the commands mid-build must end make without writing more output or closing the
// progress; the 100 ms event loop gives any late signal time to show.
void TestStm32Commands::closingMidBuildEndsMakeSilently()
{
    QVERIFY(loadAndWait());
    m_project->changed = false;
    useScriptMake("echo started\nexec sleep 30\n");
    m_commands->stm32Build(m_project.get());
    // Waiting for the first output line makes sure make is running before the commands are
    // destroyed.
    QVERIFY(waitFor([this] { return !m_host.lines.isEmpty(); }));
    const qint64 pid = m_commands->makeRun()->processId();
    m_commands.reset();
    const QStringList before = m_host.lines;
    QTest::qWait(100);
    QCOMPARE(m_host.lines, before);
    QCOMPARE(m_host.progressClosed, 0);
    QVERIFY(::kill(pid_t(pid), 0) != 0);
}

// Deleting state 0 and marking the project forces a save at build time; the host gets the project
// so its save can record each machine's code.
void TestStm32Commands::sourceTextNamesTheFilesWritten()
{
    QVERIFY(loadAndWait());
    m_project->changed = false;
    useScriptMake("exit 0\n");
    m_host.project = m_project.get();
    // Deleting the first box leaves the second numbered 1 until the build renumbers it.
    m_project->zarnMachine->states.at(0)->deleted = true;
    m_project->changed = true;
    m_commands->stm32Build(m_project.get());
    QVERIFY(QTest::qWaitFor([this] { return !m_commands->isBusy(); }, 15000));
    QCOMPARE(m_host.lines.last(), QStringLiteral("green: Build finished."));
    // Numbered before the save, so the saved project and the build agree and the build
    // leaves the project unmarked.
    QCOMPARE(m_host.saves, 1);
    QCOMPARE(m_host.savedCodes, (QList<int>{0, 0}));
    QVERIFY(!m_project->changed);
    // Only corvane/m0.c is written for the one machine left, and .rule lists it with the task and
    // Src/cvmain.c sources.
    QVERIFY(readFile(m_folder->filePath(".rule"))
                .contains("\nC_SOURCES += corvane/m0.c corvane/task.c \\\nSrc/cvmain.c \\\n"));
    QCOMPARE(QDir(m_folder->filePath("corvane")).entryList({"m*.c"}), QStringList{"m0.c"});
}

// A header run whose make exits with code 2 leaves the analysis files as they were; make's own
// output is passed on as plain lines and the status names the exit code.
void TestStm32Commands::failedHeaderRunKeepsTheAnalysisFiles()
{
    writeFile(m_folder->filePath(".clang_complete"), "old flags\n");
    writeFile(m_folder->filePath(".dummy"), "old sources\n");
    useScriptMake("echo 'make: *** broken'\nexit 2\n");
    QVERIFY(loadAndWait());
    QCOMPARE(m_host.status, QStringList{"Load Cube failed: make exited with code 2 (0)"});
    QCOMPARE(m_host.lines, (QStringList{"plain: " + boardTaken, "plain: make: *** broken"}));
    QCOMPARE(readFile(m_folder->filePath(".clang_complete")), QByteArray("old flags\n"));
    QCOMPARE(readFile(m_folder->filePath(".dummy")), QByteArray("old sources\n"));
}

// A folder sitting at the .rule path stops the load with a red line naming the file, before make
// starts and without writing Src/cvmain.c.
void TestStm32Commands::unwritableFileStopsBeforeMake()
{
    // A folder where .rule belongs cannot be replaced by a file.
    QVERIFY(QDir().mkpath(m_folder->filePath(".rule")));
    useScriptMake("touch ran-make-marker\n");
    m_commands->stm32Load(m_project.get(), true);
    QVERIFY(!m_commands->isBusy());
    QCOMPARE(m_host.lines.size(), 2);
    QCOMPARE(m_host.lines.first(), "plain: " + boardTaken);
    QVERIFY2(
        m_host.lines.last().startsWith("red: Cannot write file " + m_folder->filePath(".rule")),
        qPrintable(m_host.lines.last()));
    QVERIFY(!QFile::exists(m_folder->filePath("ran-make-marker")));
    QVERIFY(!QFile::exists(m_folder->filePath("Src/cvmain.c")));
}

// A.IOC is written in upper case so opening STM32CubeMX must match the extension ignoring case.
void TestStm32Commands::desktopCommands()
{
    // Before any load: Explore waits, Open STM32CubeMX finds the first .ioc ignoring case.
    writeFile(m_folder->filePath("A.IOC"), "x");
    m_commands->stm32Explore(m_project.get());
    QCOMPARE(m_host.status, QStringList{"waiting for loading the setting. (3000)"});
    m_commands->stm32Cube(m_project.get());
    QCOMPARE(m_host.opened, QList<QUrl>{QUrl::fromLocalFile(m_folder->filePath("A.IOC"))});

    // Once a board project is known, Explore opens the board folder instead of reporting a status.
    m_project->boardProjectFile = m_folder->filePath("board.ioc");
    m_commands->stm32Explore(m_project.get());
    QCOMPARE(m_host.opened.last(), QUrl::fromLocalFile(m_folder->path()));

    // Without a project file, opening STM32CubeMX opens nothing.
    m_host.file.clear();
    m_host.opened.clear();
    m_commands->stm32Cube(m_project.get());
    QCOMPARE(m_host.opened, QList<QUrl>());
}

QTEST_MAIN(TestStm32Commands)
#include "tst_stm32commands.moc"
