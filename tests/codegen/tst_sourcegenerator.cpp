// The generated texts against hand-written expectations, and the edge cases of the task
// source, the headers and task.c.
#include "codegen/sourcegenerator.h"
#include "codegentest.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/transitioninfo.h"

#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
// The pair fixture with its state "gone" deleted, as the goldens expect.
std::unique_ptr<Project> pairProject()
{
    // loadProject can return null, so the state is marked only when loading worked, and every
    // caller QVERIFYs the pointer before using it.
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    if (project) {
        // The state stays in the model with its deleted flag set, so the generator has to skip
        // deleted states on its own. The fixture's first machine must have a state named "gone",
        // because the lookup result is used directly.
        project->machineAt(0)->stateByName(QStringLiteral("gone"))->deleted = true;
    }
    return project;
}

QString templateFile(const char* name)
{
    // CORVANE_SOURCE_DIR is pasted in as a string literal, so the path points at the images folder
    // of the source tree, not of the build tree.
    QFile file(QStringLiteral(CORVANE_SOURCE_DIR "/images/") + QLatin1String(name));
    // A missing or unreadable template gives an empty string instead of an error, so the expected
    // text is built without it.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Returns the first interface in the list whose funName matches, or nullptr when none does.
Interface* function(const QList<Interface*>& list, const QString& name)
{
    for (Interface* f : list) {
        if (f->funName == name) {
            return f;
        }
    }
    return nullptr;
}
} // namespace

class TestSourceGenerator : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Turns off the model's debug category, so the test log holds only the test results.
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    }
    void taskSourceMatchesGolden_data();
    void taskSourceMatchesGolden();
    void taskSourceEdgeCases_data();
    void taskSourceEdgeCases();
    void taskWithoutNodeGivesNoText();
    void taskHeaderIsWhole();
    void slotPrototypesFollowTaskAndSlotOrder();
    void globalTypesWrapTheBlock_data();
    void globalTypesWrapTheBlock();
    void taskTablesFollowLiveNodes_data();
    void taskTablesFollowLiveNodes();
};

// Each row names a fixture, the index of the task machine to generate, whether the code-view form
// is wanted, and the golden file that the text must equal.
void TestSourceGenerator::taskSourceMatchesGolden_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("task");
    QTest::addColumn<bool>("codeView");
    QTest::addColumn<QString>("golden");

    QTest::newRow("src build") << "pair.zarn" << 0 << false << "pair-src.c";
    QTest::newRow("src code view") << "pair.zarn" << 0 << true << "pair-src.view.c";
    QTest::newRow("dst build") << "pair.zarn" << 1 << false << "pair-dst.c";
    QTest::newRow("dst code view") << "pair.zarn" << 1 << true << "pair-dst.view.c";
    QTest::newRow("blink build, traced") << "road.zarn" << 0 << false << "road-blink.c";
    QTest::newRow("counter code view") << "road.zarn" << 1 << true << "road-counter.view.c";
}

void TestSourceGenerator::taskSourceMatchesGolden()
{
    QFETCH(QString, fixture);
    QFETCH(int, task);
    QFETCH(bool, codeView);
    QFETCH(QString, golden);

    // The pair fixture goes through pairProject, so its "gone" state is deleted as the goldens
    // expect. Other fixtures load as they are.
    std::unique_ptr<Project> project = fixture == QLatin1String("pair.zarn")
                                           ? pairProject()
                                           : std::unique_ptr<Project>(loadProject(fixture));
    QVERIFY(project);
    SourceGenerator generator(project.get());
    // The whole text is compared with the golden. codeView picks between the build form and the
    // code-view form of the same task.
    QCOMPARE(generator.machineCode(project->machineAt(task), codeView),
             codegentest::golden(golden));
    // A generation that succeeds must also leave no error message.
    QVERIFY(generator.error().isEmpty());
}

// Each row names a change that taskSourceEdgeCases applies to the pair fixture, the codeView flag,
// texts that must appear in the result, and texts that must not.
void TestSourceGenerator::taskSourceEdgeCases_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("codeView");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");

    const QString runTable = QStringLiteral("static const proto_t __cv_state_fun_run[] = {\n");
    // With the event names cleared, run's table holds the single entry 0. The event enum, the
    // taskPriorEvent call and the event banner disappear, yet the transition function is still
    // generated.
    QTest::newRow("no events: every state table holds 0")
        << "no events" << false
        << QStringList{runTable + "    0\n};\n", "static void __cv_trans_run_evtGo_run()"}
        << QStringList{"enum __cv_event", "taskPriorEvent(", "** task event define **"};
    // Deleting every outgoing transition of idle leaves its table holding only zeros, and no
    // __cv_trans_idle function is generated.
    QTest::newRow("state without transitions: zeros only")
        << "no transitions" << false << QStringList{"__cv_state_fun_idle[] = {\n    0, 0, \n};\n"}
        << QStringList{"__cv_trans_idle"};
    // The change "none" only switches generation to task 1. The table of state tables must then
    // hold just 0, followed by a state count of 0.
    QTest::newRow("no states: empty tables, state count 0")
        << "none" << false
        << QStringList{"static const proto_t* __cv_all_[] = {\n    0,\n};\n",
                       "__cv_all_,\n    0,\n"}
        << QStringList{"enum __cv_state", "__cv_state_entry_"};
    // Decision: only a plain void is void; "void *" returns the first slot's value.
    QTest::newRow("void * returns the first slot (decision)")
        << "void pointer" << false
        << QStringList{"static void * sigVoid(int a,int b)\n{\n    return "
                       "(__cv_m1_sloA(a,b));\n}\n"}
        << QStringList{"__cv_m1_sloB(a,b)"};
    // Renaming idle's first input to an event that is not among the task's names keeps its event
    // and transition functions. Idle's table still reads 0, 0.
    QTest::newRow("event not among the names: functions but no table entry")
        << "unknown event" << false
        << QStringList{"static void __cv_event_idle_evtNone()",
                       "static void __cv_trans_idle_evtNone_run()",
                       "__cv_state_fun_idle[] = {\n    0, 0, \n};\n"}
        << QStringList{};
    // The cloned self-loop gets its own function ending in _idle. Idle's evtStop slot still holds
    // the original transition's function, the one ending in _run.
    QTest::newRow("two transitions for one event: the table takes the first")
        << "second evtStop" << false
        << QStringList{"__cv_state_fun_idle[] = {\n    0, __cv_trans_idle_evtStop_run, \n};\n",
                       "static void __cv_trans_idle_evtStop_idle()"}
        << QStringList{};
    // Decision: empty code gets the empty body in both forms.
    QTest::newRow("empty signal code, code view (decision)")
        << "" << true << QStringList{"static void sigVoid(int a,int b)\n{\n    \n}\n"}
        << QStringList{};
    // Decision: a block's last line gets a break, so "// note" cannot swallow a banner.
    QTest::newRow("block without line break (decision)")
        << "" << false << QStringList{"// sources of events\n\n/*****"} << QStringList{};
    // These three rows cross project->debug with the box's vartrace flag. Only both on give the
    // sysTrace macro; either one alone gives the empty xprintf macro.
    QTest::newRow("trace on, task not traced: empty macro")
        << "trace on" << false << QStringList{"#define xprintf(fmt, x)\n"}
        << QStringList{"sysTrace"};
    QTest::newRow("trace on, task traced: sysTrace macro")
        << "trace on, traced" << false
        << QStringList{"#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)\n"} << QStringList{};
    QTest::newRow("trace off, task traced: empty macro")
        << "traced" << false << QStringList{"#define xprintf(fmt, x)\n"} << QStringList{"sysTrace"};
    // With the initial state idle deleted, __cv_state_init has an empty body and nothing in the
    // text names idle.
    QTest::newRow("deleted initial state: empty start-up")
        << "initial deleted" << false << QStringList{"static void __cv_state_init()\n{\n}\n"}
        << QStringList{"STATE_idle", "__cv_state_entry_idle"};
    // With the first connection deleted, sigInt returns only the value of the sloB route.
    QTest::newRow("deleted connection is not routed")
        << "connection deleted" << false
        << QStringList{"static int sigInt(int a,int b)\n{\n    return (__cv_m1_sloB(a,b));\n}\n"}
        << QStringList{};
}

void TestSourceGenerator::taskSourceEdgeCases()
{
    QFETCH(QString, change);
    QFETCH(bool, codeView);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);

    auto project = pairProject();
    QVERIFY(project);
    // Only the "none" row generates task 1. Every other row changes task 0 and then generates it.
    Machine* task = project->machineAt(change == QLatin1String("none") ? 1 : 0);
    // Idle and run are always looked up in task 0, even when task 1 is the one generated.
    GState* idle = project->machineAt(0)->stateByName(QStringLiteral("idle"));
    GState* run = project->machineAt(0)->stateByName(QStringLiteral("run"));
    // The trace rows change this first box of the connection machine through its vartrace flag,
    // and the routing row through its outgoing connections.
    GState* node = project->zarnMachine->stateAt(0);
    // Each change edits the model in place before the generator is built. An empty change string,
    // as in the decision rows, leaves the fixture untouched.
    if (change == QLatin1String("no events")) {
        task->inputNames.clear();
    } else if (change == QLatin1String("no transitions")) {
        for (GTransition* t : idle->outgoing) {
            t->deleted = true;
        }
    } else if (change == QLatin1String("void pointer")) {
        // sigVoid must be among task 0's signals, because function()'s result is used directly.
        function(task->interface->users, QStringLiteral("sigVoid"))->funType =
            QStringLiteral("void *");
    } else if (change == QLatin1String("unknown event")) {
        idle->outgoing.first()->info->setInputText(QStringLiteral("evtNone"), -1);
    } else if (change == QLatin1String("second evtStop")) {
        // Adds a self-loop on idle that carries a copy of the first transition's info, so two
        // transitions of idle share the same event.
        idle->addTransition(project.get(), idle, idle->outgoing.first()->info->clone(), 0, 0, 0, 0,
                            0, 0, 0, 0, QString(), true, false);
    } else if (change == QLatin1String("trace on")) {
        project->debug = true;
    } else if (change == QLatin1String("trace on, traced")) {
        project->debug = true;
        node->vartrace = true;
    } else if (change == QLatin1String("traced")) {
        node->vartrace = true;
    } else if (change == QLatin1String("initial deleted")) {
        idle->deleted = true;
        Q_UNUSED(run);
    } else if (change == QLatin1String("connection deleted")) {
        // Deletes the box's first outgoing connection. The row expects sigInt to route to sloB
        // alone after that.
        node->outgoing.first()->deleted = true;
    }

    SourceGenerator generator(project.get());
    const QString code = generator.machineCode(task, codeView);
    // On failure the message prints both the missing text and the whole generated code.
    for (const QString& text : present) {
        QVERIFY2(code.contains(text),
                 qPrintable(QStringLiteral("missing:\n%1\nin:\n%2").arg(text, code)));
    }
    // This is a plain substring search, so an absent prefix such as "__cv_trans_idle" rules out
    // every function that starts with it.
    for (const QString& text : absent) {
        QVERIFY2(!code.contains(text), qPrintable(QStringLiteral("unexpected: %1").arg(text)));
    }
}

void TestSourceGenerator::taskWithoutNodeGivesNoText()
{
    auto project = pairProject();
    QVERIFY(project);
    // A task list longer than the connection machine's nodes.
    auto* extra = new Machine(project.get());
    // The name lets the error be matched below. Only the task list grows, so this machine has no
    // box in the connection machine.
    extra->name = QStringLiteral("orphan");
    project->addMachine(extra);
    SourceGenerator generator(project.get());
    // A task without a box gives empty text and an error message that names the task.
    QCOMPARE(generator.machineCode(extra), QString());
    QVERIFY(generator.error().contains(QLatin1String("orphan")));
}

void TestSourceGenerator::taskHeaderIsWhole()
{
    auto project = pairProject();
    QVERIFY(project);
    project->headerText =
        QStringLiteral("#include \"main.h\"\nextern UART_HandleTypeDef huart1;\n");
    SourceGenerator generator(project.get());
    // The expected header is built in order: a banner of 72 stars, the include guard, the task.h
    // template, the user's header text, the slot prototypes of the live tasks, and the closing
    // #endif.
    const QString expected =
        QLatin1Char('/') + QString(72, QLatin1Char('*')) +
        QStringLiteral("\n * Corvane kernel interface and task slots (generated)\n") +
        QString(72, QLatin1Char('*')) +
        QStringLiteral("/\n\n#ifndef __TASK_H\n#define __TASK_H\n\n") + templateFile("task.h") +
        QStringLiteral("\n#include \"main.h\"\nextern UART_HandleTypeDef huart1;\n\n"
                       "int __cv_m1_sloA(int a,int b);\nvoid __cv_m1_sloB(int a,int b);\n"
                       "\n#endif\n");
    // The header text and the prototypes are joined with one line break. The writer test builds
    // task.h the same way, with an empty header text.
    QCOMPARE(taskHeaderText(project->headerText + QLatin1Char('\n') + generator.zarnCodeHeader()),
             expected);
}

void TestSourceGenerator::slotPrototypesFollowTaskAndSlotOrder()
{
    auto project = pairProject();
    QVERIFY(project);
    // Adds two void slots without parameters to task 0's providers, "first" before "second".
    for (const char* name : {"first", "second"}) {
        auto* slot = new Interface;
        slot->funType = QStringLiteral("void");
        slot->funName = QLatin1String(name);
        project->machineAt(0)->interface->providers << slot;
    }
    SourceGenerator generator(project.get());
    // Prototypes come task by task, then in provider order, each prefixed with __cv_m and the
    // task's number. A slot with no parameters gets "()".
    QCOMPARE(generator.zarnCodeHeader(),
             QStringLiteral("void __cv_m0_first();\nvoid __cv_m0_second();\n"
                            "int __cv_m1_sloA(int a,int b);\nvoid __cv_m1_sloB(int a,int b);\n"));
    // A deleted task box contributes nothing.
    project->zarnMachine->stateAt(1)->deleted = true;
    // The same generator is used again after the deletion, and task 1's prototypes are gone. The
    // header is therefore read from the model on each call.
    QCOMPARE(generator.zarnCodeHeader(),
             QStringLiteral("void __cv_m0_first();\nvoid __cv_m0_second();\n"));
}

void TestSourceGenerator::globalTypesWrapTheBlock_data()
{
    QTest::addColumn<QString>("block");
    QTest::addColumn<QString>("expected");

    // The block goes between the guard lines and is followed by one line break. An empty block
    // therefore leaves a blank line before #endif.
    QTest::newRow("empty") << ""
                           << "#ifndef __GLOBALTYPE_H\n#define __GLOBALTYPE_H\n\n#endif\n";
    QTest::newRow("types") << "typedef int count_t;"
                           << "#ifndef __GLOBALTYPE_H\n#define __GLOBALTYPE_H\n"
                              "typedef int count_t;\n#endif\n";
}

void TestSourceGenerator::globalTypesWrapTheBlock()
{
    QFETCH(QString, block);
    QFETCH(QString, expected);

    auto project = pairProject();
    QVERIFY(project);
    project->zarnMachine->block = block;
    QCOMPARE(SourceGenerator(project.get()).globalTypeText(), expected);
}

void TestSourceGenerator::taskTablesFollowLiveNodes_data()
{
    QTest::addColumn<bool>("trace");
    QTest::addColumn<bool>("deleteFirst");
    QTest::addColumn<QString>("head");

    // Each live box gives one extern declaration and one taskST entry, numbered from 0, and
    // TASK_NUM equals their count.
    const QString tables1 = "#define TASK_NUM 1\n"
                            "extern const struct __cv_data __cv_data_0;\n"
                            "const struct __cv_data * taskST[] = {\n"
                            "    &__cv_data_0,\n"
                            "};\n";
    const QString tables2 = "#define TASK_NUM 2\n"
                            "extern const struct __cv_data __cv_data_0;\n"
                            "extern const struct __cv_data __cv_data_1;\n"
                            "const struct __cv_data * taskST[] = {\n"
                            "    &__cv_data_0,\n"
                            "    &__cv_data_1,\n"
                            "};\n";
    const QString includes = "#include \"task.h\"\n#include \"globaltype.h\"\n";
    // With trace off, task.c gets this empty sysInfo definition. With trace on, the debug.c
    // template takes its place, as the next row shows.
    const QString sink = "void sysInfo(uint8_t type,uint8_t * data, uint32_t len){}\n\n\n";
    QTest::newRow("trace off") << false << false << includes + sink + tables2;
    QTest::newRow("trace on") << true << false
                              << includes + "\n" + templateFile("debug.c") + "\n\n" + tables2;
    // The tables count live boxes by position, whatever codes they hold.
    QTest::newRow("first box deleted") << false << true << includes + sink + tables1;
}

void TestSourceGenerator::taskTablesFollowLiveNodes()
{
    QFETCH(bool, trace);
    QFETCH(bool, deleteFirst);
    QFETCH(QString, head);

    auto project = pairProject();
    QVERIFY(project);
    project->debug = trace;
    project->zarnMachine->stateAt(0)->deleted = deleteFirst;
    const QString text = SourceGenerator(project.get()).taskCpp();
    const QString arrays = QStringLiteral("uint8_t taskLink[TASK_NUM] = {0};\n"
                                          "uint32_t taskTick[TASK_NUM] = {0};\n"
                                          "uint32_t taskEvent[TASK_NUM] = {0};\n"
                                          "uint8_t taskState[TASK_NUM] = {0};\n"
                                          "uint8_t sysTaskNum(void){\n"
                                          "    return(TASK_NUM);\n"
                                          "}\n");
    // After the head come the arrays sized by TASK_NUM, a blank line, the task-release.c template
    // and a final line break. Both trace rows use the same release template.
    QCOMPARE(text, head + arrays + QLatin1Char('\n') + templateFile("task-release.c") +
                       QLatin1Char('\n'));
}

QTEST_GUILESS_MAIN(TestSourceGenerator)
#include "tst_sourcegenerator.moc"
