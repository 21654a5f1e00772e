/*
 * Tests reading an edited code-view text back into a task of the fixture project. Each case loads
 * the project, generates the task's text with SourceGenerator, edits it by plain string
 * replacement, and parses it with parseText in a temporary copy of the fixture folder. Then one of
 * two paths follows. On a read-back, ReadBack::apply takes the result, and the test checks the
 * task's picture, its log and that the regenerated text reads back to itself. On a refusal, apply
 * changes nothing and keepRaw stores the text as the block. Further cases check removal and rename
 * prediction, parse failures against runClang, the cut rules, the block's normal form, skipped
 * preprocessor ranges and the choice of compile flags.
 */
#include "readbacktest.h"

#include "analysis/clangholders.h"
#include "analysis/cutrules.h"
#include "analysis/declarationreader.h"
#include "analysis/readback.h"
#include "codegen/generationchecks.h"
#include "codegen/sourcegenerator.h"

#include <QSignalSpy>
#include <QTest>

using namespace readbacktest;

namespace {

// Every test loads this project afresh, so model changes made by one test do not reach the next.
const QString project = QStringLiteral("codeview/codeview.zarn");

// The code-view text of a fixture task with one edit: `find` replaced by `replace`, or,
// with an empty `find`, `replace` put in front of the user block's marker line.
QString edited(const QString& text, const QString& find, const QString& replace)
{
    QString result = text;
    if (find.isEmpty()) {
        const QString marker = QStringLiteral("/* User Include");
        return result.insert(result.indexOf(marker), replace);
    }
    // A find that is not in the text yields a "<no ...>" text instead of the unedited one, so a
    // stale row does not pass on the generated text.
    if (!result.contains(find)) {
        return QStringLiteral("<no %1>").arg(find);
    }
    // QString::replace changes every occurrence, not just the first, which some rows rely on to
    // rename a function together with its calls.
    return result.replace(find, replace);
}

// The fixture project, and in `machine` its task at `task` with the state "old", where it
// has one, deleted.
std::unique_ptr<Project> fixtureTask(int task, Machine*& machine)
{
    std::unique_ptr<Project> model = loadProject(project);
    // A null model or an unknown task index leaves machine null, which each caller checks with
    // QVERIFY.
    machine = model ? model->machineAt(task) : nullptr;
    GState* old = machine ? machine->stateByName(QStringLiteral("old")) : nullptr;
    // A task without a state named "old" is left as it is.
    if (old) {
        old->deleted = true;
    }
    return model;
}

// Names are zero-padded to two digits, so events(3) gives evtE00, evtE01 and evtE02, each with an
// empty body. `from` skips the first names.
QString events(int count, int from = 0)
{
    QString text;
    for (int i = from; i < count; ++i) {
        text += QStringLiteral("static void evtE%1()\n{\n}\n").arg(i, 2, 10, QLatin1Char('0'));
    }
    return text;
}

// Reads back a fixture task with one edit. With a `function`, the read-back is refused
// once, naming it and the line `linesAbove` over the line of `at`, and quoting `words` when
// given; without, the block keeps `at`, and the task regenerates into a text that reads
// back to the same bytes. With `compiles`, clang-14 takes the edited text first.
void readsBackOrRefuses(int task, const QString& find, const QString& replace,
                        const QString& function, const QString& at, int linesAbove,
                        const QString& words = QString(), bool compiles = false)
{
    // Each call works on its own copy of the fixture folder, and parseText gets that copy's path.
    QTemporaryDir dir;
    QVERIFY(copyCodeview(dir));
    Machine* machine = nullptr;
    std::unique_ptr<Project> model = fixtureTask(task, machine);
    QVERIFY(machine);
    SourceGenerator generator(model.get());
    const QString text = edited(generator.machineCode(machine, true), find, replace);
    auto parse = parseText(model.get(), machine, dir.path(), text);
    // With `compiles` set, runClang must accept the edited text before the read-back's own verdict
    // is checked.
    if (compiles) {
        QCOMPARE(runClang(*parse, model.get(), text).exitCode, 0);
    }
    if (!function.isEmpty()) {
        // A refused row must fail with kind Refused and exactly one refusal.
        QCOMPARE(parse->failure().kind, ClangParse::FailureKind::Refused);
        const QList<TaskSource::Refusal>& refusals = parse->result().refusals;
        QCOMPARE(refusals.size(), 1);
        QCOMPARE(refusals.first().function, function);
        // Rows pass linesAbove 1 when `at` is a banner's title line. The expected line is then the
        // banner's first line, one line above the title.
        QCOMPARE(refusals.first().line, lineOf(text, at) - linesAbove);
        // The column: where the quoted words start on that line; within it when none are.
        const QString line = compilerLines(text).value(refusals.first().line - 1);
        // Refusal lines are 1-based, hence the index one less. With words given, the reason must
        // quote them between double quotes.
        if (!words.isEmpty()) {
            QVERIFY2(refusals.first().reason.contains(QLatin1Char('"') + words + QLatin1Char('"')),
                     qPrintable(refusals.first().reason));
            // The column is the 1-based index, on that line, of the quoted words' first
            // blank-separated word. For example, "register" in "void take(register int v)" stands
            // at index 10, so the column is 11.
            QCOMPARE(refusals.first().column,
                     int(line.indexOf(words.section(QLatin1Char(' '), 0, 0))) + 1);
        }
        // Without words, only the column's range is checked. The first failure message must carry
        // the same column as the refusal.
        QVERIFY(refusals.first().column >= 1 && refusals.first().column <= line.size());
        QCOMPARE(parse->failure().messages.first().column, refusals.first().column);

        // Nothing of a refused read is applied; the text is kept as typed.
        const QStringList before = picture(machine);
        // apply must return false and leave the picture as it was. keepRaw then stores the text as
        // typed and marks the task dirty.
        GenerationChecks checks(model.get());
        QVERIFY(!ReadBack::apply(machine, parse->result(), checks));
        QCOMPARE(picture(machine), before);
        QVERIFY(ReadBack::keepRaw(machine, text));
        QCOMPARE(machine->block, text);
        QVERIFY(machine->dirty);
        return;
    }
    // On the read-back path, the parse must succeed and the block must hold `at` after apply.
    QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
    GenerationChecks checks(model.get());
    ReadBack::apply(machine, parse->result(), checks);
    QVERIFY2(machine->block.contains(at), qPrintable(machine->block));
    // The text generated after the first read-back is read back again, and generating once more
    // must give that same text. So after one read-back the text stays put.
    const QString again = generator.machineCode(machine, true);
    auto second = parseText(model.get(), machine, dir.path(), again);
    QVERIFY2(second->parseOk(), qPrintable(messages(*second)));
    ReadBack::apply(machine, second->result(), checks);
    QCOMPARE(generator.machineCode(machine, true), again);
}

} // namespace

// What the user's edits in the code view do to the task, and what is refused.
class TestReadBack : public QObject
{
    Q_OBJECT

private slots:
    void editIsReadBack_data()
    {
        // The index of the fixture task, 0 or 1.
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // Lines of the task's picture after the read-back, and the log lines.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("log");

        // Picture lines read "transition <state> <event>=" followed by the body with its braces.
        QTest::newRow("body changed")
            << 0 << "    ticks++;"
            << "    ticks += 2;" << QStringList{"transition Wait_ack go_on={\n    ticks += 2;\n}"}
            << QStringList();
        // Deleting a handler keeps the transition, now with empty code.
        QTest::newRow("handler deleted: empty code")
            << 0 << "static void __cv_event_Wait_ack_go_on()\n{\n    ticks++;\n}\n"
            << "" << QStringList{"transition Wait_ack go_on="} << QStringList();
        // The degree sign and the entry of a state whose name holds "_" are kept in the body as
        // typed.
        QTest::newRow("entry edited, name with _")
            << 0 << "    ticks = 0;"
            << "    ticks = 1; // °C" << QStringList{"entry Wait_ack={\n    ticks = 1; // °C\n}"}
            << QStringList();
        // Inserted before the user marker, the new event is added after tick and go_on, and the
        // count becomes 3.
        QTest::newRow("event function added")
            << 0 << ""
            << "static void evtStart()\n{\n}\n"
            << QStringList{"events=tick,go_on,evtStart #3"} << QStringList();
        // Removing tick's function leaves only go_on as an event. tick's transition is marked
        // deleted but keeps its code, and the log line is compared verbatim.
        QTest::newRow("event deleted: its transitions go")
            << 0 << "static void tick()\n{\n}\n"
            << ""
            << QStringList{"events=go_on #1",
                           "transition run tick (deleted)={\n    if (sigCount(ticks) "
                           "> 3) {\n        ticks = sigLimit(ticks, 7);\n    }\n}"}
            << QStringList{"remove the transiton for undefined event:tick"};
        // Replacing every "tick()" renames the definition and the calls alike. Both transitions on
        // tick follow to evtTock, including the one in the deleted state "old".
        QTest::newRow("event renamed: its transitions follow")
            << 0 << "tick()"
            << "evtTock()"
            << QStringList{"events=evtTock,go_on #2",
                           "transition run evtTock={\n    if (sigCount(ticks) > 3) {\n        "
                           "ticks = "
                           "sigLimit(ticks, 7);\n    }\n}",
                           "transition old evtTock={\n    ticks = 7;\n}"}
            << QStringList();
        // The doc comment goes to the block, and the handler's picture line stays unchanged.
        QTest::newRow("doc comment over a handler kept in the block")
            << 0 << "static void __cv_event_Wait_ack_go_on()"
            << "/// counts the acks\nstatic void __cv_event_Wait_ack_go_on()"
            << QStringList{"transition Wait_ack go_on={\n    ticks++;\n}"} << QStringList();
        // In the picture, a slot reads as its result and name, then the parameter types and names
        // separated by "|", then its body. Here "char*" is respelled "char *".
        QTest::newRow("slot with parameters added")
            << 1 << "/* User Include, Variable and function Define */\n"
            << "/* User Include, Variable and function Define */\nint sloPut(int a,char* b)\n{\n   "
               " "
               "return a + b[0];\n}\n"
            << QStringList{"slot=void take(int|v) {\n    last = v;\n    evtStart();\n}",
                           "slot=int sloPut(int,char *|a,b) {\n    return a + b[0];\n}"}
            << QStringList();
        // Both the comment and the helper function stay in the block after the board include,
        // since neither is generated.
        QTest::newRow("timerHelper and a block comment stay")
            << 1 << "static int last;\n"
            << "static int last;\n/* note */\nstatic void timerHelper(void)\n{\n}\n"
            << QStringList{"block=#include \"board.h\"\nstatic int last;\n/* note */\nstatic void "
                           "timerHelper(void)\n{\n}\n"}
            << QStringList();
        // The exit code still calls sigNote, yet the connection is removed and logged.
        QTest::newRow("signal deleted: its connection goes")
            << 0 << "static void sigNote(int v)\n{\n    \n}\n"
            << "" << QStringList{"exit run={\n    sigNote(ticks);\n}"}
            << QStringList{"remove the connection for undefined signal:sigNote"};
        // A call to an undeclared function does not stop the read-back, and the timer body takes
        // the call.
        QTest::newRow("warning only")
            << 0 << "    tick();"
            << "    undeclaredHelper();" << QStringList{"timer={\n    undeclaredHelper();\n}"}
            << QStringList();
        // evtStart plus 32 generated events make 33. The picture keeps evtStart and evtE00 to
        // evtE30, 32 in all. The expected list is built from events(31) by stripping each
        // definition to its name and putting commas between names.
        QTest::newRow("33 events keep 32") << 1 << "static void evtStart()\n{\n}\n"
                                           << "static void evtStart()\n{\n}\n" + events(32)
                                           << QStringList{"events=evtStart," +
                                                          events(31)
                                                              .remove("static void ")
                                                              .remove("()\n{\n}\n")
                                                              .replace("evtE", ",evtE")
                                                              .mid(1) +
                                                          " #32"}
                                           << QStringList{"task ignore events more than 32 event"};
        // Names and bodies whose text is not what libclang reads from it.
        QTest::newRow("entry's name split by a line splice")
            << 0 << "static void __cv_state_entry_Wait_ack()\n{\n    ticks = 0;"
            << "static void __cv_state_entry_Wait\\\n_ack()\n{\n    ticks = 2;"
            << QStringList{"entry Wait_ack={\n    ticks = 2;\n}"} << QStringList();
        // The escape in the text becomes "é" in the event's name.
        QTest::newRow("event named with a universal character")
            << 0 << ""
            << "static void evt\\u00e9()\n{\n}\n"
            << QStringList{"events=tick,go_on,evt\u00e9 #3"} << QStringList();
        // A "$" in the name is taken as part of the identifier.
        QTest::newRow("event named with a dollar")
            << 0 << ""
            << "static void evt$x()\n{\n}\n"
            << QStringList{"events=tick,go_on,evt$x #3"} << QStringList();
        // The body is taken as typed from "<%" to "%>", while the comment between the head and the
        // body is left out.
        QTest::newRow("handler's body in digraphs, a comment before it")
            << 0 << "static void __cv_event_Wait_ack_go_on()\n{\n    ticks++;\n}"
            << "static void __cv_event_Wait_ack_go_on() /* { */\n<%\n    ticks += 3;\n%>"
            << QStringList{"transition Wait_ack go_on=<%\n    ticks += 3;\n%>"} << QStringList();
        // The body runs up to the macro that closes it and is kept as written, macro name
        // included.
        QTest::newRow("handler's body closed by a macro")
            << 0 << "static void __cv_event_Wait_ack_go_on()\n{\n    ticks++;\n}"
            << "#define CLOSE }\nstatic void __cv_event_Wait_ack_go_on()\n{\n    ticks += "
               "4;\nCLOSE"
            << QStringList{"transition Wait_ack go_on={\n    ticks += 4;\nCLOSE"} << QStringList();
    }

    void editIsReadBack()
    {
        QFETCH(int, task);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, log);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        Machine* machine = nullptr;
        std::unique_ptr<Project> model = fixtureTask(task, machine);
        QVERIFY(machine);
        const QString text =
            edited(SourceGenerator(model.get()).machineCode(machine, true), find, replace);
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        GenerationChecks checks(model.get());
        // The spy records every logError message emitted during apply.
        QSignalSpy logged(&checks, &GenerationChecks::logError);
        // Clearing the flag first shows that apply itself marks the project changed.
        model->changed = false;
        QVERIFY(ReadBack::apply(machine, parse->result(), checks));
        QVERIFY(model->changed);
        const QStringList after = picture(machine);
        // Each expected line must appear in the picture, and other lines are not checked.
        for (const QString& line : expected) {
            QVERIFY2(after.contains(line), qPrintable(line + "\nnot in\n" + after.join("\n")));
        }
        QStringList lines;
        for (const auto& args : logged) {
            lines << args.at(0).toString();
        }
        // The log must match the row exactly and in order. Most rows expect no log lines.
        QCOMPARE(lines, log);
    }

    // Events are told from generated functions by the task's current names first: an event
    // with the generated names' prefix stays an event, and its handlers stay handlers.
    void eventWithTheGeneratedPrefixStaysAnEvent()
    {
        const QString name = QStringLiteral("__cv_go");
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        Machine* machine = model->machineAt(0);
        machine->stateByName(QStringLiteral("old"))->deleted = true;
        const qsizetype at = machine->inputNames.indexOf(QStringLiteral("go_on"));
        QVERIFY(at >= 0);
        // The event is renamed both in the task's list and in every transition that used go_on, so
        // the model is consistent before generating.
        machine->inputNames[at] = name;
        for (GState* state : machine->states) {
            for (GTransition* transition : state->outgoing) {
                if (transition->info && transition->info->inputText() == QLatin1String("go_on")) {
                    transition->info->setInputText(name, -1);
                }
            }
        }
        const QString text = SourceGenerator(model.get()).machineCode(machine, true);
        // The event's own function carries the prefixed name, which has the same prefix as the
        // generated functions.
        QVERIFY(text.contains(QStringLiteral("void __cv_go()")));
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        QVERIFY(parse->result().events.contains(name));
        // The handler's name joins the state and the event with one "_", which gives three
        // underscores before "cv_go".
        QVERIFY(parse->result().bodies.contains(QStringLiteral("__cv_event_Wait_ack___cv_go")));
    }

    // The user's comment over a recognised declaration moves to the block's end with a note
    // naming the comment's line; an ordinary comment is not attached and stays where it is.
    void userCommentsMoveWithTheirLine_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // The comment's first line, empty when no note is expected; a banner's title line
        // stands for the banner, which libclang takes together with the comment under it.
        QTest::addColumn<QString>("commentLine");
        QTest::addColumn<QString>("function");
        // What the block holds, at its end when the comment moved.
        QTest::addColumn<QString>("blockEnd");

        // A "///" comment placed between the handler's banner and its head.
        QTest::newRow("/// under a handler's banner")
            << "static void __cv_event_Wait_ack_go_on()"
            << "/// counts the acks\nstatic void __cv_event_Wait_ack_go_on()"
            << "** state  <Wait_ack>  event  <go_on>  handler **"
            << "__cv_event_Wait_ack_go_on"
            << "/// counts the acks\n";
        // An event has no banner here, so the note names the comment's own line.
        QTest::newRow("/** */ over an event") << "static void go_on()"
                                              << "/** goes on */\nstatic void go_on()"
                                              << "/** goes on */"
                                              << "go_on"
                                              << "/** goes on */\n";
        QTest::newRow("/** */ under an entry's banner")
            << "static void __cv_state_entry_run()"
            << "/** the run state */\nstatic void __cv_state_entry_run()"
            << "** state  <run>  entry **"
            << "__cv_state_entry_run"
            << "/** the run state */\n";
        QTest::newRow("ordinary comment stays in place")
            << "static void __cv_event_run_go_on()"
            << "/* plain */\nstatic void __cv_event_run_go_on()"
            << ""
            << ""
            << "/* plain */\n";
    }

    void userCommentsMoveWithTheirLine()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, commentLine);
        QFETCH(QString, function);
        QFETCH(QString, blockEnd);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        Machine* machine = model->machineAt(0);
        machine->stateByName(QStringLiteral("old"))->deleted = true;
        const QString text =
            edited(SourceGenerator(model.get()).machineCode(machine, true), find, replace);
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        const TaskSource& source = parse->result();
        if (commentLine.isEmpty()) {
            QCOMPARE(source.notes, QStringList());
            QVERIFY2(source.block.contains(blockEnd), qPrintable(source.block));
        } else {
            // A title line starting with "**" stands for its banner, which starts one line above,
            // so the note names that line.
            const int line = commentLine.startsWith(QLatin1String("**"))
                                 ? lineOf(text, commentLine) - 1
                                 : lineOf(text, commentLine);
            // Exactly one note is expected, giving the function and the 1-based line.
            QCOMPARE(source.notes,
                     QStringList{QStringLiteral("the comment above %1 (line %2) is kept at the "
                                                "end of the block")
                                     .arg(function)
                                     .arg(line)});
            // A moved comment must close the block, followed only by its line break.
            QVERIFY2(source.block.endsWith(blockEnd), qPrintable(source.block));
        }
    }

    // A comment goes whole or stays whole. A generator banner that was edited refuses the
    // read-back at its first line, naming the declaration it stands over; any other comment
    // is kept, and the task read back regenerates into a text that reads back to itself.
    void commentsGoWhole_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // The declaration a refusal names; empty when the text reads back.
        QTest::addColumn<QString>("function");
        // Refused: the title of the banner whose first line is named. Read back: a text
        // the block keeps.
        QTest::addColumn<QString>("at");

        // The comment is kept, but the blank line typed after it does not reach the block.
        QTest::newRow("comment over the banner after the block")
            << 1 << "static int last;\n"
            << "static int last;\n/** the value taken */\n\n"
            << ""
            << "static int last;\n/** the value taken */\n";
        // The include line inside the block comment is comment text and stays with it.
        QTest::newRow("generated line inside a block comment")
            << 1 << "static int last;\n"
            << "static int last;\n/* was:\n#include \"task.h\"\n*/\n"
            << ""
            << "/* was:\n#include \"task.h\"\n*/\n";
        // The backslash continues the line comment, so the include line below belongs to the
        // comment and stays.
        QTest::newRow("line comment spliced over a generated line")
            << 1 << "static int last;\n"
            << "static int last;\n// was: \\\n#include \"task.h\"\n"
            << ""
            << "// was: \\\n#include \"task.h\"\n";
        // The declaration stays in the block with the blank that stood before its comment. The doc
        // comment is not checked here.
        QTest::newRow("comment after code on its line")
            << 0 << "static void sigNote(int v)"
            << "static int notes; /** notes */\nstatic void sigNote(int v)"
            << ""
            << "static int notes; \n";
        // The four line breaks inside the kept comment become two in the block.
        QTest::newRow("blank lines in a kept comment")
            << 0 << "static void go_on()"
            << "/** goes\n\n\n    \n on */\nstatic void go_on()"
            << ""
            << "/** goes\n\n on */\n";
    }

    void commentsGoWhole()
    {
        QFETCH(int, task);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, function);
        QFETCH(QString, at);
        // A banner's first line is named: the line over its title.
        readsBackOrRefuses(task, find, replace, function, at, 1);
    }

    // A declaration that the generator writes again goes whole. Words before it that end a
    // declaration of their own stay in the block on a line of their own; words that belong
    // to it, or another declarator that shares its words, refuse the read-back, and so do a
    // name in the block that the generated state enumeration defines too and a type defined
    // in the prototype of a function read into the task.
    void generatedDeclarationsGoWhole_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // The declaration a refusal names; empty when the text reads back.
        QTest::addColumn<QString>("function");
        // Refused: a text on the line named. Read back: a text the block keeps.
        QTest::addColumn<QString>("at");

        // Once renamed, the enumeration is the user's, yet it defines STATE_idle just as the
        // generated one does. The refusal names STATE_idle at its line.
        QTest::newRow("state enumeration renamed") << 1 << "enum __cv_state"
                                                   << "enum cv_state"
                                                   << "STATE_idle"
                                                   << "    STATE_idle";
        // The variable takes a name that the generated enumeration also defines.
        QTest::newRow("state enumerator as a variable")
            << 1 << "enum __cv_state {\n    STATE_idle,\n};\n"
            << "static int STATE_idle;\n"
            << "STATE_idle"
            << "static int STATE_idle;";
        // The empty declaration is split off the event's head and kept on a line of its own.
        QTest::newRow("empty declaration before an event") << 1 << "static void evtStart()"
                                                           << "static ;void evtStart()"
                                                           << ""
                                                           << "static ;\n";
        // The storage class and the comment belong to the enumeration's declaration, so they are
        // refused at their line, naming __cv_state.
        QTest::newRow("storage class before the state enumeration")
            << 0 << "enum __cv_state"
            << "static /** states */ enum __cv_state"
            << "__cv_state"
            << "static /** states */";
        // The declarator shares the generated enumeration's declaration, and the refusal names the
        // line holding "enum __cv_state".
        QTest::newRow("declarator after the state enumeration") << 1 << "    STATE_idle,\n};"
                                                                << "    STATE_idle,\n} state;"
                                                                << "__cv_state"
                                                                << "enum __cv_state";
        // The extra declarator shares the declaration's words with the task id, which is written
        // again alone.
        QTest::newRow("declarator after the task id") << 1 << "__cv_id = 1;"
                                                      << "__cv_id = 1, extra = 2;"
                                                      << "__cv_id"
                                                      << "__cv_id";
        // A type defined in the prototype of a function that is stored: its head is
        // written again from the types' names, so the definition would go.
        QTest::newRow("structure in a signal's result")
            << 0 << ""
            << "struct P { int a; } sigP(void)\n{\n    struct P p = {1};\n    return p;\n}\n"
            << "sigP"
            << "sigP(void)";
        // A structure defined in a slot's result is refused at the slot's head, just like the
        // signal's.
        QTest::newRow("structure in a slot's result")
            << 1 << ""
            << "struct Q { int a; } sloQ(int v)\n{\n    struct Q q = {v};\n    return q;\n}\n"
            << "sloQ"
            << "sloQ(int v)";
        // A type defined in a parameter is refused the same way, at the head's line.
        QTest::newRow("enumeration in a signal's parameter")
            << 0 << ""
            << "void sigE(enum E { E1, E2 } e)\n{\n}\n"
            << "sigE"
            << "sigE(enum";
        // Its prototype in the analysis' header would define a second union U.
        QTest::newRow("union in a slot's parameter")
            << 1 << ""
            << "void sloU(union U { int a; char b; } u)\n{\n}\n"
            << "sloU"
            << "sloU(union";
        // In an old-style definition, the structure stands in the parameter declaration between
        // the head and the body.
        QTest::newRow("structure in an old-style parameter declaration")
            << 0 << ""
            << "void sigK(k)\nstruct K { int x; } k;\n{\n}\n"
            << "sigK"
            << "sigK(k)";
    }

    void generatedDeclarationsGoWhole()
    {
        QFETCH(int, task);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, function);
        QFETCH(QString, at);
        readsBackOrRefuses(task, find, replace, function, at, 0);
    }

    // Text that compiles reads back whole, or is refused with the function, the line and the
    // words that would not be written again; either way clang-14 takes it.
    void userTextReadsBackOrIsRefused_data()
    {
        QTest::addColumn<int>("task");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        // The declaration a refusal names; empty when the text reads back.
        QTest::addColumn<QString>("function");
        // Refused: a text on the line named. Read back: a text the block keeps.
        QTest::addColumn<QString>("at");
        // The words a refusal quotes.
        QTest::addColumn<QString>("words");

        // Comments shaped like banners, and banners with blanks around their lines.
        const auto banner = [](int width, const QString& title) {
            // A slash and `width` stars, the title line, then `width` stars and a slash.
            const QString stars(width, QLatin1Char('*'));
            return "/" + stars + "\n" + title + "\n" + stars + "/";
        };
        const QString exitTitle = QStringLiteral("** state  <Wait_ack>  exit **");
        // Width 138 makes exitBanner match the banner in the generated text, since rows use it as
        // their find.
        const QString exitBanner = banner(138, exitTitle);
        const QString exitHead = QStringLiteral("\nstatic void __cv_state_exit_Wait_ack()");
        const QString mine = banner(138, QStringLiteral("** my own note **"));
        // A banner-shaped comment of the user's right over the generator's banner reads back and
        // stays in the block.
        QTest::newRow("the user's banner-shaped comment over a banner")
            << 0 << exitBanner << mine + "\n" + exitBanner << "" << mine << "";
        const QString mineShort = banner(70, QStringLiteral("** my own note **"));
        // With an empty find, the short banner-shaped comment goes in front of the user marker and
        // stays there.
        QTest::newRow("the user's short banner-shaped comment in the block")
            << 0 << "" << mineShort + "\n"
            << "" << mineShort << "";
        // Placed between the generator's banner and the exit head, the comment is still the user's
        // and is kept.
        QTest::newRow("the user's banner-shaped comment under a banner")
            << 0 << exitBanner + exitHead << exitBanner + "\n" + mine + exitHead << "" << mine
            << "";
        const QString stars(138, QLatin1Char('*'));
        // A no-break space after the title, and a blank and a tab after the closing slash, still
        // leave the banner the generator's.
        QTest::newRow("blanks after a banner's lines")
            << 0 << exitBanner + exitHead
            << "/" + stars + "\n" + exitTitle + "\u00a0\n" + stars + "/ \t" + exitHead << ""
            << ""
            << "";
        // A blank before the first slash does not change this either.
        QTest::newRow("a blank before a banner's first slash")
            << 0 << exitBanner + exitHead << " " + exitBanner + exitHead << ""
            << ""
            << "";
        QTest::newRow("an edited banner names the line that differs")
            << 0 << exitBanner + exitHead
            << "/" + stars + "\n" + exitTitle + "\n" + stars.chopped(1) + " */" + exitHead
            << "__cv_state_exit_Wait_ack"
            << " */" + exitHead << "";
        // Code before the banner's first slash makes that line the one named.
        QTest::newRow("a banner joined to code names that line")
            << 0 << exitBanner + exitHead << "int joined; " + exitBanner + exitHead
            << "__cv_state_exit_Wait_ack"
            << "int joined; /"
            << "";
        const QString runExit = QStringLiteral("** state  <run>  exit **");
        // The line typed between the title and the closing stars is the one named.
        QTest::newRow("a line typed inside a banner") << 0 << runExit + "\n"
                                                      << runExit + "\nleaves run\n"
                                                      << "__cv_state_exit_run"
                                                      << "leaves run"
                                                      << "";
        const QString entryTitle = QStringLiteral("** state  <idle>  entry **");
        // 69 stars, an "x" and 68 stars give the same 138 characters with one of them changed. The
        // refusal names this first line.
        const QString damaged = "/" + stars.left(69) + "x" + stars.left(68) + "\n" + entryTitle;
        QTest::newRow("a damaged first line over a generated title")
            << 1 << "/" + stars + "\n" + entryTitle << damaged << "__cv_state_entry_idle" << damaged
            << "";
        // The banner's comment runs on over the exit function and the next banner.
        QTest::newRow("a splice into a banner's closing line")
            << 0 << runExit + "\n" + stars + "/" << runExit + "\n" + stars + "x/"
            << "__cv_event_Wait_ack_go_on" << stars + "x/"
            << "";

        // Text the preprocessor skips, and blanks the compiler skips.
        QTest::newRow("#if 0 region without ; over a handler")
            << 0 << "static void __cv_event_Wait_ack_go_on()"
            << "#if 0\n    HAL_Delay(100)\n#endif\nstatic void __cv_event_Wait_ack_go_on()"
            << ""
            << "#if 0\n    HAL_Delay(100)\n#endif\n"
            << "";
        // The preprocessor guard and the opened brace it skips are kept in the block as typed.
        QTest::newRow("extern \"C\" guard over a signal")
            << 0 << "static void sigNote(int v)"
            << "#ifdef __cplusplus\nextern \"C\" {\n#endif\nstatic void sigNote(int v)"
            << ""
            << "#ifdef __cplusplus\nextern \"C\" {\n#endif\n"
            << "";
        // The _Pragma is kept with its inner comment and its splice exactly as typed.
        QTest::newRow("_Pragma over a slot, a comment and a splice in it")
            << 1 << "void take(int v)"
            << "_Pragma /* diag */ (\\\n    \"GCC diagnostic push\" )\nvoid take(int v)"
            << ""
            << "_Pragma /* diag */ (\\\n    \"GCC diagnostic push\" )\n"
            << "";
        // The no-break space stays after the declaration in the block.
        QTest::newRow("no-break space after a declaration") << 1 << "static int last;\n"
                                                            << "static int last;\u00a0\n"
                                                            << ""
                                                            << "static int last;\u00a0\n"
                                                            << "";
        // Kept in the block, it comes to stand over the slot.
        QTest::newRow("NUL after the last declaration")
            << 1 << "static void __cv_timer_service()\n{\n    \n}\n"
            << QStringLiteral("static void __cv_timer_service()\n{\n    \n}\n") + QChar(0) + "\n"
            << "" << QString(QChar(0)) << "";
        // Active words under "#if 1" are refused, while the "#else" branch is skipped text. The
        // named line holds "HOT".
        QTest::newRow("words in an active #if 1")
            << 0 << "static void __cv_state_exit_run()"
            << "#if 1\n#define HOT\nHOT\n#else\n    HAL_Delay(100)\n#endif\nstatic void "
               "__cv_state_exit_run()"
            << "__cv_state_exit_run"
            << "HOT\n#else"
            << "HOT";
        // An empty macro used over a slot is refused, though its "#define" alone would be kept.
        QTest::newRow("empty macro used over a slot")
            << 1 << "void take(int v)"
            << "#define SECTION_FAST\nSECTION_FAST\nvoid take(int v)"
            << "take"
            << "SECTION_FAST\nvoid take"
            << "SECTION_FAST";
        // The two NOTHING are quoted joined by one blank, though a tab and a no-break space stood
        // between them. The line starts with three blanks, so the column is 4.
        QTest::newRow("empty macro used after the last declaration")
            << 0 << "static void __cv_timer_service()\n{\n    tick();\n}\n"
            << "static void __cv_timer_service()\n{\n    tick();\n}\n#define NOTHING\n   NOTHING \t"
               "\u00a0 NOTHING\n"
            << "__cv_timer_service"
            << "   NOTHING"
            << "NOTHING NOTHING";

        // The heads of functions that are written again.
        // Cut with the head, an "#endif" would leave its "#if" alone in the block.
        QTest::newRow("a directive line in a generated head")
            << 0 << "static void __cv_state_exit_run()"
            << "#if 1\nstatic\n#endif /* on */\nvoid __cv_state_exit_run()"
            << "__cv_state_exit_run"
            << "#endif"
            << "#endif /* on */";
        // The quote's first word, "_Pragma(\"GCC", starts its line, so the column is 1.
        QTest::newRow("a _Pragma in a generated head")
            << 0 << "static void __cv_state_exit_run()\n{"
            << "static void __cv_state_exit_run()\n_Pragma(\"GCC diagnostic push\")\n{"
            << "__cv_state_exit_run"
            << "_Pragma(\"GCC"
            << "_Pragma(\"GCC diagnostic push\")";
        // Kept at the block's end, the next read-back would cut it.
        QTest::newRow("a generator banner in a head goes as everywhere")
            << 0 << "static void __cv_state_exit_run()\n{"
            << "static void __cv_state_exit_run()\n" +
                   banner(138, QStringLiteral("** state  <zz>  exit **")) + "\n{"
            << ""
            << ""
            << "";
        // A skipped region inside a slot's head is refused, unlike skipped regions over a
        // declaration.
        QTest::newRow("skipped text in a slot's head") << 1 << "void take(int v)"
                                                       << "void\n#if 0\nold\n#endif\ntake(int v)"
                                                       << "take"
                                                       << "#if 0"
                                                       << "#if 0";
        // `at` is a line the block always holds, so this row checks only the read-back and the
        // round trip. The same holds below wherever `at` is that line.
        QTest::newRow("(void) and blanks in a generated head")
            << 1 << "static void __cv_state_entry_idle()"
            << "static  void\n__cv_state_entry_idle( void )"
            << ""
            << "static int last;"
            << "";
        // A macro in the parameter type reads back, and its definition stays in the block.
        QTest::newRow("parameter type through a macro")
            << 1 << "void take(int v)"
            << "#define U8 unsigned char\nvoid take(U8 v)"
            << ""
            << "#define U8 unsigned char"
            << "";
        // Extern on a slot passes, whereas static on a slot, further below, is refused.
        QTest::newRow("extern on a slot") << 1 << "void take(int v)"
                                          << "extern void take(int v)"
                                          << ""
                                          << "static int last;"
                                          << "";
        // Both comments leave the head and end up in the block, each on a line of its own.
        QTest::newRow("comments in heads kept at the block's end")
            << 1 << "void take(int v)\n{"
            << "void take(int v /* the value */) // takes it\n{"
            << ""
            << "/* the value */\n// takes it\n"
            << "";
        // An attribute before a slot is refused at its line.
        QTest::newRow("attribute before a slot")
            << 1 << "void take(int v)"
            << "__attribute__((section(\".ram\"))) void take(int v)"
            << "take"
            << "__attribute__"
            << "__attribute__((section(\".ram\")))";
        // The quote gives the macro's name as typed, not its expansion.
        QTest::newRow("attribute a macro writes before a slot")
            << 1 << "void take(int v)"
            << "#define RAM __attribute__((section(\".ram\")))\nRAM void take(int v)"
            << "take"
            << "RAM void"
            << "RAM";
        // An attribute of the function's type, not of the declaration.
        QTest::newRow("type attribute a macro writes on a slot")
            << 1 << "void take(int v)"
            << "#define NORETURN __attribute__((noreturn))\nNORETURN void take(int v)"
            << "take"
            << "NORETURN void"
            << "NORETURN void take(int v)";
        // The prototype with the attribute comes before the definition, and the refusal names
        // sigNote at the attribute's line.
        QTest::newRow("attribute on a signal prototype")
            << 0 << "static void sigNote(int v)\n{"
            << "static void sigNote(int v)\n    __attribute__((deprecated));\nstatic void "
               "sigNote(int v)\n{"
            << "sigNote"
            << "    __attribute__"
            << "__attribute__((deprecated))";
        // inline on a generated function is refused and quoted alone.
        QTest::newRow("inline on a generated function")
            << 1 << "static void __cv_state_entry_idle()"
            << "static inline void __cv_state_entry_idle()"
            << "__cv_state_entry_idle"
            << "static inline"
            << "inline";
        // static on a slot is refused and quoted alone.
        QTest::newRow("static on a slot") << 1 << "void take(int v)"
                                          << "static void take(int v)"
                                          << "take"
                                          << "static void take"
                                          << "static";

        // Reserved names and macros near heads
        // The text holds two declarations of the generator's own; every other name under
        // its prefix would be cut with them.
        const QString lastLine = QStringLiteral("static int last;\n");
        // Each declaration is added after "static int last;" and refused, naming its own prefixed
        // name at its line and quoting that name.
        for (const auto& [name, declaration] : std::initializer_list<std::pair<QString, QString>>{
                 {"__cv_idle_count", "int __cv_idle_count = 0;"},
                 {"__cv_all_mine", "int __cv_all_mine[2] = {1, 2};"},
                 {"__cv_state_fun_x", "void (*__cv_state_fun_x)(void) = 0;"},
                 {"__cv_data_x", "int __cv_data_x = 5;"},
                 {"__cv_ident", "static const unsigned char __cv_ident = 1;"},
                 {"__cv_mine", "enum __cv_mine { MINE_A, MINE_B };"},
                 {"__cv_state_x", "enum __cv_state_x { STX_A };"},
                 {"__cv_byte", "typedef unsigned char __cv_byte;"},
                 {"__cv_pair", "struct __cv_pair { int a; };"}}) {
            QTest::newRow(qPrintable("reserved name: " + declaration))
                << 1 << lastLine << lastLine + declaration + "\n"
                << name << declaration << name;
        }
        // An empty macro after a slot's parameters is refused, like one before them.
        QTest::newRow("empty macro after a slot's parameters")
            << 1 << "void take(int v)"
            << "#define NOTHING\nvoid take(int v) NOTHING"
            << "take"
            << "void take(int v) NOTHING"
            << "NOTHING";
        // A macro writing _Pragma after the parameters is refused, unlike one over the slot.
        QTest::newRow("macro writing _Pragma after a slot's parameters")
            << 1 << "void take(int v)"
            << "#define PUSH _Pragma(\"GCC diagnostic push\")\nvoid take(int v)\n    PUSH"
            << "take"
            << "    PUSH"
            << "PUSH";
        // The quote takes the macro use with its arguments, whose first word begins after the head
        // on the same line.
        QTest::newRow("macro with arguments writing _Pragma in a generated head")
            << 0 << "static void __cv_state_exit_run()"
            << "#define DIAG(x) _Pragma(#x)\nstatic void __cv_state_exit_run() DIAG(GCC "
               "diagnostic push)"
            << "__cv_state_exit_run"
            << "static void __cv_state_exit_run() DIAG"
            << "DIAG(GCC diagnostic push)";
        // An empty macro reached through another is quoted by the name that stands in the head.
        QTest::newRow("empty macro through another in a signal's head")
            << 0 << "static void sigNote(int v)"
            << "#define NONE\n#define LATER NONE\nstatic void LATER sigNote(int v)"
            << "sigNote"
            << "static void LATER"
            << "LATER";
        // A macro line that writes only _Pragma over a slot reads back into the block, unlike the
        // empty-macro rows.
        QTest::newRow("macro writing _Pragma over a slot")
            << 1 << "void take(int v)"
            << "#define PUSH _Pragma(\"GCC diagnostic push\")\nPUSH\nvoid take(int v)"
            << ""
            << "#define PUSH _Pragma(\"GCC diagnostic push\")\nPUSH\n"
            << "";
        // `at` starts with a line break, so QUIET and the DIAG line stand on lines of their own in
        // the block.
        QTest::newRow("macros with arguments writing _Pragma over a handler")
            << 0 << "static void __cv_event_Wait_ack_go_on()"
            << "#define DIAG(x) _Pragma(#x)\n#define QUIET DIAG(GCC diagnostic push) "
               "DIAG(GCC diagnostic ignored \"-Wunused\")\nQUIET\nDIAG(GCC diagnostic "
               "pop)\nstatic void __cv_event_Wait_ack_go_on()"
            << ""
            << "\nQUIET\nDIAG(GCC diagnostic pop)\n"
            << "";
        // After the last declaration, a _Pragma-writing macro is kept as well.
        QTest::newRow("macro writing _Pragma after the last declaration")
            << 1 << "static void __cv_timer_service()\n{\n    \n}\n"
            << "static void __cv_timer_service()\n{\n    \n}\n#define POP "
               "_Pragma(\"GCC diagnostic pop\")\nPOP\n"
            << ""
            << "#define POP _Pragma(\"GCC diagnostic pop\")\nPOP\n"
            << "";
        // Next to PUSH, only the empty macro is quoted.
        QTest::newRow("empty macro beside one writing _Pragma over a slot")
            << 1 << "void take(int v)"
            << "#define PUSH _Pragma(\"GCC diagnostic push\")\n#define SECTION_FAST\nPUSH "
               "SECTION_FAST\nvoid take(int v)"
            << "take"
            << "PUSH SECTION_FAST"
            << "SECTION_FAST";
        // A variadic macro writing _Pragma reads back like a plain one.
        QTest::newRow("variadic macro writing _Pragma over a slot")
            << 1 << "void take(int v)"
            << "#define PRAGMA(...) _Pragma(#__VA_ARGS__)\nPRAGMA(GCC diagnostic push)\nvoid "
               "take(int v)"
            << ""
            << "PRAGMA(GCC diagnostic push)\n"
            << "";
        // The "#undef" drops the empty definition, so the PUSH used below writes the _Pragma and
        // reads back.
        QTest::newRow("redefined macro writing _Pragma over a slot")
            << 1 << "void take(int v)"
            << "#define PUSH\n#undef PUSH\n#define PUSH _Pragma(\"GCC diagnostic "
               "push\")\nPUSH\nvoid take(int v)"
            << ""
            << "PUSH\n"
            << "";

        // Names, macro errors, marks and columns
        QTest::newRow("a byte-order mark at the start of the text")
            << 1 << "#include \"task.h\"" << QChar(0xfeff) + QStringLiteral("#include \"task.h\"")
            << ""
            << "#include \"board.h\""
            << "";
        // The lone comments move into the block without their indentation.
        QTest::newRow("a comment alone in an event's body")
            << 1 << "static void evtStart()\n{\n}"
            << "static void evtStart()\n{\n    // fired by the timer\n    /* twice */\n}"
            << ""
            << "// fired by the timer\n/* twice */\n"
            << "";
        // Code next to the comment is refused. The call's line break and indentation collapse to
        // one blank in the quote "evtStart( );".
        QTest::newRow("code in an event's body, a comment over it")
            << 1 << "static void evtStart()\n{\n}"
            << "static void evtStart()\n{\n    // fired by the timer\n    evtStart(\n    );\n}"
            << "evtStart"
            << "    evtStart("
            << "evtStart( );";
        // The literal looks like a comment but is code, so it is refused. A tab before it puts the
        // quote's column at 2.
        QTest::newRow("a literal alone in an event's body")
            << 1 << "static void evtStart()\n{\n}"
            << "static void evtStart()\n<%\n\t\"/* no comment */\";\n%>"
            << "evtStart"
            << "\t\"/*"
            << "\"/* no comment */\";";
        // Lone CRs end lines here too, and the refusal points at the line holding "  SECTION_FAST
        // void".
        QTest::newRow("words before a declaration after lone CR line ends")
            << 1 << "void take(int v)"
            << "#define SECTION_FAST\r\r  SECTION_FAST void take(int v)"
            << "take"
            << "  SECTION_FAST void"
            << "SECTION_FAST";
        // Uses on two lines are quoted together, and the refusal names the first of those lines.
        QTest::newRow("words before a declaration over two lines")
            << 1 << "void take(int v)"
            << "#define SECTION_FAST\n   SECTION_FAST\nSECTION_FAST void take(int v)"
            << "take"
            << "   SECTION_FAST\n"
            << "SECTION_FAST SECTION_FAST";

        // Generated lines and line ends
        QTest::newRow("a comment on a generated include") << 1 << "#include \"task.h\"\n"
                                                          << "#include \"task.h\" // the kernel\n"
                                                          << ""
                                                          << "// the kernel"
                                                          << "";
        // Both comments reach the block without the enumerators and without their indentation.
        QTest::newRow("comments in the state enumeration")
            << 0 << "    STATE_Wait_ack,\n    STATE_run,\n"
            << "    STATE_Wait_ack, // the led is off\n    /* run: the led is lit */\n    "
               "STATE_run,\n"
            << ""
            << "// the led is off\n/* run: the led is lit */\n"
            << "";
        // A comment inside the task id's line reaches the block while the line itself is written
        // again.
        QTest::newRow("a comment inside the task id's line") << 1 << "__cv_id = 1;"
                                                             << "__cv_id = /* task id */ 1;"
                                                             << ""
                                                             << "/* task id */"
                                                             << "";
        // A hand-typed enumerator is refused, naming the enumeration.
        QTest::newRow("an enumerator typed into the state enumeration")
            << 1 << "    STATE_idle,\n"
            << "    STATE_idle,\n    STATE_extra,\n"
            << "__cv_state"
            << "    STATE_extra,"
            << "STATE_extra,";
        // Here the quote is the whole edited declaration, ";" included.
        QTest::newRow("the task id's number edited") << 1 << "__cv_id = 1;"
                                                     << "__cv_id = 7;"
                                                     << "__cv_id"
                                                     << "static const uint8_t __cv_id = 7;"
                                                     << "static const uint8_t __cv_id = 7;";
        // The quote leaves out the trailing line comment "// off".
        QTest::newRow("xprintf defined to nothing") << 1 << "#define xprintf(fmt, x)\n"
                                                    << "#define xprintf(fmt, x) ((void)0) // off\n"
                                                    << "xprintf"
                                                    << "#define xprintf"
                                                    << "#define xprintf(fmt, x) ((void)0)";
        // The CR ends the generated line, so the declaration after it is the user's and stays.
        QTest::newRow("a generated line ended by a lone CR")
            << 1 << "#define xprintf(fmt, x)\n"
            << "#define xprintf(fmt, x)\rstatic int spare;\n"
            << ""
            << "static int spare;"
            << "";
        // The added include has no line break after it. `at` is empty, so only the read-back and
        // the round trip are checked.
        QTest::newRow("a generated line at the end of the text")
            << 1 << "static void __cv_timer_service()\n{\n    \n}\n\n"
            << "static void __cv_timer_service()\n{\n    \n}\n#include \"globaltype.h\""
            << ""
            << ""
            << "";
        // The backslash carries the comment onto the empty line after it, which stays with it.
        QTest::newRow("a line comment spliced over the slot banner")
            << 1 << "static int last;\n"
            << "static int last;\n// counts toggles \\\n\n"
            << ""
            << "// counts toggles \\\n\n"
            << "";
        // The backslash is followed by a blank and a tab before the line break, and the block
        // keeps the line as typed together with the empty line after it.
        QTest::newRow("a macro spliced over the slot banner")
            << 1 << "static int last;\n"
            << "static int last;\n#define LONG_MACRO 1 \\ \t\n\n"
            << ""
            << "#define LONG_MACRO 1 \\ \t\n\n"
            << "";

        // The self-check of what is cut
        // Attributes the compiler ignores are in no tree: only the words show them.
        QTest::newRow("an ignored calling convention on a slot")
            << 1 << "void take(int v)"
            << "void __attribute__((stdcall)) take(int v)"
            << "take"
            << "__attribute__((stdcall))"
            << "__attribute__ stdcall";
        // An unknown attribute on a generated function is quoted without its parentheses.
        QTest::newRow("an unknown attribute on a generated function")
            << 1 << "static void __cv_state_entry_idle()"
            << "static void __attribute__((no_such_thing)) __cv_state_entry_idle()"
            << "__cv_state_entry_idle"
            << "no_such_thing"
            << "__attribute__ no_such_thing";
        // An empty attribute leaves only "__attribute__" to quote.
        QTest::newRow("an empty attribute on a slot") << 1 << "void take(int v)"
                                                      << "void __attribute__(()) take(int v)"
                                                      << "take"
                                                      << "__attribute__(())"
                                                      << "__attribute__";
        // "register" is quoted alone, and the column points at it inside the parentheses.
        QTest::newRow("register on a slot's parameter") << 1 << "void take(int v)"
                                                        << "void take(register int v)"
                                                        << "take"
                                                        << "register int v"
                                                        << "register";
        // Signal parameters refuse "register" just as slot parameters do.
        QTest::newRow("register on a signal's parameter") << 0 << "static void sigNote(int v)\n{"
                                                          << "static void sigNote(register int "
                                                             "v)\n{"
                                                          << "sigNote"
                                                          << "register int v"
                                                          << "register";
        // The refused line is the head's line, where the empty macro stands inside the
        // parentheses.
        QTest::newRow("an empty macro in a slot's parameters")
            << 1 << "void take(int v)"
            << "#define NOTHING\nvoid take(NOTHING int v)"
            << "take"
            << "take(NOTHING"
            << "NOTHING";
        // bool from stdbool.h reads back as a parameter type, and the include is kept in the
        // block.
        QTest::newRow("bool from stdbool.h on a slot") << 1 << "void take(int v)"
                                                       << "#include <stdbool.h>\nvoid take(bool v)"
                                                       << ""
                                                       << "#include <stdbool.h>"
                                                       << "";
    }

    void userTextReadsBackOrIsRefused()
    {
        QFETCH(int, task);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, function);
        QFETCH(QString, at);
        QFETCH(QString, words);
        // Every row here is first compiled by runClang and must compile, whether it then reads
        // back or is refused.
        readsBackOrRefuses(task, find, replace, function, at, 0, words, true);
    }

    // A state's name is a suffix of generated names, not an identifier of its own: the
    // banners over its functions are the generator's whatever it is, and the task's text
    // stays as it was through read-backs.
    void stateNamesOfAnyTextKeepTheirBanners_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a digit first") << "1st";
        QTest::newRow("a letter beyond ASCII") << "\u00e9tat";
    }

    void stateNamesOfAnyTextKeepTheirBanners()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        Machine* machine = nullptr;
        std::unique_ptr<Project> model = fixtureTask(0, machine);
        QVERIFY(machine);
        // Only the state's name changes. The block is saved so it can be compared after each pass.
        machine->stateByName(QStringLiteral("run"))->name = name;
        SourceGenerator generator(model.get());
        GenerationChecks checks(model.get());
        const QString block = machine->block;
        const QString text = generator.machineCode(machine, true);
        QVERIFY(text.contains(QStringLiteral("<%1>  entry").arg(name)));
        // Three passes over the same text. Each must give no notes, leave the block as it was and
        // regenerate the same text.
        for (int pass = 0; pass < 3; ++pass) {
            auto parse = parseText(model.get(), machine, dir.path(), text);
            QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
            QCOMPARE(parse->result().notes, QStringList());
            ReadBack::apply(machine, parse->result(), checks);
            QCOMPARE(machine->block, block);
            QCOMPARE(generator.machineCode(machine, true), text);
        }
    }

    // What a read-back would delete is known before it runs; a rename deletes nothing and
    // takes the deleted transitions of the old event along.
    void removalsAreKnownBeforehand_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QStringList>("removals");
        // "from>to", or empty without a rename.
        QTest::addColumn<QString>("rename");

        // An edit inside a body removes nothing and renames nothing.
        QTest::newRow("body changed") << "    ticks++;"
                                      << "    ticks += 2;" << QStringList() << "";
        // The deleted event's transition on run is the one removal.
        QTest::newRow("event deleted")
            << "static void tick()\n{\n}\n"
            << "" << QStringList{"transition run -> run on event tick"} << "";
        // Every "tick()" is replaced, definition and calls alike, so a rename is found and nothing
        // is removed.
        QTest::newRow("event renamed") << "tick()"
                                       << "evtTock()" << QStringList() << "tick>evtTock";
        // Only the definition is renamed, and the calls to tick() remain. So no rename is found,
        // and tick's transition is to be removed.
        QTest::newRow("event renamed, its handler kept")
            << "static void tick()"
            << "static void evtTock()" << QStringList{"transition run -> run on event tick"} << "";
        // The new event goes after go_on, not where tick stood, so it is not taken as a rename.
        QTest::newRow("new event in another place")
            << "static void tick()\n{\n}\n"
            << "static void evtGo2()\n{\n}\n"
            << QStringList{"transition run -> run on event tick"} << "";
        // A deleted signal removes its connection.
        QTest::newRow("signal deleted") << "static void sigNote(int v)\n{\n    \n}\n"
                                        << "" << QStringList{"connection of signal sigNote"} << "";
    }

    void removalsAreKnownBeforehand()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QStringList, removals);
        QFETCH(QString, rename);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        Machine* machine = model->machineAt(0);
        // A deleted transition on the event that is renamed or removed.
        GTransition* deleted = machine->stateByName(QStringLiteral("old"))->outgoing.first();
        // This deleted transition of "old" must follow a rename, as the end of the test checks.
        deleted->deleted = true;
        QString text = SourceGenerator(model.get()).machineCode(machine, true);
        // The evtGo2 row removes tick's definition and then puts evtGo2 after go_on's.
        if (replace.startsWith(QLatin1String("static void evtGo2"))) {
            // The new event goes after go_on, not where tick stood.
            text = edited(text, find, QString());
            text = edited(text, QStringLiteral("static void go_on()\n{\n}\n"),
                          QStringLiteral("static void go_on()\n{\n}\n") + replace);
        } else {
            text = edited(text, find, replace);
        }
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        // Removals and the rename are computed from the parse result before anything is applied.
        QCOMPARE(ReadBack::removals(machine, parse->result()), removals);
        const ReadBack::EventRename found = ReadBack::eventRename(machine, parse->result());
        // The found rename is written as "from>to" so that it compares with the row's column.
        QCOMPARE(found.found() ? found.from + QLatin1Char('>') + found.to : QString(), rename);

        GenerationChecks checks(model.get());
        QSignalSpy logged(&checks, &GenerationChecks::logError);
        ReadBack::apply(machine, parse->result(), checks);
        // Each predicted removal must show up as one log line starting with "remove the" during
        // apply.
        int removed = 0;
        for (const auto& args : logged) {
            removed += args.at(0).toString().startsWith(QLatin1String("remove the")) ? 1 : 0;
        }
        QCOMPARE(removed, removals.size());
        if (found.found()) {
            // After a rename, the deleted transition's input text is the new event name.
            QCOMPARE(deleted->info->inputText(), found.to);
        }
    }

    void badSourceIsRefused_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("flags");
        QTest::addColumn<int>("kind");
        // The line the first message names, found as the line of this text.
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("says");

        // The failure kinds go into the table as ints.
        const auto errors = int(ClangParse::FailureKind::Errors);
        const auto refused = int(ClangParse::FailureKind::Refused);
        // Errors marks the compiler's own error. Refused marks a text that compiles but that the
        // read-back rejects.
        QTest::newRow("syntax error") << "    ticks++;"
                                      << "    ticks++ oops;" << true << errors << "ticks++ oops"
                                      << "expected";
        // An entry function with a parameter is refused, and the message names it.
        QTest::newRow("entry with a parameter") << "static void __cv_state_entry_run()"
                                                << "static void __cv_state_entry_run(int x)" << true
                                                << refused << "__cv_state_entry_run(int x)"
                                                << "__cv_state_entry_run";
        // A handler whose state and event have no transition is refused.
        QTest::newRow("handler for no transition")
            << ""
            << "static void __cv_event_Wait_ack_tick()\n{\n    tick();\n}\n"
            << true << refused << "__cv_event_Wait_ack_tick"
            << "no state or transition";
        // The entry of the deleted state "old" has nowhere to go.
        QTest::newRow("entry of the deleted state") << ""
                                                    << "static void __cv_state_entry_old()\n{\n}\n"
                                                    << true << refused << "__cv_state_entry_old"
                                                    << "__cv_state_entry_old";
        // An array parameter is refused, and the message mentions a type name.
        QTest::newRow("array parameter")
            << "static int sigCount(int n)"
            << "static int sigCount(int n[4])" << true << refused << "sigCount(int n[4])"
            << "type name";
        // The whole message is given here, ending with the quoted body.
        QTest::newRow("code in an event body")
            << "static void go_on()\n{\n}\n"
            << "static void go_on()\n{\n    return;\n}\n"
            << true << refused << "    return;"
            << "go_on: an event function's body stays empty: its code would never run: "
               "\"return;\"";
        // Without flags, the copy holds no flags file, so default flags are used and the board
        // header is not found at its include line.
        QTest::newRow("missing board.h") << ""
                                         << "" << false << errors << "#include \"board.h\""
                                         << "'board.h' file not found";

        // Names, macro errors, marks and columns
        QTest::newRow("an error inside a macro's expansion")
            << ""
            << "#define LIMIT 10;\nstatic int arr[LIMIT];\n"
            << true << errors << "static int arr[LIMIT];"
            << "unexpected ';' before ']'";
        // Recovering, the parser would take every declaration after it into the block.
        QTest::newRow("a macro's error at the start of the text")
            << "#include \"task.h\""
            << "#define Q = ( x;\nQ ;\n#include \"task.h\"" << true << errors << "Q ;"
            << "expected identifier";
    }

    void badSourceIsRefused()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, flags);
        QFETCH(int, kind);
        QFETCH(QString, at);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir, flags));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        Machine* machine = model->machineAt(0);
        machine->stateByName(QStringLiteral("old"))->deleted = true;
        QString text = SourceGenerator(model.get()).machineCode(machine, true);
        if (!replace.isEmpty()) {
            text = edited(text, find, replace);
        }
        auto parse = parseText(model.get(), machine, dir.path(), text);
        QVERIFY(!parse->parseOk());
        QCOMPARE(int(parse->failure().kind), kind);
        QVERIFY(!parse->failure().messages.isEmpty());
        // The first message's line must be the line of `at`, and its text must contain `says`.
        const ClangParse::Message first = parse->failure().messages.first();
        QCOMPARE(first.line, lineOf(text, at));
        QVERIFY2(first.text.contains(says), qPrintable(first.text));
        // Default flags are used exactly when the row copies no flags file.
        QCOMPARE(parse->usedDefaultFlags(), !flags);
        // clang-14 refuses a broken text at the same line; a refused one still compiles.
        const ClangRun clang = runClang(*parse, model.get(), text);
        // For Errors, clang must also fail, at the same first line. For Refused, it must compile.
        if (kind == int(ClangParse::FailureKind::Errors)) {
            QVERIFY(clang.exitCode > 0);
            QCOMPARE(clang.firstErrorLine, first.line);
        } else {
            QCOMPARE(clang.exitCode, 0);
        }

        // Refused: nothing changes; kept raw, the text is the block exactly.
        const QStringList before = picture(machine);
        // Only a refused parse is applied here: apply returns false, and neither the picture nor
        // the changed flag moves.
        GenerationChecks checks(model.get());
        model->changed = false;
        if (kind == int(ClangParse::FailureKind::Refused)) {
            QVERIFY(!ReadBack::apply(machine, parse->result(), checks));
            QCOMPARE(picture(machine), before);
            QVERIFY(!model->changed);
        }
        // With either kind, keepRaw stores the text as the block verbatim and marks the task and
        // the project changed.
        QVERIFY(ReadBack::keepRaw(machine, text));
        QCOMPARE(machine->block, text);
        QVERIFY(machine->dirty);
        QVERIFY(model->changed);
    }

    void cutRulesEndWhereTheyShould_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("end");
        // What is left after the cut from `end`.
        QTest::addColumn<QString>("left");
        // The order matches the rules list below, which these values index.
        enum
        {
            Function,
            Data,
            Id,
            Statement
        };
        // "static void evtGo()" is 19 characters, so the cut starts at ";". It takes the ";" and
        // all three line breaks after it.
        QTest::newRow("statement after a prototype")
            << int(Statement) << "static void evtGo();\n\n\nint x;" << 19 << "int x;";
        // From just after "}", a statement cut takes all four line breaks.
        QTest::newRow("statement after a definition")
            << int(Statement) << "}\n\n\n\nint x;" << 1 << "int x;";
        // A function cut takes two of the four line breaks and leaves the third and the fourth.
        QTest::newRow("function keeps the third line break")
            << int(Function) << "}\n\n\n\nint x;" << 1 << "\n\nint x;";
        // The cut takes the blank, the tab and the line break, but not the next line's
        // indentation.
        QTest::newRow("function stops at the next line's blanks")
            << int(Function) << "} \t\n  int x;" << 1 << "  int x;";
        // Index 29 is the "=", and the cut runs from there through ";" and the line break.
        QTest::newRow("id takes ; and the line break")
            << int(Id) << "static const uint8_t __cv_id = 3;\nint x;" << 29 << "int x;";
        // Index 27 is the "}". The cut takes " ;", then two line breaks, then two more as a
        // function cut would, leaving one of the five.
        QTest::newRow("data: ;, two line breaks, then as a function")
            << int(Data) << "struct d __cv_data_0 = { 1 } ;\n\n\n\n\nint x;" << 27 << "\nint x;";
        // Without ";" the cut runs to the end of the text.
        QTest::newRow("data without ;") << int(Data) << "int a = 1" << 5 << "";
        // Starting at the text's end leaves nothing.
        QTest::newRow("end of text") << int(Statement) << "int a" << 5 << "";
    }

    void cutRulesEndWhereTheyShould()
    {
        QFETCH(int, rule);
        QFETCH(QString, text);
        QFETCH(int, end);
        QFETCH(QString, left);
        const QList<int (*)(const QString&, int)> rules{functionCutEnd, dataCutEnd, idCutEnd,
                                                        statementCutEnd};
        // Each rule returns the index where its cut ends, and what follows that index must be
        // `left`.
        QCOMPARE(text.mid(rules.at(rule)(text, end)), left);
    }

    void blockIsCutOnceAndNormal_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<CutRange>>("ranges");
        QTest::addColumn<QString>("block");
        // Ranges are half-open: [1,4) removes the three X and [5,6) the Y, while [2,3) and the
        // repeated [1,4) add nothing.
        QTest::newRow("overlapping ranges count once")
            << "aXXXbYc\n"
            << QList<CutRange>{{1, 4}, {2, 3}, {5, 6}, {1, 4}} << "abc\n";
        // Leading and trailing blank lines go, a line of only blanks counts as blank, and three
        // blank lines in a row become one.
        QTest::newRow("blank runs shrink, ends trimmed")
            << "\n\n  \nint a;\n\n\n\nint b;\n\t\n"
            << QList<CutRange>() << "int a;\n\nint b;\n";
        // A block that ends without a line break gets one.
        QTest::newRow("final line break added") << "int a;" << QList<CutRange>() << "int a;\n";
        // Cutting "xx" leaves only blank lines, which all go, and an empty block gets no line
        // break.
        QTest::newRow("nothing left") << "xx\n\n" << QList<CutRange>{{0, 2}} << "";
        // Comments of every kind and non-ASCII text are left as they are.
        QTest::newRow("comments and °C stay") << "/* a */\n/// b\n// °C\n"
                                              << QList<CutRange>() << "/* a */\n/// b\n// °C\n";

        // Generated lines and line ends
        QTest::newRow("the line after a splice at the end stays")
            << "int a; \\\n\n\n"
            << QList<CutRange>() << "int a; \\\n\n";
        // The row above keeps one empty line after a splice at the end and drops the other. Here,
        // blanks and a CR between the backslash and the line break still keep the next line: it
        // remains as an empty line, and the last blank line goes.
        QTest::newRow("blanks after the backslash, blank lines after the splice")
            << "// a \\ \t\r\n  \n\n"
            << QList<CutRange>() << "// a \\ \t\r\n\n";
    }

    void blockIsCutOnceAndNormal()
    {
        QFETCH(QString, text);
        QFETCH(QList<CutRange>, ranges);
        QFETCH(QString, block);
        QCOMPARE(blockCode(text, ranges), block);
        // normalBlock must leave an already normal block unchanged.
        QCOMPARE(normalBlock(block), block);
    }

    // Skipped text runs from the "#" that starts it to the end of the line of the directive
    // that ends it: what stands after that directive on its line is the preprocessor's too.
    void skippedTextEndsWithItsDirectiveLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("skipped");
        // The range runs from "#if 0" to the end of the "#endif" line, including its comment but
        // not its line break.
        QTest::newRow("#endif and a line comment, °C before")
            << "int a;\n#if 0\nx °C\n#endif // old\nint b;\n"
            << QStringList{"#if 0\nx °C\n#endif // old"};
        // The active "#if 1" part is not skipped. The block comment spans the line break, so "int
        // c;" after it still belongs to the "#endif" line.
        QTest::newRow("#else to #endif, a block comment over the line break")
            << "#if 1\nint a;\n#else\nx\n#endif /* a\n b */ int c;\nint d;\n"
            << QStringList{"#else\nx\n#endif /* a\n b */ int c;"};
        // The spliced "1" continues the "#elif" line, and the range ends with it.
        QTest::newRow("#ifdef to a spliced #elif")
            << "#ifdef NONE\nx\n#elif \\\n 1\nint q;\n#endif\n"
            << QStringList{"#ifdef NONE\nx\n#elif \\\n 1"};
    }

    void skippedTextEndsWithItsDirectiveLine()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, skipped);
        // The file need not exist on disk, because libclang reads its contents from the unsaved
        // buffer under this path.
        const QString path = QDir::tempPath() + QStringLiteral("/skipped.c");
        UnsavedFiles unsaved;
        unsaved.add(path, text);
        // clang_createIndex(1, 0) excludes declarations from precompiled headers and prints no
        // diagnostics.
        ClangIndex index(clang_createIndex(1, 0));
        TranslationUnit unit = parseUnit(index.get(), path, {QStringLiteral("-xc")}, unsaved,
                                         CXTranslationUnit_DetailedPreprocessingRecord);
        QVERIFY(unit);
        QStringList found;
        // DeclarationReader gets no task here, and skippedText returns start and end offsets into
        // the text.
        for (const CutRange& range : DeclarationReader(text, nullptr).skippedText(unit.get())) {
            found << text.mid(range.first, range.second - range.first);
        }
        QCOMPARE(found, skipped);
    }

    // A task read with default flags: no compile-flags file, the include folders count.
    void defaultFlagsReadIncludeFolders()
    {
        // The copy holds no flags file, so the read must fall back to default flags.
        QTemporaryDir dir;
        QVERIFY(copyCodeview(dir, false));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        // Points the project's include setting at the copy's Inc folder, where the include folders
        // are counted from.
        model->includesetting = dir.path() + QStringLiteral("/Inc");
        Machine* machine = model->machineAt(1);
        auto parse = parseText(model.get(), machine, dir.path(),
                               SourceGenerator(model.get()).machineCode(machine, true));
        QVERIFY2(parse->parseOk(), qPrintable(messages(*parse)));
        QVERIFY(parse->usedDefaultFlags());
    }

    void unreadableFlagsFail()
    {
        QTemporaryDir dir;
        // A folder stands where the flags file should be, so it cannot be read as a file.
        QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/.clang_complete")));
        std::unique_ptr<Project> model = loadProject(project);
        QVERIFY(model);
        ClangParse parse;
        QSignalSpy said(&parse, &ClangParse::showMessage);
        parse.setClangCompletePath(dir.path() + QStringLiteral("/.clang_complete"));
        parse.setProject(model.get());
        // parse returns false with FlagsUnreadable and reports this exactly once through
        // showMessage.
        QVERIFY(!parse.parse(QStringLiteral("int x;\n")));
        QCOMPARE(parse.failure().kind, ClangParse::FailureKind::FlagsUnreadable);
        QCOMPARE(said.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestReadBack)
#include "tst_readback.moc"
