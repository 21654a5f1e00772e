// One task's source from its text parts, in both dialects: a whole file against a golden
// written by hand, the edge cases as rows, and the file written into link/.
#include "codegen/tasksourcetext.h"
#include "othergentest.h"

#include <QtTest>

#include <memory>

using namespace othergentest;

// Registers the Dialect enum with Qt's meta-type system so that QTest data columns can hold it and
// QFETCH can read it back.
Q_DECLARE_METATYPE(TaskSourceText::Dialect)

namespace {
// Reads a file from the othergen data folder as UTF-8. If the file cannot be opened it returns a
// marker naming the file rather than an empty string, so the comparison that follows fails with a
// readable difference.
QString otherData(const QString& name)
{
    QFile file(codegentest::dataPath(QStringLiteral("../othergen/") + name));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("<missing %1>").arg(name);
}

// The golden of the task "worker": written by hand in the make-file dialect; the command
// dialect differs in its title comment and its first block's comment and line rule.
QString workerGolden(TaskSourceText::Dialect dialect)
{
    QString text = otherData(QStringLiteral("worker.makefile.c"));
    // The command golden is derived from the make-file golden by two exact replacements. If either
    // literal stops matching, the text is left unchanged and the prefix check in
    // wholeSourceMatchesGolden fails first.
    if (dialect == TaskSourceText::Dialect::Command) {
        text.replace(QLatin1String("/*title: worker*/"), QLatin1String("/*task name: worker*/"));
        text.replace(QLatin1String("/* block 1*/\n#include <stdio.h>\n  #include \"x.h\"\n\n"),
                     QLatin1String("/* block 1 */\n#include <stdio.h>\n  #include \"x.h\"\n"));
    }
    return text;
}

// States owned by the test; the parts only point at them.
struct States
{
    // The returned pointer stays valid while this States object lives, because the vector moves
    // only the unique_ptrs when it grows and never the GState itself.
    GState* add(const QString& name, int code)
    {
        owned.emplace_back(std::make_unique<GState>());
        owned.back()->name = name;
        owned.back()->code = code;
        return owned.back().get();
    }
    std::vector<std::unique_ptr<GState>> owned;
};

// The task "worker" of the goldens: id 3 with the high flag, events evtA and evtB, states
// with the codes 0 (exit code) and 2 (entry code), a transition 0 -> 2 on evtB and a self
// transition on evtA, a slot, a value signal and a void signal fed by two connections each,
// a signal without connection or code, a block with include lines.
void fillWorker(PartText& parts, States& states)
{
    // taskId "3" matches the m3_ prefix written into every hand-made name below, and the edge-case
    // rows expect that same prefix.
    parts.taskName = QStringLiteral("worker");
    parts.taskId = QStringLiteral("3");
    parts.highPriority = true;
    parts.blockCode = QStringLiteral(
        "#include <stdio.h>\n  #include \"x.h\"\n#include<string.h>\nstatic int n; /* °C */");
    parts.events = QStringList{"evtA", "evtB"};
    GState* zero = states.add(QStringLiteral("zero"), 0);
    GState* two = states.add(QStringLiteral("two"), 2);
    parts.states = {zero, two};
    // The entry and exit lists run parallel to states. Index 0 is state zero, which has only exit
    // code, and index 1 is state two, which has only entry code. A null QString means no code.
    parts.entryFunctions = QStringList{QString(), "{\n    n = 2;\n}"};
    parts.exitFunctions = QStringList{"{\n    n = 0;\n}", QString()};
    // initialState holds a state code, not an index. The "initial two" rows set 2 and expect
    // m3_state2, and -1 means there is no initial state.
    parts.initialState = 0;
    // The three transition lists are read by position. Entry 0 is zero -> two on evtB and entry 1
    // is two -> two on evtA, the self transition.
    parts.transitionStarts = {zero, two};
    parts.transitionEnds = {two, two};
    parts.transitionEvents = QStringList{"evtB", "evtA"};
    // Event numbers in these names are positions in events (evtA is event0, evtB is event1), and
    // state numbers are codes.
    parts.stateFunctionList = QStringList{"void m3_state0_event1_code(){}\n",
                                          "void m3_state2_event0_code()\n{\n    n++;\n}"};
    parts.providerPrototypes = QStringList{"int m3_get(int a)"};
    parts.providerDefines = QStringList{"int m3_get(int a)\n{\n    return a;\n}"};
    parts.staticProviders =
        QStringList{"static inline int get(int a){\n\treturn m3_get(a);\n\n}\n"};
    // userPrototypes, userBodies, userReturnTypes and userCodes are parallel, one entry per
    // signal: ask returns a value, tell is void with two connections, and quiet has neither body
    // nor code.
    parts.userPrototypes = QStringList{"static int m3_ask(int a)", "static void m3_tell(int a)",
                                       "static void m3_quiet()"};
    // A value comes from the first connected slot alone.
    parts.userBodies = QStringList{"m1_get(a);m2_get(a)", "m1_put(a);m2_put(a)", QString()};
    parts.userReturnTypes = QStringList{"int", "void", "void"};
    parts.userCodes = QStringList{QString(), QString(), QString()};
    // Declares the other tasks' slots that the bodies above call.
    parts.externProviderPrototypes = QStringList{
        "extern int m1_get(int a)", "extern void m1_put(int a)", "extern void m2_put(int a)"};
    parts.staticUsers = QStringList{"static inline int ask(int a){\n\treturn m3_ask(a);\n\n}\n",
                                    "static inline void tell(int a){\n\tm3_tell(a);\n\n}\n",
                                    "static inline void quiet(){\n\tm3_quiet();\n\n}\n"};
    parts.timerCode = QStringLiteral("void m3_timeout()\n{\n    evtA();\n}");
}
} // namespace

class TestTaskSourceText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wholeSourceMatchesGolden_data();
    void wholeSourceMatchesGolden();
    void edgeCases_data();
    void edgeCases();
    void arduinoSourceMatchesGolden();
    void arduinoRows_data();
    void arduinoRows();
    void writtenIntoLinkAsUtf8();
    void missingLinkFolderIsReported();
};

void TestTaskSourceText::initTestCase()
{
    // Silences the model's debug category so the test output shows only test results.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestTaskSourceText::wholeSourceMatchesGolden_data()
{
    QTest::addColumn<TaskSourceText::Dialect>("dialect");

    QTest::newRow("makefile") << TaskSourceText::Dialect::Makefile;
    QTest::newRow("command") << TaskSourceText::Dialect::Command;
}

void TestTaskSourceText::wholeSourceMatchesGolden()
{
    QFETCH(TaskSourceText::Dialect, dialect);

    PartText parts;
    States states;
    fillWorker(parts, states);
    const QString golden = workerGolden(dialect);
    // Checks the start of the golden first, which pins the replaced title and block lines and, in
    // the command dialect, the __id line right after block 1. A replacement that did not apply
    // then fails here with a short message instead of a long whole-text diff.
    QVERIFY(golden.startsWith(dialect == TaskSourceText::Dialect::Command
                                  ? QLatin1String("/*task name: worker*/\n#include \"task.h\"\n"
                                                  "/* block 1 */\n#include <stdio.h>\n  #include "
                                                  "\"x.h\"\nstatic uint32_t __id =3;\n")
                                  : QLatin1String("/*title: worker*/\n")));
    // The whole generated text must equal the golden exactly, including blank lines and trailing
    // newlines.
    QCOMPARE(TaskSourceText::text(parts, dialect), golden);
}

void TestTaskSourceText::edgeCases_data()
{
    QTest::addColumn<TaskSourceText::Dialect>("dialect");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("expected");

    // Each row below is added once per dialect. Rows are checked with contains, so expected holds
    // a fragment rather than a whole source.
    for (const auto dialect :
         {TaskSourceText::Dialect::Makefile, TaskSourceText::Dialect::Command}) {
        const char* d = dialect == TaskSourceText::Dialect::Makefile ? "makefile" : "command";
        // With only the id set, every define section header follows the previous one with nothing
        // between them.
        QTest::addRow("%s: no states or events", d)
            << dialect << "empty"
            << "/* state define */\n/* event define */\n/* event function define */\n"
               "/* timerout api define */\n";
        // Decided: the enumerator is the event number the kernel takes.
        QTest::addRow("%s: decided: event 4", d) << dialect << "eleven events"
                                                 << "\tm3_event4=0x4,\n";
        QTest::addRow("%s: decided: event 10", d) << dialect << "eleven events"
                                                  << "\tm3_event9=0x9,\n\tm3_event10=0xa,\n};\n";
        // Without the high flag, evtB posts its event number m3_event1 through taskPostEvent.
        QTest::addRow("%s: without high flag", d)
            << dialect << "low"
            << "static inline void evtB(){\n\ttaskPostEvent(__id,m3_event1);\n}\n";
        QTest::addRow("%s: no initial state", d) << dialect << "no initial state"
                                                 << "void m3_state_init(){\n\n}\n";
        // State 2 has entry code, so in these two dialects init sets the state and then calls its
        // entry function; the Arduino row expects the reverse order.
        QTest::addRow("%s: initial state with entry code", d)
            << dialect << "initial two"
            << "void "
               "m3_state_init(){\n\ttaskSetState(__id,m3_state2);\n\tm3_state2_entry();\n\n}\n";
        // Decided: a value signal without connection returns what its own code returns.
        QTest::addRow("%s: decided: own code of a signal without connection", d)
            << dialect << "own code"
            << "static int m3_ask(int a)\n{\n    return a;\n}\n";
        QTest::addRow("%s: decided: one connection", d)
            << dialect << "one call"
            << "static int m3_ask(int a){\n\treturn(m1_get(a));\n}\n";
    }
    // The two dialects differ only in blank lines: the command dialect adds one after "user
    // function define" and one after "state action function".
    QTest::newRow("makefile: nothing after no signals and no transitions")
        << TaskSourceText::Dialect::Makefile << "empty"
        << "/* user function define */\n/* time out call back */\n\n\n/* stateFunctionList */\n\n"
           "/* entry function */\n\n/* exit function */\n\n/* state action function */\n"
           "/* state init function */\n";
    QTest::newRow("command: a line after no signals and no transitions")
        << TaskSourceText::Dialect::Command << "empty"
        << "/* user function define */\n\n/* time out call back */\n\n\n/* stateFunctionList */\n\n"
           "/* entry function */\n\n/* exit function */\n\n/* state action function */\n\n"
           "/* state init function */\n";
}

void TestTaskSourceText::edgeCases()
{
    QFETCH(TaskSourceText::Dialect, dialect);
    QFETCH(QString, change);
    QFETCH(QString, expected);

    PartText parts;
    States states;
    // The "empty" row skips fillWorker and sets only the id, so every list stays empty.
    if (change == QLatin1String("empty")) {
        parts.taskId = QStringLiteral("3");
    } else {
        fillWorker(parts, states);
    }
    if (change == QLatin1String("eleven events")) {
        // k runs from 2 to 10, adding nine events to the worker's two for eleven in all.
        for (int k = 2; k < 11; ++k) {
            parts.events << QStringLiteral("evt%1").arg(k);
        }
    } else if (change == QLatin1String("low")) {
        parts.highPriority = false;
    } else if (change == QLatin1String("no initial state")) {
        parts.initialState = -1;
    } else if (change == QLatin1String("initial two")) {
        parts.initialState = 2;
    } else if (change == QLatin1String("own code")) {
        // Index 0 is the value signal m3_ask. Clearing its body and giving it code leaves it with
        // no connection but with its own code.
        parts.userBodies[0].clear();
        parts.userCodes[0] = QStringLiteral("{\n    return a;\n}");
    } else if (change == QLatin1String("one call")) {
        parts.userBodies[0] = QStringLiteral("m1_get(a)");
    }
    const QString text = TaskSourceText::text(parts, dialect);
    // On failure the whole generated text is printed, so the missing fragment can be located.
    QVERIFY2(text.contains(expected), qPrintable(text));
    // Every row, in both dialects, also requires that the text never holds "&&" or an empty
    // "return();".
    QVERIFY(!text.contains(QLatin1String("&&")));
    QVERIFY(!text.contains(QLatin1String("return();")));
}

namespace {
// The worker as the Arduino collector leaves it: plain static forwarders.
void fillArduinoWorker(PartText& parts, States& states)
{
    fillWorker(parts, states);
    // The Arduino worker also has the task trace flag set, which the trace rows combine with the
    // project flag.
    parts.vartrace = true;
    for (QStringList* list : {&parts.staticProviders, &parts.staticUsers}) {
        list->replaceInStrings(QStringLiteral("static inline "), QStringLiteral("static "));
    }
}
} // namespace

void TestTaskSourceText::arduinoSourceMatchesGolden()
{
    PartText parts;
    States states;
    fillArduinoWorker(parts, states);
    QStringList warnings;
    // As arduinoRows shows, the context's first field is the project trace flag, the second says
    // whether global types exist, and the third collects warnings.
    const QString text = TaskSourceText::text(parts, TaskSourceText::Dialect::Arduino,
                                              TaskSourceText::Context{true, true, &warnings});
    QCOMPARE(text, otherData(QStringLiteral("worker.arduino.cpp")));
    // The full worker must generate without any warning.
    QCOMPARE(warnings, QStringList());
}

void TestTaskSourceText::arduinoRows_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("projectTrace");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("absent");
    QTest::addColumn<QStringList>("warnings");

    const QString traced = QStringLiteral("#define __trace(fmt,x) sysTrace(__cv_id,#x,fmt,x)\n");
    // The silent trace macro expands to nothing and is followed directly by the block comment.
    const QString silent = QStringLiteral("#define __trace(fmt,x)  \n/* block 1 */\n");
    // Decided: the project's trace flag must be set too, or the sketch has no sysTrace.
    QTest::newRow("trace: task and project") << "" << true << traced << silent << QStringList();
    QTest::newRow("trace: task only") << "" << false << silent << traced << QStringList();
    QTest::newRow("trace: project only") << "untraced" << true << silent << traced << QStringList();
    QTest::newRow("trace: neither") << "untraced" << false << silent << traced << QStringList();
    // Without global types, task.h is followed directly by a define and globaltype.h is never
    // included.
    QTest::newRow("no global types") << "no types" << true << "#include \"task.h\"\n#define"
                                     << "globaltype.h" << QStringList();
    QTest::newRow("no states or events")
        << "empty" << false
        << "/* state define */\n/* event define */\n/* event function define */\n"
           "/* timerout api define */\nstatic void __timeout(uint32_t time){\n"
        << "enum" << QStringList();
    QTest::newRow("nothing after no signals and no transitions")
        << "empty" << false
        << "/* user function define */\n/* time out call back */\n\n\n/* stateFunctionList */\n\n"
           "/* entry function */\n\n/* exit function */\n\n/* state action function */\n"
           "/* state init function */\nvoid m3_state_init(){\n\n}\n"
        << "inline" << QStringList();
    // Include lines keep their own indentation and stay one per line under the "block 1" heading.
    QTest::newRow("include lines, one per line")
        << "" << true << "/* block 1 */\n#include <stdio.h>\n  #include \"x.h\"\n\nstatic uint32_t"
        << "/* block */\n#include <stdio.h>" << QStringList();
    // A self transition on evtA in state 2 only calls its code; it neither sets the state again
    // nor runs the exit function.
    QTest::newRow("self transition: its code alone")
        << "" << true << "void m3_state2_event0(){\n\tm3_state2_event0_code();\n\n}\n"
        << "taskSetState(__id,m3_state2);\n\tm3_state2_exit" << QStringList();
    QTest::newRow("no initial state")
        << "no initial state" << true << "void m3_state_init(){\n\n}\n"
        << "taskSetState(__id,m3_state0)" << QStringList();
    // Kept: the sketch runs the entry code before it sets the state.
    QTest::newRow("initial state with entry code")
        << "initial two" << true
        << "void m3_state_init(){\n\tm3_state2_entry();\n\ttaskSetState(__id,m3_state2);\n\n}\n"
        << "" << QStringList();
    // A value signal with neither connection nor code gets an empty body and reports this warning,
    // whose text is matched exactly as written.
    QTest::newRow("value signal without connection or code")
        << "silent value" << true << "static int m3_ask(int a){\n}\n"
        << "return();" << QStringList{"siganl have no return for none void funtion"};
}

void TestTaskSourceText::arduinoRows()
{
    QFETCH(QString, change);
    QFETCH(bool, projectTrace);
    QFETCH(QString, expected);
    QFETCH(QString, absent);
    QFETCH(QStringList, warnings);

    PartText parts;
    States states;
    // The "empty" row sets the flags explicitly rather than taking them from fillArduinoWorker.
    if (change == QLatin1String("empty")) {
        parts.taskId = QStringLiteral("3");
        parts.vartrace = false;
        parts.highPriority = false;
        parts.initialState = -1;
    } else {
        fillArduinoWorker(parts, states);
    }
    if (change == QLatin1String("untraced")) {
        parts.vartrace = false;
    } else if (change == QLatin1String("no initial state")) {
        parts.initialState = -1;
    } else if (change == QLatin1String("initial two")) {
        parts.initialState = 2;
    } else if (change == QLatin1String("silent value")) {
        parts.userBodies[0].clear();
    }
    QStringList found;
    const QString text = TaskSourceText::text(
        parts, TaskSourceText::Dialect::Arduino,
        TaskSourceText::Context{projectTrace, change != QLatin1String("no types"), &found});
    QVERIFY2(text.contains(expected), qPrintable(text));
    // An empty absent string, as in the "initial two" row, means there is no absence check.
    if (!absent.isEmpty()) {
        QVERIFY2(!text.contains(absent), qPrintable(text));
    }
    // Warnings are compared as a list, so their number and order must match exactly.
    QCOMPARE(found, warnings);
}

void TestTaskSourceText::writtenIntoLinkAsUtf8()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenCmd generator(project.get(), CodeGen::CollectParts::No);
    PartText parts;
    States states;
    fillWorker(parts, states);
    // The file name m3.c follows from taskId "3".
    const QString path = generator.sourceFolder() + QLatin1String("/m3.c");
    // A longer old file is written first, so any content left over from a write that does not
    // truncate breaks the exact byte comparison below.
    QVERIFY(writeText(path, QStringLiteral("old and longer than nothing")));

    // writeTaskSource returns an empty string on success and an error text otherwise.
    QCOMPARE(generator.writeTaskSource(&parts), QString());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The command generator must write exactly the command golden encoded as UTF-8.
    QCOMPARE(bytes, workerGolden(TaskSourceText::Dialect::Command).toUtf8());
    // The degree sign from the block code must appear as its two UTF-8 bytes. The literal is split
    // because \xb0C would otherwise be read as a single hex escape, C being a hex digit.
    QVERIFY(bytes.contains("/* \xc2\xb0"
                           "C */"));
    // Line ends must be LF only, with no carriage returns.
    QVERIFY(!bytes.contains('\r'));
}

void TestTaskSourceText::missingLinkFolderIsReported()
{
    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    CodeGenMakefile generator(project.get(), CodeGen::CollectParts::No);
    // Removing the source folder makes the following write fail.
    QVERIFY(QDir(generator.sourceFolder()).removeRecursively());
    PartText parts;
    States states;
    fillWorker(parts, states);

    const QString failure = generator.writeTaskSource(&parts);
    // The message starts with the full target path and a colon, and the reason follows on the next
    // line.
    QVERIFY2(failure.startsWith(QLatin1String("Cannot write file ") + generator.sourceFolder() +
                                QLatin1String("/m3.c:\n")),
             qPrintable(failure));
    // Requires that some reason text actually follows the first newline.
    QVERIFY(failure.size() > failure.indexOf(QLatin1Char('\n')) + 1);
    // A failed write must not create the missing folder again.
    QVERIFY(!QFileInfo::exists(generator.sourceFolder()));
}

QTEST_GUILESS_MAIN(TestTaskSourceText)
#include "tst_tasksourcetext.moc"
