// The road project's interface given back through the dialogs: its events,
// signal, slot, timer, blocks and entry code are taken away and typed in
// again through the real code dialogs, as a user would. The project must
// then be the road project again, and its generated sources compiled by the
// host's C compiler must send the trace that diagram dictates.
#include "canvaswindowdouble.h"
#include "codeanswers.h"
#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "diagram/codedialogs.h"
#include "diagram/machinemanager.h"
#include "diagram/statemanager.h"
#include "dialogs/actionproperties.h"
#include "dialogs/blockproperties.h"
#include "dialogs/timerproperties.h"
#include "files/projectwriter.h"
#include "model/gstate.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "services/codeeditor.h"
#include "standins/standinservices.h"
#include "trace/tracedecoder.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace codegentest;
using answer::addEvent;
using answer::addFunction;
using answer::typeCode;

namespace {

// Each compile and the link may take up to sixty seconds through run(); the firmware run below has
// its own ten-second limit.
constexpr int CompileTimeoutMs = 60000;

// Serialises the whole project with ProjectWriter so that two states of it can be compared as
// text. The expected and the rebuilt text use the same arguments, so any difference between them
// comes from the model alone.
QByteArray projectText(Project* project)
{
    return ProjectWriter::projectText(project, false, false, nullptr,
                                      ProjectWriter::Codes::KeepModel, 2);
}

// Takes away what the dialogs give a task.
void strip(Machine* task)
{
    // The event count is cleared along with the names, so that the stripped task has no events at
    // all.
    task->inputNames.clear();
    task->numin = 0;
    // The provider and user entries are deleted before their lists are cleared, so clearing the
    // lists leaves nothing behind.
    qDeleteAll(task->interface->providers);
    task->interface->providers.clear();
    qDeleteAll(task->interface->users);
    task->interface->users.clear();
    task->interface->timer.code.clear();
    task->block.clear();
    // Every state's entry actions are emptied here, and the edit loop below types them in again
    // one state at a time.
    for (GState* state : task->states)
        state->entry_actions.clear();
}

} // namespace

class TestInterfaceRoad : public QObject
{
    Q_OBJECT

private slots:
    // Answering is started before each test and stopped after it. It brackets the answers that
    // addEvent, addFunction and typeCode queue for the dialogs.
    void init() { answer::startAnswering(); }
    void cleanup() { answer::stopAnswering(); }

    void dialogsGiveTheRoadItsInterfaceBack();
};

void TestInterfaceRoad::dialogsGiveTheRoadItsInterfaceBack()
{
    // Turns off debug output from the model category during the load and the many edits.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    std::unique_ptr<Project> road(loadProject(QStringLiteral("road.zarn")));
    QVERIFY(road);
    // The expected text is taken before anything is stripped, so the final comparison demands that
    // the dialogs restore exactly what was loaded.
    const QByteArray expected = projectText(road.get());
    // Machine 0 is taken as blink and machine 1 as counter. Only blink's name is checked.
    Machine* blink = road->machineAt(0);
    Machine* counter = road->machineAt(1);
    QCOMPARE(blink->name, QStringLiteral("blink"));
    strip(blink);
    strip(counter);
    // Guards the test's meaning: if strip changed nothing, the final comparison would pass without
    // any dialog doing work.
    QVERIFY(projectText(road.get()) != expected);

    QWidget parent;
    CanvasWindowDouble window;
    window.parent = &parent;
    window.project = road.get();
    CodeDialogs dialogs(standInServices().codeEditor);
    MachineManager machines(&window);
    StateManager states(&window);
    machines.setInterfaceDialogs(&dialogs);
    states.setInterfaceDialogs(&dialogs);

    const QString entry = QStringLiteral("void taskEntryAction()\n{\n    if (periods < PERIODS) {\n"
                                         "        timerStart(5);\n    }\n}\n");
    // The manager edits act on the current machine, so it is set before each group of edits.
    road->currentMachine = blink;
    // Each answer is queued before the call that opens its dialog, and that call consumes it.
    // Swapping the two lines would leave the dialog with no answer.
    addEvent(QStringLiteral("Toggle"));
    machines.editEvents(road.get());
    addFunction(QStringLiteral("void sigToggled(int value)\n{\n}"));
    machines.editSignals(road.get());
    // typeCode types the whole function into the dialog of the given type and then presses the
    // given button.
    typeCode<TimerProperties>(QStringLiteral("void taskTimerAction()\n{\n    evtToggle();\n}\n"),
                              &TimerProperties::PushButton19);
    machines.editTimer(road.get());
    typeCode<BlockProperties>(QStringLiteral("#define PERIODS 4\nstatic int periods = 0;"),
                              &BlockProperties::PushButton19);
    machines.editBlock(road.get());
    // One answer is queued per state, and each is taken by that state's own editEntryAction.
    for (GState* state : blink->states) {
        typeCode<ActionProperties>(entry, &ActionProperties::ok);
        states.editEntryAction(state);
    }

    road->currentMachine = counter;
    addEvent(QStringLiteral("evtCount"));
    machines.editEvents(road.get());
    addFunction(
        QStringLiteral("void sloToggled(int value)\n{\n    (void)value;\n    evtCount();\n}"));
    machines.editSlots(road.get());
    typeCode<BlockProperties>(QStringLiteral("static int count = 0;\n"),
                              &BlockProperties::PushButton19);
    machines.editBlock(road.get());
    // The current machine is set back to zarnMachine before the project text is compared with the
    // loaded one.
    road->currentMachine = road->zarnMachine;

    // The texts are compared as QStrings so that a mismatch prints as readable text.
    QCOMPARE(QString::fromUtf8(projectText(road.get())), QString::fromUtf8(expected));

    // What the dialogs stored, generated and run on the host.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The source export must return an empty list.
    QCOMPARE(SourceWriter(road.get()).genSourceExport(dir.path()), QStringList());
    // hostmain.c is placed next to the generated sources so that the loop below compiles it with
    // them.
    QVERIFY(QFile::copy(dataPath(QStringLiteral("hostmain.c")), dir.filePath("hostmain.c")));
    const QString cc = QStringLiteral(CORVANE_C_COMPILER);
    QStringList objects;
    // Every .c file in the directory is compiled on its own with gnu99, and each object is named
    // after its source plus ".o".
    for (const QString& source : QDir(dir.path()).entryList({QStringLiteral("*.c")}, QDir::Files)) {
        const Run compile = run(cc, {"-std=gnu99", "-c", source, "-o", source + ".o"},
                                CompileTimeoutMs, dir.path());
        QVERIFY2(compile.exitCode == 0, qPrintable(source + ": " + compile.err));
        objects << source + ".o";
    }
    const Run link = run(cc, QStringList{"-o", "firmware"} + objects, CompileTimeoutMs, dir.path());
    QVERIFY2(link.exitCode == 0, link.err.constData());
    // The built firmware runs in the same directory with a ten-second limit and must exit with 0.
    const Run firmware = run(dir.filePath("firmware"), {}, 10000, dir.path());
    QCOMPARE(firmware.exitCode, 0);
    // The decoder turns the firmware's standard output into trace messages. Their summaries must
    // match roadTrace() in order.
    TraceDecoder decoder;
    QStringList got;
    for (const TraceMessage& message : decoder.feed(firmware.out))
        got << message.summary();
    QCOMPARE(got, roadTrace());
}

QTEST_MAIN(TestInterfaceRoad)
#include "tst_interfaceroad.moc"
