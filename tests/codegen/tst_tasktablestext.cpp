// task.c of the generators beside the kernel: the state handler tables, the init order and
// the task records the kernel reads through taskST, from text parts made by hand.
#include "codegen/tasktablestext.h"
#include "othergentest.h"

#include <QtTest>

#include <memory>

using namespace othergentest;

namespace {
// Owns the test's PartText objects through raw pointers, deleted in the destructor, and owns the
// states they point to.
struct Tasks
{
    // With no order given, the default null QString makes the init order equal the id. An empty
    // but non-null string would be kept as it is.
    PartText* add(const QString& id, const QString& initOrder = QString())
    {
        parts << new PartText;
        parts.last()->taskId = id;
        parts.last()->initOrder = initOrder.isNull() ? id : initOrder;
        return parts.last();
    }
    GState* state(PartText* task, int code)
    {
        states.emplace_back(std::make_unique<GState>());
        states.back()->code = code;
        task->states << states.back().get();
        return states.back().get();
    }
    // Adds a self transition only: start and end are both from.
    void transition(PartText* task, GState* from, const QString& event)
    {
        task->transitionStarts << from;
        task->transitionEnds << from;
        task->transitionEvents << event;
    }
    ~Tasks() { qDeleteAll(parts); }

    QList<PartText*> parts;
    std::vector<std::unique_ptr<GState>> states;
};

// A reported error is returned behind an "<error>" prefix, so the ordered piece lookups fail and
// show it.
QString tables(const QList<PartText*>& parts, bool trace = false)
{
    QString error;
    const QString text = TaskTablesText::text(parts, trace, &error);
    return error.isEmpty() ? text : QLatin1String("<error>") + error;
}
} // namespace

class TestTaskTablesText : public QObject
{
    Q_OBJECT

private slots:
    void stateTables();
    void initOrder_data();
    void initOrder();
    void traceSenderOrEmptySysInfo();
    void headers();
};

void TestTaskTablesText::stateTables()
{
    Tasks tasks;
    PartText* none = tasks.add(QStringLiteral("0"));
    PartText* three = tasks.add(QStringLiteral("1"));
    PartText* silent = tasks.add(QStringLiteral("2"));
    // Task 1 numbers its events 0 to 2. State 1 handles evtA and evtC and state 0 handles evtB,
    // which gives the tables {0,event1,0} and {event0,0,event2}.
    three->events = QStringList{"evtA", "evtB", "evtC"};
    GState* s0 = tasks.state(three, 0);
    GState* s1 = tasks.state(three, 1);
    tasks.transition(three, s1, QStringLiteral("evtA"));
    tasks.transition(three, s1, QStringLiteral("evtC"));
    tasks.transition(three, s0, QStringLiteral("evtB"));
    three->timerCode = QStringLiteral("void m1_timeout()\n{\n}");
    // Task 2 has one state with code 4 and no events. Its table is named after the code and holds
    // a single 0.
    tasks.state(silent, 4);

    const QString text = tables(tasks.parts);
    const QStringList expected{
        "/****************************\n",
        "#include \"task.h\"\nvoid sysInfo(uint8_t type,uint8_t * data, uint32_t len){}\n\n",
        "void m1_timeout();\nvoid m0_state_init();\nvoid m1_state_init();\nvoid m2_state_init();\n"
        "void m1_state1_event0();\nvoid m1_state1_event2();\nvoid m1_state0_event1();\n\n"
        "#define TASK_NUM 3\n",
        // No states: a table of one 0; no events: state tables of one 0.
        "const proto_t * m0_state[] = {0,};\n",
        "const proto_t m1_state0[] = {0,m1_state0_event1,0,};\n"
        "const proto_t m1_state1[] = {m1_state1_event0,0,m1_state1_event2,};\n"
        "const proto_t * m1_state[] = {m1_state0,m1_state1,};\n",
        "const proto_t m2_state4[] = {0};\nconst proto_t * m2_state[] = {m2_state4,};\n\n",
        "const proto_t ** taskBody[]={m0_state,m1_state,m2_state,};\n"
        "uint8_t   taskStateNum[TASK_NUM]={0,2,1,};\n"
        "proto_t taskCallback[TASK_NUM]={0,(proto_t)m1_timeout,0,};\n"
        "proto_t taskInit[TASK_NUM]={(proto_t)m0_state_init,(proto_t)m1_state_init,(proto_t)m2_"
        "state_init,};\n\n"
        "uint8_t taskLink[TASK_NUM] = {0};\n",
        "uint8_t sysTaskNum(void){\n\treturn(TASK_NUM);\n}\n"
        "const struct __cv_data __cv_data_0 = {m0_state,0,0,(proto_t)m0_state_init};\n"
        "const struct __cv_data __cv_data_1 = {m1_state,2,(proto_t)m1_timeout,(proto_t)m1_state_"
        "init};\n"
        "const struct __cv_data __cv_data_2 = {m2_state,1,0,(proto_t)m2_state_init};\n"
        "const struct __cv_data * taskST[TASK_NUM]={&__cv_data_0,&__cv_data_1,&__cv_data_2,};\n",
        "uint8_t sysRun(void)\n",
    };
    // Each piece must be found after the end of the previous one, which checks the section order
    // as well as the content.
    qsizetype at = 0;
    for (const QString& piece : expected) {
        const qsizetype found = text.indexOf(piece, at);
        QVERIFY2(found >= 0,
                 qPrintable(
                     QStringLiteral("missing in order:\n%1\n---\n%2").arg(piece, text.left(2000))));
        at = found + piece.size();
    }
}

void TestTaskTablesText::initOrder_data()
{
    QTest::addColumn<QStringList>("orders");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("records");

    // The order past the last task counts as the last; equal orders keep the box order.
    // Decided: record k carries the k-th init, so sysInit runs them in this order.
    QTest::newRow("2, 7, 0")
        << QStringList{"2", "7", "0"}
        << "(proto_t)m2_state_init,(proto_t)m0_state_init,(proto_t)m1_state_init,"
        << QStringList{"m2", "m0", "m1"};
    QTest::newRow("1, 1, 1")
        << QStringList{"1", "1", "1"}
        << "(proto_t)m0_state_init,(proto_t)m1_state_init,(proto_t)m2_state_init,"
        << QStringList{"m0", "m1", "m2"};
    // A negative order has no init; a text that is no number reads as 0; missing orders
    // leave the last records without init.
    QTest::newRow("-1, x, 2") << QStringList{"-1", "x", "2"}
                              << "(proto_t)m1_state_init,(proto_t)m2_state_init,"
                              << QStringList{"m1", "m2", "0"};
}

void TestTaskTablesText::initOrder()
{
    QFETCH(QStringList, orders);
    QFETCH(QString, table);
    QFETCH(QStringList, records);

    Tasks tasks;
    // Task i gets id i, so its names carry the prefix m<i>, and it takes the row's order string.
    for (int i = 0; i < orders.size(); ++i) {
        tasks.add(QString::number(i), orders.at(i));
    }
    const QString text = tables(tasks.parts);
    QVERIFY2(text.contains(QLatin1String("proto_t taskInit[TASK_NUM]={") + table +
                           QLatin1String("};\n")),
             qPrintable(text.left(1500)));
    for (int k = 0; k < records.size(); ++k) {
        // A record entry "0" stands for a record without init.
        const QString init =
            records.at(k) == QLatin1String("0")
                ? QStringLiteral("0")
                : QLatin1String("(proto_t)") + records.at(k) + QLatin1String("_state_init");
        // These tasks have no states and no timer, so each record's state count and callback are
        // 0.
        const QString record =
            QStringLiteral("const struct __cv_data __cv_data_%1 = {m%1_state,0,0,%2};\n")
                .arg(k)
                .arg(init);
        QVERIFY2(text.contains(record), qPrintable(record));
    }
}

void TestTaskTablesText::traceSenderOrEmptySysInfo()
{
    Tasks tasks;
    tasks.add(QStringLiteral("0"));
    // With trace on, the trace sender follows the include and the empty sysInfo stub is absent;
    // with trace off, the stub comes right before the first prototype.
    const QString traced = tables(tasks.parts, true);
    QVERIFY(traced.contains(QLatin1String("#include \"task.h\"\n\n/* Trace sender")));
    QVERIFY(!traced.contains(QLatin1String("len){}")));
    QVERIFY(tables(tasks.parts, false)
                .contains(QLatin1String("#include \"task.h\"\nvoid sysInfo(uint8_t type,uint8_t * "
                                        "data, uint32_t len){}\n\nvoid m0_state_init();\n")));
}

void TestTaskTablesText::headers()
{
    // The error text is preset so the test proves that taskHeader clears it on success.
    QString error = QStringLiteral("stale");
    const QString header = TaskTablesText::taskHeader(&error);
    QVERIFY(error.isEmpty());
    QVERIFY(header.startsWith(QLatin1String("/****************************\n")));
    QVERIFY(header.contains(QLatin1String("****************************/\n\n#ifndef "
                                          "__TASK_H\n#define __TASK_H\n\n\n#include <stdint.h>")));
    QVERIFY(header.endsWith(QLatin1String("\n\n\n#endif\n")));
    // Each of the header's first three lines must be 29 characters long.
    for (const QString& line : header.split(QLatin1Char('\n')).mid(0, 3)) {
        QCOMPARE(line.size(), 29);
    }

    std::unique_ptr<Project> project(loadOther(QStringLiteral("road.zarn")));
    QVERIFY(project);
    // The machine's block becomes the body of globalTypes between the GLOBALTYPE_H guard lines.
    project->zarnMachine->block = QStringLiteral("typedef int count_t;");
    QCOMPARE(TaskTablesText::globalTypes(project.get()),
             QStringLiteral(
                 "\n#ifndef GLOBALTYPE_H\n#define GLOBALTYPE_H\n\ntypedef int count_t;\n#endif\n"));
}

QTEST_GUILESS_MAIN(TestTaskTablesText)
#include "tst_tasktablestext.moc"
