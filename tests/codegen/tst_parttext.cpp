// The text parts the collector makes of a project, compared as a dump of every member with
// goldens written by hand from the worked examples and edge cases of the collector. Rows
// whose expectation follows a decision rather than the old form say so in their name.
#include "codegen/taskcollector.h"
#include "othergentest.h"

#include <QtTest>

#include <memory>

using namespace othergentest;

namespace {
// Writes line breaks and tabs as the two-character escapes "\n" and "\t", so each member fits on
// one dump line and a difference in white space is visible in the compare. The parameter is taken
// by value, so the replacements change only the copy.
QString escaped(QString text)
{
    return text.replace(QLatin1Char('\n'), QLatin1String("\\n"))
        .replace(QLatin1Char('\t'), QLatin1String("\\t"));
}

// Joins the escaped texts with " | " inside brackets. An empty list gives "[]", one empty text
// also gives "[]", and two empty texts give "[ | ]".
QString list(const QStringList& texts)
{
    QStringList out;
    for (const QString& text : texts) {
        out << escaped(text);
    }
    return QLatin1Char('[') + out.join(QLatin1String(" | ")) + QLatin1Char(']');
}

// Shows states by their name only, in list order.
QString names(const QList<GState*>& states)
{
    QStringList out;
    for (const GState* state : states) {
        out << state->name;
    }
    return list(out);
}

// Every member but the random uniqueName, one line each.
QStringList dump(const PartText& parts)
{
    // The order of these lines is the order the goldens use. plain() and lines() take their keys
    // from this dump, so a new member added here reaches both.
    return {
        QLatin1String("taskName: ") + parts.taskName,
        QLatin1String("includeText: ") + parts.includeText,
        QLatin1String("taskId: ") + parts.taskId,
        QLatin1String("blockCode: ") + escaped(parts.blockCode),
        QLatin1String("timerName: ") + parts.timerName,
        QLatin1String("timerCode: ") + escaped(parts.timerCode),
        QLatin1String("highPriority: ") + QString::number(parts.highPriority),
        QLatin1String("vartrace: ") + QString::number(parts.vartrace),
        QLatin1String("initOrder: ") + parts.initOrder,
        QLatin1String("events: ") + list(parts.events),
        QLatin1String("states: ") + names(parts.states),
        QLatin1String("entryFunctions: ") + list(parts.entryFunctions),
        QLatin1String("exitFunctions: ") + list(parts.exitFunctions),
        QLatin1String("providerPrototypes: ") + list(parts.providerPrototypes),
        QLatin1String("providerDefines: ") + list(parts.providerDefines),
        QLatin1String("userPrototypes: ") + list(parts.userPrototypes),
        QLatin1String("userBodies: ") + list(parts.userBodies),
        QLatin1String("userReturnTypes: ") + list(parts.userReturnTypes),
        QLatin1String("userCodes: ") + list(parts.userCodes),
        QLatin1String("externProviderPrototypes: ") + list(parts.externProviderPrototypes),
        QLatin1String("staticProviders: ") + list(parts.staticProviders),
        QLatin1String("staticUsers: ") + list(parts.staticUsers),
        QLatin1String("initialState: ") + QString::number(parts.initialState),
        QLatin1String("transitionStarts: ") + names(parts.transitionStarts),
        QLatin1String("transitionEnds: ") + names(parts.transitionEnds),
        QLatin1String("transitionEvents: ") + list(parts.transitionEvents),
        QLatin1String("stateFunctionList: ") + list(parts.stateFunctionList),
    };
}

// The dump of a task with nothing in it, to be changed member by member.
QMap<QString, QString> plain(const QString& name, const QString& id)
{
    // Starts from the dump of a new PartText, so every member has its default text, such as -1 for
    // initialState and the default include line.
    QMap<QString, QString> lines;
    for (const QString& line : dump(PartText())) {
        // The split is at the first ": ". No key contains one, while a value may.
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        lines.insert(line.left(colon), line.mid(colon + 2));
    }
    lines[QStringLiteral("taskName")] = name;
    lines[QStringLiteral("taskId")] = id;
    // The goldens expect initOrder to equal the task id when the task sets no order of its own.
    // The second row sets "4" and expects "4".
    lines[QStringLiteral("initOrder")] = id;
    // The goldens expect an empty blockCode for a task without a block, whatever a new PartText
    // holds.
    lines[QStringLiteral("blockCode")] = QString();
    return lines;
}

// Turns a member map back into dump lines in dump order. A key missing from the map gives an empty
// value through value().
QStringList lines(const QMap<QString, QString>& members)
{
    QStringList out;
    for (const QString& line : dump(PartText())) {
        const QString key = line.left(line.indexOf(QLatin1String(": ")));
        out << key + QLatin1String(": ") + members.value(key);
    }
    return out;
}

// A project put together in code: task boxes with their codes, tasks, states, transitions,
// connections, slots and signals.
class Builder
{
public:
    // The project is owned by the unique_ptr until take(). Every box is a state of the one zarn
    // machine, and each box has a task machine of the same name.
    Builder() : m_project(new Project)
    {
        m_zarn = m_project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(),
                                           QString(), 0, 0, QString(), 0, QString(), 0, QString(),
                                           font(), font(), 4, false);
    }

    // Hands the project to the caller, who must delete it. The rows wrap it in a shared_ptr.
    Project* take() { return m_project.release(); }

    // Adds a box with the given code to the zarn machine and creates its task, with the event
    // count and comma-joined events. The task goes out through the pointer argument and also gets
    // the events as inputNames. The box itself is returned.
    GState* box(const QString& name, int code, const QStringList& events, Machine** task)
    {
        GState* node = m_zarn->newState(name, QString(), code, nullptr, 100, 100, 50, 1.0,
                                        QPen(Qt::black), false, false, QString(), QString());
        *task =
            m_project->newMachine(name, QStringLiteral("1.0"), QStringLiteral("me"), QString(), 0,
                                  0, QString(), int(events.size()), events.join(QLatin1Char(',')),
                                  0, QString(), font(), font(), 4, true);
        (*task)->inputNames = events;
        return node;
    }

    // The state code and any entry and exit code are passed straight to the task's newState.
    static GState* state(Machine* task, const QString& name, int code,
                         const QString& entry = QString(), const QString& exit = QString())
    {
        return task->newState(name, QString(), code, nullptr, 100, 100, 20, 1.0, QPen(Qt::black),
                              false, false, entry, exit);
    }

    // A transition carries its event in the input info. Its output info has no name.
    void transition(GState* from, GState* to, const QString& event, const QString& code = {})
    {
        const IOInfoBin in(1, event, 0);
        const IOInfoBin out(2, QString(), 0);
        from->addTransition(m_project.get(), to, new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0,
                            0, 0, code, true, false);
    }

    // A connection between boxes carries the slot in the input info and the signal in the output
    // info, with no code.
    void connect(GState* from, GState* to, const QString& slot, const QString& signal)
    {
        const IOInfoBin in(1, slot, 0);
        const IOInfoBin out(2, signal, 0);
        from->addTransition(m_project.get(), to, new TransitionInfoBin(&in, &out), 0, 0, 0, 0, 0, 0,
                            0, 0, QString(), true, false);
    }

    // Appends a new Interface with the given head and code to the list, which is one of a task's
    // provider or user lists.
    static void function(QList<Interface*>& list, const QString& type, const QString& name,
                         const QStringList& types, const QStringList& names,
                         const QString& code = {})
    {
        auto* function = new Interface;
        function->funType = type;
        function->funName = name;
        function->parameterTypes = types;
        function->parameterNames = names;
        function->code = code;
        list << function;
    }

private:
    static QFont font() { return QFont(QStringLiteral("Helvetica"), 8); }

    std::unique_ptr<Project> m_project;
    // Belongs to m_project, which made it.
    Machine* m_zarn;
};

using Members = QMap<QString, QString>;
} // namespace

class TestPartText : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void newPartsAreEmpty();
    void collectedParts_data();
    void collectedParts();
    void transitionsWithoutFunctionAreNamed();
};

void TestPartText::initTestCase()
{
    // Turns off the model's debug output so the test log holds only the results.
    QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
}

void TestPartText::newPartsAreEmpty()
{
    const PartText parts;
    QCOMPARE(parts.includeText, QStringLiteral("#include \"task.h\""));
    QVERIFY(parts.taskId.isEmpty());
    QVERIFY(parts.events.isEmpty() && parts.states.isEmpty() && parts.stateFunctionList.isEmpty());
    QCOMPARE(parts.initialState, -1);
    QVERIFY(!parts.highPriority);
}

void TestPartText::collectedParts_data()
{
    // The project travels as a shared_ptr so that it lives until its row runs and is then deleted.
    // Each expected entry is the dump of one collected task, in order.
    QTest::addColumn<std::shared_ptr<Project>>("project");
    QTest::addColumn<QList<QStringList>>("expected");

    {
        // The worked example: task 3, evtStart and evtStop, a transition on evtStop without
        // code from the state with code 1, the slot getValue as an older file holds it.
        Builder b;
        Machine* task = nullptr;
        b.box(QStringLiteral("worker"), 3, {QStringLiteral("evtStart"), QStringLiteral("evtStop")},
              &task);
        GState* idle = Builder::state(task, QStringLiteral("idle"), 0);
        GState* busy = Builder::state(task, QStringLiteral("busy"), 1);
        b.transition(busy, idle, QStringLiteral("evtStop"));
        // The slot is stored as a whole function, head and body in one text, while its head is
        // also given separately.
        Builder::function(task->interface->providers, QStringLiteral("int"),
                          QStringLiteral("getValue"),
                          {QStringLiteral("int"), QStringLiteral("int")},
                          {QStringLiteral("a"), QStringLiteral("b")},
                          QStringLiteral("int getValue(int a,int b){ return a+b; }"));
        Members m = plain(QStringLiteral("worker"), QStringLiteral("3"));
        m["events"] = "[evtStart | evtStop]";
        m["states"] = "[idle | busy]";
        m["entryFunctions"] = "[ | ]";
        m["exitFunctions"] = "[ | ]";
        m["initialState"] = "0";
        // Every generated name takes the prefix "m" plus the task code, here "m3_".
        m["providerPrototypes"] = "[int m3_getValue(int a,int b)]";
        // Decided: the head from the prototype, then the body.
        m["providerDefines"] = "[int m3_getValue(int a,int b)\\n{ return a+b; }]";
        // The wrapper calls the prefixed function with the parameter names and returns its result
        // when the type is not void.
        m["staticProviders"] =
            "[static inline int getValue(int a,int b){\\n\\treturn m3_getValue(a,b);\\n\\n}\\n]";
        m["transitionStarts"] = "[busy]";
        m["transitionEnds"] = "[idle]";
        m["transitionEvents"] = "[evtStop]";
        // The state function is named from the state code of busy (1) and the index of evtStop
        // among the events (1). A transition without code gives an empty body "(){}".
        m["stateFunctionList"] = "[void m3_state1_event1_code(){}\\n]";
        QTest::newRow("worked example")
            << std::shared_ptr<Project>(b.take()) << QList<QStringList>{lines(m)};
    }
    {
        // Decided: bodies stand as stored; whole functions of older files give their body;
        // the timer's head is built, never parsed from the text.
        Builder b;
        Machine* task = nullptr;
        GState* node = b.box(QStringLiteral("bodies"), 0, {QStringLiteral("evtGo")}, &task);
        // The box's high and vartrace flags show in the task's parts as 1.
        node->high = true;
        node->vartrace = true;
        task->block = QStringLiteral("#include <stdio.h>\nstatic int n;");
        task->initOrder = QStringLiteral("4");
        // The timer text brings its own head, "tick". The expected timerCode has a built head
        // "m0_timeout()" and keeps only the body.
        task->interface->timer.code = QStringLiteral("void tick(void)\n{\n    evtGo();\n}");
        // The entry code is a whole function whose body holds "}" inside a comment. The expected
        // entry keeps the body only, comment and all, so that brace must not end the body. The
        // exit code is a bare body and stands as stored.
        GState* a = Builder::state(task, QStringLiteral("a"), 0,
                                   QStringLiteral("void onEnter()\n{\n    n = 1; /* } */\n}"),
                                   QStringLiteral("{\n    n = 0;\n}"));
        // A transition body stands as stored, line comment included.
        b.transition(a, a, QStringLiteral("evtGo"), QStringLiteral("{\n    n++; // tick\n}"));
        // A provider whose name begins with "__" gets a wrapper without "static inline", as the
        // expected staticProviders shows. With no code, its define has the empty body "{\n\n}\n".
        Builder::function(task->interface->providers, QStringLiteral("void"),
                          QStringLiteral("__raw"), {}, {});
        // The user "sig" is expected with a "static" prototype and its stored code in userCodes.
        // "__out" gets neither the "static" nor, in staticUsers, the "static inline".
        Builder::function(task->interface->users, QStringLiteral("void"), QStringLiteral("sig"),
                          {QStringLiteral("char"), QStringLiteral("int")},
                          {QStringLiteral("c"), QStringLiteral("n")},
                          QStringLiteral("{\n    (void)c;\n}"));
        Builder::function(task->interface->users, QStringLiteral("int"), QStringLiteral("__out"),
                          {}, {});
        // The task code is 0, so every prefix is "m0_" and, for "__raw", "m0___raw".
        Members m = plain(QStringLiteral("bodies"), QStringLiteral("0"));
        m["blockCode"] = "#include <stdio.h>\\nstatic int n;";
        m["timerCode"] = "void m0_timeout()\\n{\\n    evtGo();\\n}";
        m["highPriority"] = "1";
        m["vartrace"] = "1";
        m["initOrder"] = "4";
        m["events"] = "[evtGo]";
        m["states"] = "[a]";
        m["entryFunctions"] = "[{\\n    n = 1; /* } */\\n}]";
        m["exitFunctions"] = "[{\\n    n = 0;\\n}]";
        m["initialState"] = "0";
        m["providerPrototypes"] = "[void m0___raw()]";
        m["providerDefines"] = "[void m0___raw(){\\n\\n}\\n]";
        m["staticProviders"] = "[void __raw(){\\n\\tm0___raw();\\n\\n}\\n]";
        m["userPrototypes"] = "[static void m0_sig(char c,int n) | int m0___out()]";
        m["userBodies"] = "[ | ]";
        m["userReturnTypes"] = "[void | int]";
        m["userCodes"] = "[{\\n    (void)c;\\n} | ]";
        m["staticUsers"] = "[static inline void sig(char c,int n){\\n\\tm0_sig(c,n);\\n\\n}\\n | "
                           "int __out(){\\n\\treturn m0___out();\\n\\n}\\n]";
        m["transitionStarts"] = "[a]";
        m["transitionEnds"] = "[a]";
        m["transitionEvents"] = "[evtGo]";
        m["stateFunctionList"] = "[void m0_state0_event0_code()\\n{\\n    n++; // tick\\n}]";
        QTest::newRow("decided: bodies, __ names, void sig(char c,int n)")
            << std::shared_ptr<Project>(b.take()) << QList<QStringList>{lines(m)};
    }
    {
        // Boxes with the codes 5, 9 and 2, the middle one deleted. Decided: a connection's
        // signal belongs to its start box's task, its slot to the end box's; boxes are found
        // by code. Two connections feed sigOut, one names a signal nobody has, one a slot
        // nobody has; the deleted box's connection adds nothing.
        Builder b;
        Machine* user = nullptr;
        Machine* gone = nullptr;
        Machine* provider = nullptr;
        GState* five = b.box(QStringLiteral("user"), 5, {}, &user);
        GState* nine = b.box(QStringLiteral("gone"), 9, {}, &gone);
        GState* two = b.box(QStringLiteral("provider"), 2, {}, &provider);
        // The box with code 9 is deleted, so its task yields no parts. Only two dumps are
        // expected.
        nine->deleted = true;
        Builder::function(user->interface->users, QStringLiteral("void"), QStringLiteral("sigOut"),
                          {QStringLiteral("int")}, {QStringLiteral("v")});
        Builder::function(gone->interface->users, QStringLiteral("void"), QStringLiteral("sigOut"),
                          {QStringLiteral("int")}, {QStringLiteral("v")});
        Builder::function(provider->interface->providers, QStringLiteral("void"),
                          QStringLiteral("sloIn"), {QStringLiteral("int")}, {QStringLiteral("v")});
        Builder::function(provider->interface->providers, QStringLiteral("int"),
                          QStringLiteral("sloOther"), {QStringLiteral("int")},
                          {QStringLiteral("v")}, QStringLiteral("{\n    return v;\n}"));
        b.connect(five, two, QStringLiteral("sloIn"), QStringLiteral("sigOut"));
        b.connect(five, two, QStringLiteral("sloOther"), QStringLiteral("sigOut"));
        b.connect(five, two, QStringLiteral("sloIn"), QStringLiteral("sigNobody"));
        b.connect(five, two, QStringLiteral("sloNobody"), QStringLiteral("sigOut"));
        b.connect(nine, two, QStringLiteral("sloIn"), QStringLiteral("sigOut"));
        Members u = plain(QStringLiteral("user"), QStringLiteral("5"));
        u["userPrototypes"] = "[static void m5_sigOut(int v)]";
        // All calls for sigOut go into one text, joined by ";" with no blank. The slot nobody has
        // still gets a call, while the connection on sigNobody adds no call.
        u["userBodies"] = "[m2_sloIn(v);m2_sloOther(v);m2_sloNobody(v)]";
        u["userReturnTypes"] = "[void]";
        u["userCodes"] = "[]";
        u["staticUsers"] = "[static inline void sigOut(int v){\\n\\tm5_sigOut(v);\\n\\n}\\n]";
        // A slot nobody provides has no extern. The sigNobody connection still adds a second
        // extern for sloIn, so there are three entries in all.
        u["externProviderPrototypes"] = "[extern void m2_sloIn(int v) | extern int m2_sloOther(int "
                                        "v) | extern void m2_sloIn(int v)]";
        Members p = plain(QStringLiteral("provider"), QStringLiteral("2"));
        p["providerPrototypes"] = "[void m2_sloIn(int v) | int m2_sloOther(int v)]";
        p["providerDefines"] =
            "[void m2_sloIn(int v){\\n\\n}\\n | int m2_sloOther(int v)\\n{\\n    return v;\\n}]";
        p["staticProviders"] = "[static inline void sloIn(int v){\\n\\tm2_sloIn(v);\\n\\n}\\n | "
                               "static inline int sloOther(int v){\\n\\treturn "
                               "m2_sloOther(v);\\n\\n}\\n]";
        QTest::newRow("decided: box codes 5 and 2, middle deleted, direction, call1;call2")
            << std::shared_ptr<Project>(b.take()) << QList<QStringList>{lines(u), lines(p)};
    }
    {
        // Decided: events one by one, so a name[n] run keeps every name and the event after
        // it keeps its number. A deleted state, a transition to it and a deleted initial
        // state leave nothing behind.
        Builder b;
        Machine* task = nullptr;
        // Events are listed one by one, so "x[0]" and "x[1]" both stay and evtAfter keeps index 2.
        b.box(QStringLiteral("runs"), 0,
              {QStringLiteral("x[0]"), QStringLiteral("x[1]"), QStringLiteral("evtAfter")}, &task);
        GState* dead = Builder::state(task, QStringLiteral("dead"), 0);
        GState* live = Builder::state(task, QStringLiteral("live"), 1);
        b.transition(live, dead, QStringLiteral("x[0]"));
        b.transition(live, live, QStringLiteral("evtAfter"));
        // The initial state is deleted, so initialState keeps its default of -1 from plain(). The
        // transition into dead is left out as well.
        task->initialState = dead;
        dead->deleted = true;
        Members m = plain(QStringLiteral("runs"), QStringLiteral("0"));
        m["events"] = "[x[0] | x[1] | evtAfter]";
        m["states"] = "[live]";
        m["entryFunctions"] = "[]";
        m["exitFunctions"] = "[]";
        m["transitionStarts"] = "[live]";
        m["transitionEnds"] = "[live]";
        m["transitionEvents"] = "[evtAfter]";
        // The state function takes live's state code 1 and evtAfter's event index 2.
        m["stateFunctionList"] = "[void m0_state1_event2_code(){}\\n]";
        QTest::newRow("decided: events after a name[n] run, deleted states")
            << std::shared_ptr<Project>(b.take()) << QList<QStringList>{lines(m)};
    }
}

void TestPartText::collectedParts()
{
    QFETCH(std::shared_ptr<Project>, project);
    QFETCH(QList<QStringList>, expected);

    // collectProject returns one PartText per task that is not deleted. The test deletes them at
    // the end.
    TaskCollector collector(project.get());
    const QList<PartText*> parts = collector.collectProject();
    QCOMPARE(parts.size(), expected.size());
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QCOMPARE(dump(*parts.at(i)), expected.at(i));
        // uniqueName is random, so only its form is checked: exactly 32 lowercase hexadecimal
        // digits.
        QVERIFY(QRegularExpression(QStringLiteral("\\A[0-9a-f]{32}\\z"))
                    .match(parts.at(i)->uniqueName)
                    .hasMatch());
    }
    // None of the rows should make the collector warn.
    QCOMPARE(collector.warnings(), QStringList());
    qDeleteAll(parts);
}

void TestPartText::transitionsWithoutFunctionAreNamed()
{
    // Decided: a transition on an event the task lacks has no number and is left out; of two
    // on one state and event the first wins. Both are named with task, state and event.
    Builder b;
    Machine* task = nullptr;
    b.box(QStringLiteral("named"), 0, {QStringLiteral("evtA")}, &task);
    GState* s = Builder::state(task, QStringLiteral("s"), 0);
    GState* t = Builder::state(task, QStringLiteral("t"), 1);
    // evtGone is not among the task's events. It has no number, so this transition is dropped with
    // a warning.
    b.transition(s, t, QStringLiteral("evtGone"));
    // This is the first transition on evtA from s, so it is kept. Its function is named from state
    // code 0 and event index 0.
    b.transition(s, t, QStringLiteral("evtA"), QStringLiteral("{\n    first();\n}"));
    // This is a second transition on evtA from s. It is dropped, and its body "second();" appears
    // nowhere.
    b.transition(s, s, QStringLiteral("evtA"), QStringLiteral("{\n    second();\n}"));
    std::unique_ptr<Project> project(b.take());

    TaskCollector collector(project.get());
    const QList<PartText*> parts = collector.collectProject();
    QCOMPARE(parts.size(), 1);
    QCOMPARE(parts.first()->transitionEvents, QStringList{"evtA"});
    QCOMPARE(parts.first()->transitionEnds, QList<GState*>{t});
    QCOMPARE(parts.first()->stateFunctionList,
             QStringList{"void m0_state0_event0_code()\n{\n    first();\n}"});
    // Each warning names the task, the state and the event, in the order the transitions were
    // added.
    QCOMPARE(collector.warnings(),
             (QStringList{"Task named, state s: no event \"evtGone\"; its transition is left out.",
                          "Task named, state s: a second transition on event evtA is left out."}));
    qDeleteAll(parts);
}

QTEST_GUILESS_MAIN(TestPartText)
#include "tst_parttext.moc"
