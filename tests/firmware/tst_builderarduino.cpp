// The Arduino builder for real: its runners (search path, folder, limits, a crash, a
// missing program), the check of every generated task source by avr-gcc, and the build of
// the generated sketch by arduino-builder against Debian's Arduino core.
#include "codegen/codegenarduino.h"
#include "files/options.h"
#include "files/projectreader.h"
#include "firmware/builderarduino.h"
#include "firmware/createbuilder.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "trace/tracedecoder.h"
#include "trace/tracemessage.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {
// Returns null when the file cannot be opened or parsed, deleting the partly read project; on
// success, the caller owns the result.
Project* loadRoad()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/othergen/road.zarn"));
    if (!file.open(QIODevice::ReadOnly)) {
        return nullptr;
    }
    ProjectReader reader;
    auto* project = new Project;
    if (!reader.readProjectText(project, file.readAll(), true)) {
        delete project;
        return nullptr;
    }
    return project;
}

// What the road dictates on the board: both inits, then per period blink's timer
// posting, blink's new state (the sketch sets it before the transition's code runs), the
// posting through the connection to counter, the traced value, and counter's new state
// after the first posting only (later ones take its self transition).
QStringList roadTrace(int periods)
{
    QStringList expected{QStringLiteral("5:0 0"), QStringLiteral("5:1 0")};
    for (int k = 1; k <= periods; ++k) {
        // Blink's state alternates with k % 2, and the traced value counts periods. For example,
        // roadTrace(1) has 2 + 4 + 1 = 7 entries, and roadTrace(3) has 2 + 3 × 4 + 1 = 15.
        expected << QStringLiteral("4:0 0") << QStringLiteral("5:0 %1").arg(k % 2)
                 << QStringLiteral("4:1 0") << QStringLiteral("6:0 periods=%1").arg(k);
        if (k == 1) {
            expected << QStringLiteral("5:1 1");
        }
    }
    return expected;
}

// What the log signals carried, in order, each line marked by its signal.
struct Logged
{
    // logCommand is not captured here; tests that need commands count them with a QSignalSpy.
    explicit Logged(Builder& builder)
    {
        QObject::connect(&builder, &Builder::log,
                         [this](const QString& l) { lines << "log " + l; });
        QObject::connect(&builder, &Builder::logError,
                         [this](const QString& l) { lines << "error " + l; });
        QObject::connect(&builder, &Builder::logImportant,
                         [this](const QString& l) { lines << "important " + l; });
    }
    QStringList lines;
};
} // namespace

class TestBuilderArduino : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardFromPlatform_data();
    void boardFromPlatform();
    void rootOfProgram();
    void searchPathAndFolder_data();
    void searchPathAndFolder();
    void runnerFailures_data();
    void runnerFailures();
    // Checks that build fails before any command is logged when the configured program cannot be
    // started, leaving exactly one error line.
    void buildWithoutProgramRunsNothing();
    void checkEveryTaskSource_data();
    void checkEveryTaskSource();
    void buildsTheSketch();

private:
    // A generated road sketch in the build folder and a builder pointed at it.
    bool prepare(const QString& extraBlock, Project*& project, CodeGenArduino*& generator,
                 BuilderArduino& builder);

    // Settings shared by the builders that prepare sets up; initTestCase points arduinoPath at the
    // arduino-builder it found.
    Options m_options;
    // Empty when arduino-builder is not on PATH, which makes the tool-dependent tests skip.
    QString m_builder;
};

void TestBuilderArduino::initTestCase()
{
    // Turns off the model's debug logging so test output shows only builder lines.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    m_builder = QStandardPaths::findExecutable(QStringLiteral("arduino-builder"));
    m_options.arduinoPath = m_builder;
}

// The board is the text after the colon; a missing or empty board name becomes "uno".
void TestBuilderArduino::boardFromPlatform_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("board");

    QTest::newRow("bare") << "arduino"
                          << "uno";
    QTest::newRow("mega") << "arduino:mega"
                          << "mega";
    QTest::newRow("empty after colon") << "arduino:"
                                       << "uno";
}

void TestBuilderArduino::boardFromPlatform()
{
    QFETCH(QString, platform);
    QFETCH(QString, board);
    QObject owner;
    // qobject_cast gives null if the factory made some other builder kind, which QVERIFY then
    // catches.
    auto* builder = qobject_cast<BuilderArduino*>(createBuilder(&owner, platform, 0));
    QVERIFY(builder);
    QCOMPARE(builder->board, board);
}

// A program whose folder holds hardware/arduino/avr gives that folder as the root, while
// /usr/bin/arduino maps to /usr/share/arduino.
void TestBuilderArduino::rootOfProgram()
{
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("ide/hardware/arduino/avr")));
    QCOMPARE(BuilderArduino::arduinoRootOf(dir.filePath(QStringLiteral("ide/arduino"))),
             dir.filePath(QStringLiteral("ide")));
    // Debian: the program in /usr/bin, the installation in /usr/share/arduino.
    QCOMPARE(BuilderArduino::arduinoRootOf(QStringLiteral("/usr/bin/arduino")),
             QStringLiteral("/usr/share/arduino"));
}

// paths holds ';'-separated words; empty words are dropped, and relative ones are taken from the
// test program's folder.
void TestBuilderArduino::searchPathAndFolder_data()
{
    QTest::addColumn<QString>("paths");
    QTest::addColumn<QStringList>("first");

    QTest::newRow("none") << "" << QStringList();
    QTest::newRow("two, empty words left out") << "bin;;tools;" << QStringList{"bin", "tools"};
}

void TestBuilderArduino::searchPathAndFolder()
{
    QFETCH(QString, paths);
    QFETCH(QStringList, first);

    QTemporaryDir dir;
    BuilderArduino builder;
    builder.paths = paths;
    builder.buildRoot = dir.path();
    builder.name = QStringLiteral("work");
    QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("work")));
    Logged logged(builder);
    // runProgram runs in buildRoot/name, so its pwd is the canonical work folder. runLogged runs
    // in the current folder, as the third line shows.
    QCOMPARE(builder.runProgram({"/bin/sh", "-c", "echo \"$PATH\"; pwd"}), 0);
    QCOMPARE(builder.runLogged({"/bin/sh", "-c", "pwd"}, false), 0);
    QCOMPARE(logged.lines.size(), 3);
    // mid(4) strips "log " to leave the search path.
    const QStringList path = logged.lines.at(0).mid(4).split(QLatin1Char(':'));
    QVERIFY(!path.contains(QString()));
    // Relative words are the program's folders, whatever folder it was started in.
    for (qsizetype i = 0; i < first.size(); ++i) {
        QCOMPARE(path.at(i),
                 QCoreApplication::applicationDirPath() + QLatin1Char('/') + first.at(i));
    }
    QVERIFY(path.size() > first.size());
    QCOMPARE(logged.lines.at(1), "log " + QDir::currentPath());
    QCOMPARE(logged.lines.at(2), "log " + QDir(dir.filePath("work")).canonicalPath());
}

// Error messages end with '.'. When the output contains file-and-line diagnostics, only those
// lines are returned, each ending in a newline; otherwise an exit message takes their place.
void TestBuilderArduino::runnerFailures_data()
{
    QTest::addColumn<QStringList>("command");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("checkOutput");

    QTest::newRow("missing program")
        << QStringList{"/nonexistent/avr-gcc"} << -1 << "Cannot start program /nonexistent/avr-gcc";
    QTest::newRow("crash") << QStringList{"/bin/sh", "-c", "kill -SEGV $$"} << -1 << "sh crashed.";
    QTest::newRow("past its limit")
        << QStringList{"/bin/sleep", "20"} << -1 << "sleep did not finish within 1 s.";
    QTest::newRow("exit code without a word")
        << QStringList{"/bin/sh", "-c", "echo plain; exit 3"} << 3 << "sh exited with code 3.";
    // Only diagnostics with a file and a line are kept, the column form included.
    QTest::newRow("diagnostics")
        << QStringList{"/bin/sh", "-c",
                       "echo 'In function x'; echo 'm0.cpp:30:13: warning: unused'; "
                       "echo 'task.c:4: error: bad'; exit 1"}
        << 1 << "m0.cpp:30:13: warning: unused\ntask.c:4: error: bad\n";
}

void TestBuilderArduino::runnerFailures()
{
    QFETCH(QStringList, command);
    QFETCH(int, code);
    QFETCH(QString, checkOutput);

    QTemporaryDir dir;
    BuilderArduino builder;
    builder.buildRoot = dir.path();
    // With a 1000 ms limit, sleep 20 is stopped after about 1 s. Because both runners are called,
    // staying under 15 s shows that the limit applies to each of them.
    builder.toolLimitMs = 1000;
    QElapsedTimer timer;
    timer.start();
    // Starting with "stale" shows that runCheck replaces the output rather than appending to it.
    QString output = QStringLiteral("stale");
    QCOMPARE(builder.runCheck(command, output), code);
    QCOMPARE(output, checkOutput);
    QCOMPARE(builder.runProgram(command), code);
    QVERIFY(timer.elapsed() < 15000);
}

void TestBuilderArduino::buildWithoutProgramRunsNothing()
{
    Options options;
    options.arduinoPath = QStringLiteral("/nonexistent/arduino");
    BuilderArduino builder;
    builder.settings = &options;
    QSignalSpy commands(&builder, &Builder::logCommand);
    Logged logged(builder);
    QVERIFY(!builder.build(false));
    QCOMPARE(commands.size(), 0);
    QCOMPARE(logged.lines, QStringList{"error Cannot start program /nonexistent/arduino"});
}

// Loads the road, appends extraBlock to the first machine's block and generates into the source
// folder. A nonempty result from generate counts as failure. On success, the builder is pointed at
// the work folder and the shared settings.
bool TestBuilderArduino::prepare(const QString& extraBlock, Project*& project,
                                 CodeGenArduino*& generator, BuilderArduino& builder)
{
    project = loadRoad();
    if (!project) {
        return false;
    }
    project->machines.at(0)->block += extraBlock;
    generator = new CodeGenArduino(project);
    QDir().mkpath(generator->sourceFolder());
    if (!generator->generate().isEmpty()) {
        return false;
    }
    builder.name = generator->workFolderName();
    builder.settings = &m_options;
    return true;
}

void TestBuilderArduino::checkEveryTaskSource_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<bool>("ok");

    QTest::newRow("road") << QString() << true;
    QTest::newRow("broken block") << "int broken = ;" << false;
}

void TestBuilderArduino::checkEveryTaskSource()
{
    QFETCH(QString, block);
    QFETCH(bool, ok);
    if (m_builder.isEmpty() || QStandardPaths::findExecutable("avr-gcc").isEmpty()) {
        QSKIP("avr-gcc or arduino-builder is not installed");
    }
    Project* project = nullptr;
    CodeGenArduino* generator = nullptr;
    BuilderArduino builder;
    // The leading newline puts the block on its own line.
    QVERIFY(prepare(QLatin1Char('\n') + block, project, generator, builder));
    std::unique_ptr<Project> owner(project);
    // The block is added only to machine 0, so in the broken row only source 0 fails and source 1
    // must still pass.
    for (int id = 0; id < 2; ++id) {
        QString errors;
        const bool checked = builder.check(id, errors);
        const QStringList lines = errors.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        if (!ok && id == 0) {
            QVERIFY2(!checked, qPrintable(errors));
            // The error line of the block, beside the warnings every source has.
            QCOMPARE(lines.filter(QLatin1String(": error:")).size(), 1);
            QVERIFY2(lines.filter(QLatin1String(": error:")).first().contains("m0.cpp:"),
                     qPrintable(errors));
            // Every line except the single error is an unused-function warning.
            QCOMPARE(lines.filter(QLatin1String("[-Wunused-function]")).size(), lines.size() - 1);
            continue;
        }
        QVERIFY2(checked, qPrintable(errors));
        for (const QString& line : lines) {
            QVERIFY2(line.contains(QLatin1String("[-Wunused-function]")), qPrintable(errors));
        }
    }
}

void TestBuilderArduino::buildsTheSketch()
{
    if (m_builder.isEmpty() ||
        !QFileInfo::exists(QStringLiteral("/usr/share/arduino/hardware/arduino/avr"))) {
        QSKIP("arduino-builder or the Arduino AVR core is not installed");
    }
    Project* project = nullptr;
    CodeGenArduino* generator = nullptr;
    BuilderArduino builder;
    QVERIFY(prepare(QString(), project, generator, builder));
    std::unique_ptr<Project> owner(project);
    // Gives arduino-builder up to 110 s.
    builder.buildLimitMs = 110000;
    Logged logged(builder);
    QSignalSpy commands(&builder, &Builder::logCommand);
    const bool built = builder.build(false);
    QVERIFY2(built, qPrintable(logged.lines.join(QLatin1Char('\n'))));
    // The build runs exactly one command.
    QCOMPARE(commands.size(), 1);
    const QString elf = builder.buildPath() + QLatin1String("/build/corvane.ino.elf");
    QVERIFY2(QFileInfo::exists(elf), qPrintable(logged.lines.join(QLatin1Char('\n'))));

#ifdef CORVANE_AVRRUN
    // 200 simulated ms on the board: the sketch's own clock drives the tasks' timers.
    QTemporaryDir dir;
    const QString bytes = dir.filePath(QStringLiteral("uart.bin"));
    QProcess simulator;
    // The arguments are the ELF file, 200 simulated ms and the file that receives the UART bytes.
    simulator.start(QStringLiteral(CORVANE_AVRRUN), {elf, "200", bytes});
    QVERIFY(simulator.waitForStarted(10000));
    const bool ended = simulator.waitForFinished(60000);
    if (!ended) {
        // Kills the simulator if it overran, so it does not outlive the test.
        simulator.kill();
        simulator.waitForFinished(10000);
    }
    QVERIFY(ended);
    QCOMPARE(simulator.exitCode(), 0);
    QFile file(bytes);
    QVERIFY(file.open(QIODevice::ReadOnly));
    TraceDecoder decoder;
    QStringList got;
    for (const TraceMessage& message : decoder.feed(file.readAll())) {
        got << message.summary();
    }
    // Zero checksum errors and zero dropped bytes mean every byte decoded into a message.
    QCOMPARE(decoder.counters().checksumErrors, 0);
    QCOMPARE(decoder.counters().droppedBytes, 0);
    // Only the first 15 summaries are compared, since the run may produce more periods than three.
    QCOMPARE(got.mid(0, roadTrace(3).size()), roadTrace(3));
#endif
}

QTEST_GUILESS_MAIN(TestBuilderArduino)
#include "tst_builderarduino.moc"
