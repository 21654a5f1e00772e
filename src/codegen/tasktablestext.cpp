/*
 * Writes the kernel's link-level C texts from the tasks' text parts. text builds task.c in a fixed
 * order: a banner and include, the trace sender or an empty sysInfo, prototypes of the timeout,
 * init and transition functions, TASK_NUM, each task's per-state tables, the tables indexed by
 * task, the __cv_data records with taskST, and last the kernel template. A template that cannot be
 * read gives an empty result with the reason in *error. On success *error is cleared, so error
 * must point to a string. taskHeader and globalTypes wrap the kernel interface and the project's
 * global types in include guards.
 */
#include "codegen/tasktablestext.h"

#include "codegen/parttext.h"
#include "codegen/sourcegenerator.h"

#include "model/gstate.h"
#include "model/machine.h"
#include "model/project.h"

#include <QSet>

namespace {
const QLatin1String nl("\n");

QString banner(QLatin1String notice)
{
    // Puts the notice between two lines of stars and ends with a newline.
    return QLatin1String("/****************************\n") + notice +
           QLatin1String("\n****************************/\n");
}

QString resourceLost()
{
    return QCoreApplication::translate(
        "CodeGenArduino", "resource file lost, please re-install the corvane application!");
}

// The per-state tables of one task and its table of tables. Which (state, event) pairs have
// a function is looked up once per task, not per table entry.
QString stateTables(const PartText& parts)
{
    const QString& id = parts.taskId;
    // Pairs each transition's start state with its event's index in parts.events. An event absent
    // from that list gets -1 from indexOf, so it fills no column.
    QSet<QPair<const GState*, qsizetype>> handled;
    for (qsizetype t = 0; t < parts.transitionStarts.size(); ++t) {
        handled.insert(
            {parts.transitionStarts.at(t), parts.events.indexOf(parts.transitionEvents.value(t))});
    }
    // Column suffixes carry their separating comma, e.g. "_event1,", so a handled entry reads
    // m<id>_state<code>_event<k>,.
    QStringList events;
    for (qsizetype k = 0; k < parts.events.size(); ++k) {
        events << QLatin1String("_event") + QString::number(k) + QLatin1Char(',');
    }
    QString text;
    QString table = QLatin1String("const proto_t * m") + id + QLatin1String("_state[] = {");
    // With no states the table of tables still gets one 0 entry, so its C initializer is never
    // empty.
    if (parts.states.isEmpty()) {
        table += QLatin1String("0,");
    }
    for (const GState* state : parts.states) {
        const QString name =
            QLatin1Char('m') + id + QLatin1String("_state") + QString::number(state->code);
        text += QLatin1String("const proto_t ") + name + QLatin1String("[] = {");
        // A task without events gets the single entry 0 in each state table. Example: task 2,
        // state code 3, two events, a transition on event 1 only: const proto_t m2_state3[] =
        // {0,m2_state3_event1,};
        if (parts.events.isEmpty()) {
            text += QLatin1Char('0');
        }
        for (qsizetype k = 0; k < events.size(); ++k) {
            if (handled.contains({state, k})) {
                text += name + events.at(k);
            } else {
                text += QLatin1String("0,");
            }
        }
        text += QLatin1String("};\n");
        table += name + QLatin1Char(',');
    }
    return text + table + QLatin1String("};\n");
}

// The init functions in init order: an order past the last task counts as the last, a
// negative one gives no entry, equal orders keep the box order.
QStringList initFunctions(const QList<PartText*>& parts)
{
    const int n = int(parts.size());
    QList<int> orders;
    for (const PartText* record : parts) {
        bool ok = false;
        const int order = record->initOrder.toInt(&ok);
        // Order text that is not a number counts as 0, the first slot. Example with three tasks
        // and orders "5", "x", "-1": the orders become 2, 0 and -1, so the list is task 1's init
        // and then task 0's. Task 2 has no entry, so the list can be shorter than the task count.
        orders << (ok ? qMin(order, n - 1) : 0);
    }
    QStringList functions;
    for (int o = 0; o < n; ++o) {
        for (int i = 0; i < n; ++i) {
            if (orders.at(i) == o) {
                functions << QLatin1String("(proto_t)m") + parts.at(i)->taskId +
                                 QLatin1String("_state_init");
            }
        }
    }
    return functions;
}
} // namespace

QString TaskTablesText::text(const QList<PartText*>& parts, bool trace, QString* error)
{
    QString text = banner(QLatin1String("  Corvane task tables (made) ")) + nl;
    text += QLatin1String("#include \"task.h\"\n");
    if (trace) {
        bool ok = false;
        // With trace on, the debug.c resource is inlined whole. With trace off, sysInfo is defined
        // with an empty body instead.
        const QString sender = templateText(QStringLiteral(":/images/debug.c"), &ok);
        if (!ok) {
            *error = resourceLost();
            return QString();
        }
        text += nl + sender + nl;
    } else {
        text += QLatin1String("void sysInfo(uint8_t type,uint8_t * data, uint32_t len){}\n\n");
    }

    for (const PartText* record : parts) {
        // Timeout prototypes are written only for tasks with timer code, matching the entries that
        // taskCallback and the records name.
        if (!record->timerCode.isEmpty()) {
            text += QLatin1String("void m") + record->taskId + QLatin1String("_timeout();\n");
        }
    }
    for (const PartText* record : parts) {
        text += QLatin1String("void m") + record->taskId + QLatin1String("_state_init();\n");
    }
    for (const PartText* record : parts) {
        // One prototype per transition, named like the entries stateTables writes. Two transitions
        // with the same state and event repeat a prototype, which C allows.
        for (qsizetype t = 0; t < record->transitionStarts.size(); ++t) {
            text += QLatin1String("void m") + record->taskId + QLatin1String("_state") +
                    QString::number(record->transitionStarts.at(t)->code) +
                    QLatin1String("_event") +
                    QString::number(record->events.indexOf(record->transitionEvents.value(t))) +
                    QLatin1String("();\n");
        }
    }
    // TASK_NUM sizes every per-task array below.
    text += QLatin1String("\n#define TASK_NUM ") + QString::number(parts.size()) + nl;
    for (const PartText* record : parts) {
        text += stateTables(*record);
    }
    text += nl;

    QString body = QLatin1String("const proto_t ** taskBody[]={");
    QString stateNum = QLatin1String("uint8_t   taskStateNum[TASK_NUM]={");
    QString callback = QLatin1String("proto_t taskCallback[TASK_NUM]={");
    // taskBody, taskStateNum and taskCallback run in parallel, one entry per task in box order, so
    // index k is task k.
    for (const PartText* record : parts) {
        body += QLatin1Char('m') + record->taskId + QLatin1String("_state,");
        stateNum += QString::number(record->states.size()) + QLatin1Char(',');
        callback += record->timerCode.isEmpty()
                        ? QStringLiteral("0,")
                        : QLatin1String("(proto_t)m") + record->taskId + QLatin1String("_timeout,");
    }
    text += body + QLatin1String("};\n") + stateNum + QLatin1String("};\n") + callback +
            QLatin1String("};\n");
    const QStringList inits = initFunctions(parts);
    // When initFunctions returns fewer entries than there are tasks, C fills the rest of taskInit
    // with zeros.
    text += QLatin1String("proto_t taskInit[TASK_NUM]={");
    for (const QString& init : inits) {
        text += init + QLatin1Char(',');
    }
    text += QLatin1String("};\n\n");
    text += QLatin1String("uint8_t taskLink[TASK_NUM] = {0};\n"
                          "uint32_t taskTick[TASK_NUM] = {0};\n"
                          "uint32_t taskEvent[TASK_NUM] = {0};\n"
                          "uint8_t taskState[TASK_NUM] = {0};\n"
                          "uint8_t sysTaskNum(void){\n"
                          "\treturn(TASK_NUM);\n"
                          "}\n");

    // The kernel reads every task through taskST; sysInit runs the k-th record's init k-th,
    // so record k carries the k-th init function of the init order.
    QString table = QLatin1String("const struct __cv_data * taskST[TASK_NUM]={");
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const PartText* record = parts.at(k);
        const QString& id = record->taskId;
        // Each record holds the task's state table, its state count, its timeout or 0, and the
        // k-th init of the init order. It holds 0 when that order has fewer entries than there are
        // tasks.
        text += QLatin1String("const struct __cv_data __cv_data_") + id + QLatin1String(" = {m") +
                id + QLatin1String("_state,") + QString::number(record->states.size()) +
                QLatin1Char(',') +
                (record->timerCode.isEmpty()
                     ? QStringLiteral("0")
                     : QLatin1String("(proto_t)m") + id + QLatin1String("_timeout")) +
                QLatin1Char(',') + inits.value(k, QStringLiteral("0")) + QLatin1String("};\n");
        table += QLatin1String("&__cv_data_") + id + QLatin1Char(',');
    }
    text += table + QLatin1String("};\n");

    bool ok = false;
    // The kernel template goes last, after all the tables.
    const QString kernel = templateText(QStringLiteral(":/images/task.c"), &ok);
    if (!ok) {
        *error = QCoreApplication::translate(
            "CodeGenArduino", "Cannot read resource file, please re-install corvane application!");
        return QString();
    }
    text += nl + kernel + nl;
    // Cleared on success, so no reason from an earlier call remains.
    error->clear();
    return text;
}

QString TaskTablesText::taskHeader(QString* error)
{
    bool ok = false;
    // On failure *error gets the same reason as a missing trace sender, and the result is empty.
    const QString interface = templateText(QStringLiteral(":/images/task.h"), &ok);
    if (!ok) {
        *error = resourceLost();
        return QString();
    }
    error->clear();
    return banner(QLatin1String("  Corvane kernel interface   ")) +
           QLatin1String("\n#ifndef __TASK_H\n#define __TASK_H\n\n\n") + interface +
           QLatin1String("\n\n#endif\n");
}

QString TaskTablesText::globalTypes(const Project* project)
{
    // A null project, or one without zarnMachine, gives the guard around an empty body.
    const QString types = project && project->zarnMachine ? project->zarnMachine->block : QString();
    return QLatin1String("\n#ifndef GLOBALTYPE_H\n#define GLOBALTYPE_H\n\n") + types +
           QLatin1String("\n#endif\n");
}
