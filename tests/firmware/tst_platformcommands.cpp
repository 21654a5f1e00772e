/*
 * Tests PlatformCommands, the road from a board project to PlatformIO, with a RecordingBoardHost
 * in place of the window and a launcher script run by a real python3. init lays out a fresh board
 * project for every test and points the host's tools at the interpreter and the test launcher. It
 * also sets CORVANE_PIO_STATE to a temporary folder and clears the variables that make the
 * launcher exit with an error, sleep or crash. runs() reads the log.jsonl kept in that folder, so
 * each test can check which commands started and in which folder. waitIdle waits until no build,
 * create or install is running.
 */
#include "boardfixture.h"
#include "files/folders.h"
#include "firmware/platformcommands.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"
#include "process/helpprocess.h"
#include "process/toolrun.h"
#include "recordingboardhost.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace boardfixture;

namespace {

// Debian's interpreter where it is there, not a wrapper that needs a shell.
QString systemPython()
{
    const QString debian = QStringLiteral("/usr/bin/python3");
    return QFileInfo(debian).isExecutable()
               ? debian
               : HelpProcess::resolveProgram(QStringLiteral("python3"),
                                             qEnvironmentVariable("PATH"));
}

struct Run
{
    // The arguments the launcher logged for one run, and the folder it was run in.
    QStringList argv;
    QString cwd;
};

} // namespace

// The PlatformIO road with a recording window and the stand-in launcher run
// by the real python3.
class TestPlatformCommands : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusalsComeInOrderAndRunNothing_data();
    void refusalsComeInOrderAndRunNothing();
    void installThenInitWithSettings();
    void buildEndsOnceWithItsReason_data();
    void buildEndsOnceWithItsReason();
    void downloadAddsTheUploadTarget();
    void explorehexNeedsAProjectFile();
    void boardFields_data();
    void boardFields();
    void shippedLauncherHandsItsArgumentsOn_data();
    void shippedLauncherHandsItsArgumentsOn();

private:
    QList<Run> runs() const;
    void waitIdle();

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QTemporaryDir> m_state;
    std::unique_ptr<Project> m_project;
    std::unique_ptr<PlatformCommands> m_commands;
    RecordingBoardHost m_host;
};

void TestPlatformCommands::init()
{
    // Each test gets new folders, so a log or project from an earlier test cannot be seen.
    m_folder = std::make_unique<QTemporaryDir>();
    m_state = std::make_unique<QTemporaryDir>();
    // layOut returns the project file path, and an empty path means the layout failed.
    const QString file = layOut(m_folder->path());
    QVERIFY(!file.isEmpty());
    m_project.reset(readProject(file));
    QVERIFY(m_project);
    m_project->boardProjectFile = m_folder->filePath(QStringLiteral("board.ioc"));
    writeFile(m_folder->filePath(QStringLiteral(".clang_complete")), "-IInc\n");
    // The board is given as "platform;id", which boardPlatform and boardId split.
    m_project->board = QStringLiteral("ststm32;bluepill_f103c8");
    // Clears everything the host recorded in the previous test.
    m_host = RecordingBoardHost();
    m_host.file = file;
    m_host.project = m_project.get();
    const QString python = systemPython();
    QVERIFY(!python.isEmpty());
    m_host.tools.setPython(python);
    m_host.tools.setPlatformLauncher(QStringLiteral(CORVANE_TEST_DATA "/platformio/corvane.py"));
    // The launcher is told where its state folder is, and runs() reads the log from there.
    qputenv("CORVANE_PIO_STATE", m_state->path().toUtf8());
    // These variables change how the launcher behaves; a value left over from an earlier row would
    // change this test's run.
    for (const char* name :
         {"CORVANE_PIO_EXIT", "CORVANE_PIO_SLEEP", "CORVANE_PIO_CRASH", "CORVANE_PIO_ON"}) {
        qunsetenv(name);
    }
    // The commands report to the recording host and have no parent object.
    m_commands = std::make_unique<PlatformCommands>(nullptr, &m_host);
}

void TestPlatformCommands::cleanup()
{
    // The commands are destroyed first, then the project.
    m_commands.reset();
    m_project.reset();
}

QList<Run> TestPlatformCommands::runs() const
{
    QList<Run> result;
    QFile log(m_state->filePath(QStringLiteral("log.jsonl")));
    // No log file means the launcher never ran, which the refusal tests expect.
    if (!log.open(QIODevice::ReadOnly)) {
        return result;
    }
    for (const QByteArray& line : log.readAll().split('\n')) {
        if (line.isEmpty()) {
            continue;
        }
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        // Each non-empty line of the log is one JSON object with argv and cwd.
        result.append(
            {object.value("argv").toVariant().toStringList(), object.value("cwd").toString()});
    }
    return result;
}

void TestPlatformCommands::waitIdle()
{
    // Polls for up to 20 seconds until building, creating and installing have all stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!m_commands->isBuilding() && !m_commands->isCreating() &&
                                 !m_commands->isInstalling(),
                             20000);
}

void TestPlatformCommands::refusalsComeInOrderAndRunNothing_data()
{
    QTest::addColumn<int>("setup");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("status");

    // Setup 0 also clears the board, so the dirty task must be reported before the missing board;
    // %1 is filled with the state's name.
    QTest::newRow("dirty task first")
        << 0 << "Have error for task: %1!" << QStringList() << QString();
    QTest::newRow("no board") << 1 << "do not select platform!" << QStringList() << QString();
    // A board name without ';' has no platform id.
    QTest::newRow("board without platform id (decided)")
        << 2 << "do not select platform!" << QStringList() << QString();
    QTest::newRow("no live task") << 3 << "at least 1 task for the project!" << QStringList()
                                  << QString();
    // Setup 4 clears the board project file, and that refusal goes to the output lines, not to a
    // box.
    QTest::newRow("board project not loaded")
        << 4 << QString() << QStringList{"red: loading the project setting, try later!"}
        << QString();
    // Setup 5 has the host refuse trust, and that refusal shows only as a status.
    QTest::newRow("folder not trusted (decided)")
        << 5 << QString() << QStringList() << "PlatformIO not run: folder not trusted. (0)";
}

void TestPlatformCommands::refusalsComeInOrderAndRunNothing()
{
    QFETCH(int, setup);
    QFETCH(QString, box);
    QFETCH(QStringList, lines);
    QFETCH(QString, status);
    Machine* zarn = m_project->zarnMachine;
    GState* first = nullptr;
    // The first state that is not deleted is the one the dirty case marks and expects to be
    // selected.
    for (GState* node : zarn->states) {
        if (!node->deleted) {
            first = node;
            break;
        }
    }
    QVERIFY(first);
    switch (setup) {
    case 0:
        // Marks the machine at that state's index as dirty.
        m_project->machineAt(int(zarn->states.indexOf(first)))->dirty = true;
        m_project->board.clear();
        box = box.arg(first->name);
        break;
    case 1:
        m_project->board.clear();
        break;
    case 2:
        m_project->board = QStringLiteral("STM32F100RBTx");
        break;
    case 3:
        for (GState* node : zarn->states) {
            node->deleted = true;
        }
        break;
    case 4:
        m_project->boardProjectFile.clear();
        break;
    case 5:
        m_host.trustAnswer = false;
        break;
    }
    m_commands->startPlatformBuild(m_project.get(), false);
    QCOMPARE(m_host.boxes, box.isEmpty() ? QStringList() : QStringList{box});
    QCOMPARE(m_host.lines, lines);
    QCOMPARE(m_host.status, status.isEmpty() ? QStringList() : QStringList{status});
    // Only the dirty-task refusal selects the state that has the error.
    QCOMPARE(m_host.selected, setup == 0 ? first : nullptr);
    // A refusal shows no progress, starts no build and leaves the launcher's log empty.
    QCOMPARE(m_host.platformProgressShown, 0);
    QVERIFY(!m_commands->isBuilding());
    QVERIFY(runs().isEmpty());
}

void TestPlatformCommands::installThenInitWithSettings()
{
    // The empty entry between the commas and the entries without '=', "B" and "lone", give no -O
    // option, as the init arguments below show.
    m_project->projectsetting =
        QStringLiteral("board_f_cpu=72000000L,,upload_port=/dev/ttyUSB0,build_flags=-DA,B,lone");
    m_commands->genProjectIni(m_project.get());
    // The install run by itself holds back a second one, and a build.
    m_commands->genProjectIni(m_project.get());
    // While the install runs, a build is refused with a box.
    m_commands->startPlatformBuild(m_project.get(), false);
    QCOMPARE(m_host.boxes, QStringList{"Waiting for installing the build tools!"});
    waitIdle();
    // A single status shows that the second genProjectIni started no second install.
    QCOMPARE(m_host.status, QStringList{"create project ok (1000)"});
    QCOMPARE(m_host.platformQueries, 1);
    QVERIFY(m_project->platformFolder.startsWith(QStringLiteral("pio-")));
    // The folder name is "pio-" plus 16 more characters, derived from the project file by
    // platformFolderName.
    QCOMPARE(m_project->platformFolder.size(), 20);
    QCOMPARE(m_project->platformFolder, PlatformCommands::platformFolderName(m_host.file));

    // Once the host lists ststm32 as installed, the next call goes on to init.
    m_host.platforms = QStringList{"ststm32"};
    m_commands->genProjectIni(m_project.get());
    waitIdle();
    const QString folder = buildFolder().absoluteFilePath(m_project->platformFolder);
    const QList<Run> logged = runs();
    QCOMPARE(logged.size(), 2);
    QCOMPARE(logged[0].argv, (QStringList{"platform", "install", "ststm32"}));
    QCOMPARE(logged[1].argv, (QStringList{"init", "--ide", "atom", "--board", "bluepill_f103c8",
                                          "-O", "board_f_cpu=72000000L", "-O",
                                          "upload_port=/dev/ttyUSB0", "-O", "build_flags=-DA"}));
    // Paths are compared in canonical form, because the temporary folder can be reached through a
    // symbolic link.
    QCOMPARE(QDir(logged[1].cwd).canonicalPath(), QDir(folder).canonicalPath());
    QVERIFY(QFile::exists(folder + QStringLiteral("/platformio.ini")));
    QCOMPARE(m_host.status.last(), QStringLiteral("create project ok (1000)"));
    // Trust is asked once for each of the two runs.
    QCOMPARE(m_host.trustAsked.size(), 2);
}

void TestPlatformCommands::buildEndsOnceWithItsReason_data()
{
    QTest::addColumn<QByteArray>("variable");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QString>("end");

    QTest::newRow("exit 0") << QByteArray() << QByteArray() << "green: Build finished.";
    QTest::newRow("exit 1") << QByteArray("CORVANE_PIO_EXIT") << QByteArray("1")
                            << "red: Build failed: PlatformIO exited with code 1";
    QTest::newRow("crash") << QByteArray("CORVANE_PIO_CRASH") << QByteArray("1")
                           << "red: Build failed: PlatformIO crashed";
    QTest::newRow("overrun") << QByteArray("CORVANE_PIO_SLEEP") << QByteArray("10")
                             << "red: Build failed: PlatformIO did not finish within 1 s";
    QTest::newRow("no interpreter") << QByteArray("python") << QByteArray("/nonexistent/python3")
                                    << "red: Build failed: cannot start /nonexistent/python3: "
                                       "/nonexistent/python3 not found";
}

void TestPlatformCommands::buildEndsOnceWithItsReason()
{
    QFETCH(QByteArray, variable);
    QFETCH(QByteArray, value);
    QFETCH(QString, end);
    // The "python" row points the tools at an interpreter that does not exist, where the other
    // rows set a launcher variable.
    if (variable == "python") {
        m_host.tools.setPython(QString::fromUtf8(value));
    } else if (!variable.isEmpty()) {
        qputenv(variable.constData(), value);
    }
    // A 1-second limit makes the launcher's 10-second sleep overrun.
    m_commands->buildLimitMs = 1000;
    m_commands->startPlatformBuild(m_project.get(), false);
    // The progress steps a build shows before the launcher's output.
    QCOMPARE(m_host.platformProgress, (QStringList{"2 Generate code.", "3 building..."}));
    waitIdle();
    QVERIFY(!m_host.platformProgressOpen);
    QCOMPARE(m_host.lines.last(), end);
    // However the build ends, its final line is reported once.
    QCOMPARE(m_host.lines.count(end), 1);
    if (variable != "python") {
        // Whole lines, UTF-8, the zero byte dropped, a line written in two parts whole.
        QCOMPARE(m_host.lines.mid(0, 3), (QStringList{"plain: Größe: 1234 Bytes", "plain: zerobyte",
                                                      "plain: first half second half"}));
    }

    // The next build runs.
    m_host.tools.setPython(systemPython());
    qunsetenv(variable.constData());
    m_commands->buildLimitMs = 20000;
    m_commands->startPlatformBuild(m_project.get(), false);
    waitIdle();
    QCOMPARE(m_host.lines.last(), QStringLiteral("green: Build finished."));
    // One progress display is shown for each of the two builds.
    QCOMPARE(m_host.platformProgressShown, 2);
}

void TestPlatformCommands::downloadAddsTheUploadTarget()
{
    // true asks for a download, which adds the upload target to the run.
    m_commands->build(m_project.get(), true);
    waitIdle();
    const QList<Run> logged = runs();
    QCOMPARE(logged.size(), 1);
    QCOMPARE(logged[0].argv, (QStringList{"run", "-e", "bluepill_f103c8", "-t", "upload"}));
    QCOMPARE(QDir(logged[0].cwd).canonicalPath(),
             QDir(buildFolder().absoluteFilePath(m_project->platformFolder)).canonicalPath());
    QVERIFY(m_host.platformProgress.contains("3 building and updating"));
    // The generated sources were written beside the board project first.
    QVERIFY(QFile::exists(m_folder->filePath(QStringLiteral("corvane/task.c"))));
}

void TestPlatformCommands::explorehexNeedsAProjectFile()
{
    // Without a project file, explorehex only asks the user to wait, and genProjectIni starts
    // nothing and names no folder.
    m_host.file.clear();
    m_commands->explorehex(m_project.get());
    QCOMPARE(m_host.status, QStringList{"waiting for loading the setting. (3000)"});
    m_commands->genProjectIni(m_project.get());
    QVERIFY(runs().isEmpty());
    QVERIFY(m_project->platformFolder.isEmpty());
}

void TestPlatformCommands::boardFields_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("id");

    QTest::newRow("both") << "ststm32;bluepill"
                          << "ststm32"
                          << "bluepill";
    // Both fields come back empty unless the board has a non-empty platform and a non-empty id;
    // fields after the second are ignored.
    QTest::newRow("CubeMX board") << "STM32F100RBTx"
                                  << ""
                                  << "";
    QTest::newRow("no platform") << ";bluepill"
                                 << ""
                                 << "";
    QTest::newRow("no id") << "ststm32;"
                           << ""
                           << "";
    QTest::newRow("more fields") << "a;b;c"
                                 << "a"
                                 << "b";
}

void TestPlatformCommands::boardFields()
{
    QFETCH(QString, board);
    QTEST(PlatformCommands::boardPlatform(board), "platform");
    QTEST(PlatformCommands::boardId(board), "id");
}

void TestPlatformCommands::shippedLauncherHandsItsArgumentsOn_data()
{
    QTest::addColumn<QStringList>("programs");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("printed");

    // When both programs are on the path, pio is the one the launcher runs.
    QTest::newRow("pio") << QStringList{"pio", "platformio"} << 0
                         << QByteArray("pio|run|-e|a b|-O|k=v|\n");
    QTest::newRow("platformio") << QStringList{"platformio"} << 0
                                << QByteArray("platformio|run|-e|a b|-O|k=v|\n");
    // With neither program on the path, the launcher prints a message and exits with 127.
    QTest::newRow("neither") << QStringList() << 127
                             << QByteArray("PlatformIO not found (looked for pio and platformio on "
                                           "the search path).\n");
}

void TestPlatformCommands::shippedLauncherHandsItsArgumentsOn()
{
    QFETCH(QStringList, programs);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, printed);
    const QString bin = m_state->filePath(QStringLiteral("bin"));
    QDir().mkpath(bin);
    for (const QString& program : programs) {
        // A small shell script for each program name, printing its name and its arguments.
        writeFile(bin + "/" + program,
                  "#!/bin/sh\nprintf '%s|' \"${0##*/}\" \"$@\"\necho\nexit 0\n", true);
    }
    ToolRun::Request request;
    request.program = m_host.tools.python();
    request.arguments = {
        QStringLiteral(CORVANE_SOURCE_DIR "/tools/corvane.py"), "run", "-e", "a b", "-O", "k=v"};
    // Only the recording folder on the search path.
    request.environment = {"PATH=" + bin};
    request.limitMs = 20000;
    QByteArray output;
    const ToolRun::Outcome outcome =
        ToolRun::runBlocking(request, [&](const QByteArray& chunk) { output += chunk; });
    // started only says that the interpreter ran; the exit code and the printed text are checked
    // separately.
    QVERIFY(outcome.started);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(output, printed);
}

QTEST_GUILESS_MAIN(TestPlatformCommands)
#include "tst_platformcommands.moc"
