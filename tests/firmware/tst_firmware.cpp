// The road from a project to a running board with the real tools: the cubeboard fixture and
// the road project in a folder named with a blank and "ä", the ARM folder a "tools dir" of
// links to Debian's tools; load, build, run under qemu; then the incremental builds.
#include "boardfixture.h"
#include "codegentest.h"
#include "emulatedboard.h"
#include "firmware/stm32commands.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "recordingboardhost.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace boardfixture;

namespace {

// Maps each .o file directly inside the build folder to its modification time in milliseconds;
// subfolders are not searched.
QMap<QString, qint64> objectTimes(const QString& buildFolder)
{
    QMap<QString, qint64> times;
    for (const QFileInfo& info : QDir(buildFolder).entryInfoList({QStringLiteral("*.o")})) {
        times.insert(info.fileName(), info.lastModified().toMSecsSinceEpoch());
    }
    return times;
}

// Lists the objects whose time differs between the two maps. An object found only in after counts
// as changed, since before.value gives 0 for it; one found only in before is ignored. Example:
// before {a.o:5, b.o:7} and after {a.o:5, b.o:9, c.o:3} give b.o, c.o.
QStringList changedObjects(const QMap<QString, qint64>& before, const QMap<QString, qint64>& after)
{
    QStringList changed;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed << it.key();
        }
    }
    return changed;
}

} // namespace

// The slots share one project and build folder and run in declaration order, so each later test
// relies on the build left by the one before.
class TestFirmware : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void buildRunsOnTheBoard();
    void secondBuildCompilesNothing();
    void editsRebuildWhatTheyReach();

private:
    bool build();

    QTemporaryDir m_root;
    QString m_folder;
    QString m_projectFile;
    std::unique_ptr<Project> m_project;
    // Records the status, log lines and save count that the tests compare.
    RecordingBoardHost m_host;
    QuietServiceHost m_services;
    std::unique_ptr<Stm32Commands> m_commands;
};

void TestFirmware::initTestCase()
{
    QVERIFY(!codegentest::tool("make").isEmpty());
    QVERIFY(!codegentest::tool("qemu-system-arm").isEmpty());
    const QString debian = debianArmFolder();
    QVERIFY2(!debian.isEmpty(), "arm-none-eabi-gcc not found");

    m_folder = m_root.path() + QStringLiteral("/board ä");
    m_projectFile = layOut(m_folder);
    QVERIFY(!m_projectFile.isEmpty());
    // Each tool is a symbolic link to the Debian one, placed in a folder whose path holds a blank.
    const QString arm = m_root.path() + QStringLiteral("/tools dir/4.9/bin");
    QVERIFY(QDir().mkpath(arm));
    for (const char* tool : {"gcc", "objcopy", "ar", "size", "as", "ld"}) {
        const QString name = QStringLiteral("arm-none-eabi-") + QLatin1String(tool);
        QVERIFY(QFile::link(debian + QLatin1Char('/') + name, arm + QLatin1Char('/') + name));
    }
    m_project.reset(readProject(m_projectFile));
    QVERIFY(m_project);
    m_host.file = m_projectFile;
    m_host.tools.setMake(codegentest::tool("make"));
    m_host.tools.setArmFolder(arm);
    // The host and service host are passed by pointer; as members declared earlier, they outlive
    // the commands object, which is destroyed first.
    m_commands = std::make_unique<Stm32Commands>(nullptr, &m_host, &m_services);

    m_commands->stm32Load(m_project.get(), true);
    // Polls isBusy for up to 60 s before reading the status.
    QVERIFY(QTest::qWaitFor([this] { return !m_commands->isBusy(); }, 60000));
    QCOMPARE(m_host.status, QStringList{"Load Cube ok. (3000)"});
    // Reset so the build tests can check that building does not mark the project changed.
    m_project->changed = false;
}

bool TestFirmware::build()
{
    m_commands->stm32Build(m_project.get());
    // A build still busy after 100 s counts as failed; otherwise success means the last logged
    // line is exactly the green finish.
    if (!QTest::qWaitFor([this] { return !m_commands->isBusy(); }, 100000)) {
        return false;
    }
    return !m_host.lines.isEmpty() &&
           m_host.lines.last() == QLatin1String("green: Build finished.");
}

void TestFirmware::buildRunsOnTheBoard()
{
    QVERIFY2(build(), qPrintable(m_host.lines.join(QLatin1Char('\n'))));
    // No save and no change flag: the build works from the project as loaded.
    QCOMPARE(m_host.saves, 0);
    QVERIFY(!m_project->changed);
    // No log line may point into cvmain.c, so the generated file must compile without any
    // diagnostic.
    for (const QString& line : m_host.lines) {
        QVERIFY2(!line.contains(QLatin1String("cvmain.c:")), qPrintable(line));
    }
    const QString elf = m_folder + QStringLiteral("/build/board.elf");
    QVERIFY(QFile::exists(elf));

    // The hooks (the trace flag is on) hold no warning even under -Wextra.
    const codegentest::Run check =
        codegentest::run(codegentest::tool("arm-none-eabi-gcc"),
                         {"-mcpu=cortex-m3", "-mthumb", "-fsyntax-only", "-Wall", "-Wextra",
                          "-Werror", "-IInc", "-Icorvane", "Src/cvmain.c"},
                         60000, m_folder);
    QVERIFY2(check.finished && check.exitCode == 0, check.err.constData());

    EmulatedBoard board(codegentest::tool("qemu-system-arm"));
    QVERIFY2(board.start(elf), qPrintable(board.error()));
    QStringList expected = codegentest::roadTrace();
    // Asks for the expected trace plus the two error reports checked below.
    const QList<TraceMessage> messages = board.collect(int(expected.size()) + 2, 30000, 300);
    QStringList got;
    for (const TraceMessage& message : messages) {
        got << message.summary();
    }
    QVERIFY2(got.size() >= expected.size() + 2, qPrintable(got.join(QLatin1String(", "))));
    QCOMPARE(got.mid(0, expected.size()), expected);

    // The error handler's reports: our own file with the line of the call, then a name
    // longer than the buffer, cut to its first 115 bytes.
    const QByteArray cvmain = readFile(m_folder + QStringLiteral("/Src/cvmain.c"));
    const QList<QByteArray> lines = cvmain.split('\n');
    int callLine = 0;
    // callLine is the 1-based number of the first line holding the handler call, which is the line
    // the report must name.
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains("_Error_Handler(__FILE__, __LINE__);")) {
            callLine = i + 1;
            break;
        }
    }
    QVERIFY(callLine > 0);
    // "Src/" plus 200 n's, cut to 115 bytes, leaves "Src/" and 111 n's.
    const QByteArray longName = ("Src/" + QByteArray(200, 'n')).left(115);
    QCOMPARE(got.mid(expected.size(), 2),
             (QStringList{QStringLiteral("9:Src/cvmain.c:%1").arg(callLine),
                          QStringLiteral("9:%1:9").arg(QString::fromLatin1(longName))}));
}

void TestFirmware::secondBuildCompilesNothing()
{
    const QString buildFolder = m_folder + QStringLiteral("/build");
    // Times of all objects and of the ELF before a second build with no edits; all of them must
    // stay the same.
    const auto before = objectTimes(buildFolder);
    const qint64 elfTime = QFileInfo(buildFolder + "/board.elf").lastModified().toMSecsSinceEpoch();
    QVERIFY2(build(), qPrintable(m_host.lines.join(QLatin1Char('\n'))));
    QCOMPARE(changedObjects(before, objectTimes(buildFolder)), QStringList());
    QCOMPARE(QFileInfo(buildFolder + "/board.elf").lastModified().toMSecsSinceEpoch(), elfTime);
}

void TestFirmware::editsRebuildWhatTheyReach()
{
    const QString buildFolder = m_folder + QStringLiteral("/build");
    // make compares times to the second on some file systems: let the clock move on.
    QTest::qWait(1100);
    // The first state in machine 1 that exists and is not deleted gets an added line break in its
    // entry body.
    Machine* counter = m_project->machineAt(1);
    GState* state = nullptr;
    for (GState* s : counter->states) {
        if (s && !s->deleted) {
            state = s;
            break;
        }
    }
    QVERIFY(state);
    // A body from brace to brace, as the code view stores it.
    const qsizetype brace = state->entry_actions.indexOf(QLatin1Char('{'));
    // An empty body becomes "{\n}"; otherwise a newline is inserted right after the first brace.
    if (brace < 0) {
        state->entry_actions = QStringLiteral("{\n}");
    } else {
        state->entry_actions.insert(brace + 1, QStringLiteral("\n"));
    }
    auto before = objectTimes(buildFolder);
    QVERIFY2(build(), qPrintable(m_host.lines.join(QLatin1Char('\n'))));
    // Only that machine's object, m1.o, may be rebuilt.
    QCOMPARE(changedObjects(before, objectTimes(buildFolder)), QStringList{"m1.o"});

    // The global types reach every task and the library source that includes them.
    QTest::qWait(1100);
    m_project->zarnMachine->block += QStringLiteral("\n");
    before = objectTimes(buildFolder);
    QVERIFY2(build(), qPrintable(m_host.lines.join(QLatin1Char('\n'))));
    // Here the test asks only that led.o is among the rebuilt objects, not for an exact list.
    QVERIFY2(changedObjects(before, objectTimes(buildFolder)).contains(QStringLiteral("led.o")),
             qPrintable(changedObjects(before, objectTimes(buildFolder)).join(QLatin1Char(' '))));
}

QTEST_MAIN(TestFirmware)
#include "tst_firmware.moc"
