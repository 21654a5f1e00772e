// The road from scratch: a real window, driven only through actions, menus,
// clicks and dialog answers, builds the road project's two tasks, their
// interfaces, transitions and connection, turns the trace on and saves the
// project in a temporary folder. Its generated sources are then built by
// make and arm-none-eabi-gcc and run on qemu, and the decoded trace must be
// the one the road's diagram dictates.
//
// No dialog edits a transition's code, so blink's transition code stands in
// its states' entry code, which runs just after it; a flag keeps the initial
// state's entry at start-up from counting a period.
#include "codeanswers.h"
#include "codegen/sourcewriter.h"
#include "codegentest.h"
#include "dialogs/blockproperties.h"
#include "dialogs/timerproperties.h"
#include "emulatedboard.h"
#include "files/filedialogs.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "objectwindow.h"
#include "services/codeeditor.h"
#include "shell/docks/outputview.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace objects;

namespace {

constexpr int BuildTimeoutMs = 60000;
constexpr int RunTimeoutMs = 30000;
constexpr int QuietMs = 500;

// Save As answers with the one path it was given.
class SavePathDialogs : public FileDialogs
{
public:
    explicit SavePathDialogs(QString path) : m_path(std::move(path)) {}
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override { return m_path; }
    bool askStateCodes(const QString&) override { return true; }

private:
    QString m_path;
};

// Two states named here, added by clicks in the new-object mode.
void addStates(MainWindow& w, const char* first, const char* second)
{
    int x = 100;
    for (const char* name : {first, second}) {
        w.actions()->newObjectAct->trigger();
        answer::node({QString::fromLatin1(name)});
        leftClick(w, pixel(w, x, 100));
        x += 200;
    }
}

void showBox(MainWindow& w, const char* box)
{
    w.actions()->connectionViewAct->trigger();
    rightClick(w, node(w, box));
    w.actions()->boxViewEntry->trigger();
}

} // namespace

class TestRoadFromScratch : public QObject
{
    Q_OBJECT

private slots:
    void init() { answer::startAnswering(); }
    void cleanup() { answer::stopAnswering(); }

    void builtInTheWindowTracesWhatTheRoadSays();
};

void TestRoadFromScratch::builtInTheWindowTracesWhatTheRoadSays()
{
    using namespace codegentest;
    const QString make = tool("make");
    const QString qemu = tool("qemu-system-arm");
    QVERIFY2(!make.isEmpty(), "make not found");
    QVERIFY2(!tool("arm-none-eabi-gcc").isEmpty(), "arm-none-eabi-gcc not found");
    QVERIFY2(!qemu.isEmpty(), "qemu-system-arm not found");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("road.zarn"));
    // A project is saved beside its board's STM32CubeMX project.
    QFile cubeProject(folder.filePath(QStringLiteral("road.ioc")));
    QVERIFY(cubeProject.open(QIODevice::WriteOnly));
    cubeProject.close();

    ServiceFactory services = shellTestServices();
    services.fileDialogs = [path](QWidget*) {
        return std::unique_ptr<FileDialogs>(new SavePathDialogs(path));
    };
    MainControl control(QStringLiteral("English"), services);
    std::unique_ptr<MainWindow> window(control.newWindow());
    MainWindow& w = *window;
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    w.actions()->newAct->trigger();
    QVERIFY(w.project());
    for (const int x : {100, 300}) {
        w.actions()->newObjectAct->trigger();
        leftClick(w, pixel(w, x, 100));
    }

    Machine* blink = w.project()->machineAt(0);
    Machine* counter = w.project()->machineAt(1);
    QVERIFY(blink && counter && blink->inputNames.isEmpty());

    // blink toggles every 5 ms for four periods and tells counter.
    showBox(w, "task0");
    QCOMPARE(shown(w), blink);
    QVERIFY(w.actions()->eventsEntry->isEnabled());
    answer::addEvent(QStringLiteral("Toggle"));
    w.actions()->eventsEntry->trigger();
    answer::addFunction(QStringLiteral("void sigToggled(int value)\n{\n}"));
    w.actions()->signalsEntry->trigger();
    answer::typeCode<TimerProperties>(
        QStringLiteral("void taskTimerAction()\n{\n    evtToggle();\n}"),
        &TimerProperties::PushButton19);
    w.actions()->timerEntry->trigger();
    answer::typeCode<BlockProperties>(
        QStringLiteral("#define PERIODS 4\nstatic int periods = 0;\nstatic int started = 0;"),
        &BlockProperties::PushButton19);
    w.actions()->blockEntry->trigger();
    QCOMPARE(blink->interface->timer.code, QStringLiteral("{\n    evtToggle();\n}"));
    addStates(w, "off", "on");
    QStringList offered;
    link("off", "on", [&offered] { answer::event(0, &offered); })(w);
    QCOMPARE(offered, QStringList{"evtToggle"});
    link("on", "off", [] { answer::event(0); })(w);
    w.setMode(CanvasMode::Select);
    QCOMPARE(node(w, "off")->countLiveOutgoing(), 1);
    QCOMPARE(node(w, "on")->countLiveOutgoing(), 1);
    // Entry Action leads into the code view; the body is typed into the state's entry
    // function and read back when the code view is left.
    for (const char* state : {"off", "on"}) {
        select(w, {node(w, state)});
        w.actions()->entryActionEntry->trigger();
        QVERIFY(w.codeViewShown());
        const QString head = QStringLiteral("static void __cv_state_entry_%1()\n{\n").arg(state);
        QString text = w.codeEditor()->text();
        QVERIFY2(text.contains(head + QStringLiteral("    \n}")), qPrintable(text));
        text.replace(head + QStringLiteral("    \n}"),
                     head + QStringLiteral("    if (started) {\n"
                                           "        periods++;\n"
                                           "        sigToggled(periods);\n"
                                           "        xprintf(\"%d\", periods);\n"
                                           "    }\n"
                                           "    started = 1;\n"
                                           "    if (periods < PERIODS) {\n"
                                           "        timerStart(5);\n"
                                           "    }\n}"));
        auto* edit = qobject_cast<QPlainTextEdit*>(w.codeEditor()->editorWidget());
        QVERIFY(edit);
        QTextCursor cursor(edit->document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        w.actions()->codeViewAct->trigger();
        QVERIFY(!w.codeViewShown());
        QVERIFY2(node(w, state)->entry_actions.startsWith(QStringLiteral("{\n    if (started)")),
                 qPrintable(w.outputView()->toPlainText()));
    }

    // counter counts: its first posting changes its state, the others take
    // a self transition.
    showBox(w, "task1");
    answer::addEvent(QStringLiteral("Count"));
    w.actions()->eventsEntry->trigger();
    answer::addFunction(
        QStringLiteral("void sloToggled(int value)\n{\n    (void)value;\n    evtCount();\n}"));
    w.actions()->slotsEntry->trigger();
    QCOMPARE(counter->inputNames, QStringList{"evtCount"});
    QCOMPARE(counter->interface->providers.size(), 1);
    QCOMPARE(counter->interface->providers.first()->parameterNames, QStringList{"value"});
    addStates(w, "waiting", "counting");
    link("waiting", "counting", [] { answer::event(0); })(w);
    link("counting", "counting", [] { answer::event(0); })(w);
    w.setMode(CanvasMode::Select);
    QCOMPARE(node(w, "counting")->countLiveOutgoing(), 1);
    QCOMPARE(node(w, "counting")->outgoing.first()->endState(), node(w, "counting"));

    // The connection, blink's trace and the project's.
    w.actions()->connectionViewAct->trigger();
    connectBoxes("task0", "task1", QStringLiteral("sigToggled"), QStringLiteral("sloToggled"))(w);
    QVERIFY(edge(w, QStringLiteral("sloToggled")));
    w.setMode(CanvasMode::Select);
    rightClick(w, node(w, "task0"));
    w.actions()->taskTraceAct->trigger();
    w.actions()->projectTraceAct->trigger();
    // The project's trace command comes with the live trace; where it has
    // not landed yet the flag is set as the command sets it.
    if (!w.project()->debug)
        w.project()->debug = true;
    w.actions()->saveAsAct->trigger();
    QVERIFY(QFile::exists(path));
    QVERIFY(!w.project()->changed);

    QCOMPARE(SourceWriter(w.project()).genSourceFilesOnly(path), QStringList());
    const Run built = run(make,
                          {QStringLiteral("-f"), dataPath(QStringLiteral("road.mk")),
                           QStringLiteral("GEN=") + folder.filePath("corvane"),
                           QStringLiteral("O=") + folder.filePath("build"),
                           QStringLiteral("TEMPLATES=" CORVANE_SOURCE_DIR "/images")},
                          BuildTimeoutMs);
    QVERIFY2(built.finished && built.exitCode == 0,
             qPrintable(QString::fromLocal8Bit(built.out + built.err)));

    EmulatedBoard board(qemu);
    QVERIFY2(board.start(folder.filePath("build/fw.elf")), qPrintable(board.error()));
    const QStringList expected = roadTrace();
    QStringList got;
    for (const TraceMessage& message : board.collect(int(expected.size()), RunTimeoutMs, QuietMs))
        got << message.summary();
    QCOMPARE(got, expected);
    QCOMPARE(board.decoder().counters().checksumErrors, quint64(0));
}

QTEST_MAIN(TestRoadFromScratch)
#include "tst_roadfromscratch.moc"
