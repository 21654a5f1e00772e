/*
 * Builds the per-task text parts from the model and links them across the connection machine.
 * collectProject makes one PartText per live task box, numbered by the box code, and fills it
 * through collectTask, which calls collectState for each undeleted state. Only after all parts are
 * filled does link add the extern slot prototypes and the signal-to-slot calls, because those read
 * the parts of other tasks. Parallel lists in a PartText stay aligned by index: states with their
 * entry and exit bodies, slots with their prototypes, signals with their bodies, and transitions
 * with their events, starts and ends.
 */
#include "codegen/taskcollector.h"

#include "codegen/functionbody.h"
#include "codegen/parttext.h"
#include "codegen/sourcegenerator.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <QHash>
#include <QSet>
#include <QUuid>

namespace {
// A function of this return type forwards with a plain call; any other type returns the forwarded
// call's value.
const QLatin1String voidType("void");

// Names beginning with two underscores get no "static inline" in wrappers and, outside the Arduino
// dialect, no "static" on signal prototypes.
bool isSpecial(const QString& name)
{
    return name.startsWith(QLatin1String("__"));
}

// Pairs types with names up to the shorter list, comma-separated without spaces: types {int,
// char*} and names {a, b} give "int a,char* b"; extra types or names are dropped.
QString params(const Interface* function)
{
    QString text;
    const qsizetype n = qMin(function->parameterTypes.size(), function->parameterNames.size());
    for (qsizetype j = 0; j < n; ++j) {
        if (j > 0) {
            text += QLatin1Char(',');
        }
        text += function->parameterTypes.at(j) + QLatin1Char(' ') + function->parameterNames.at(j);
    }
    return text;
}

// Only the names, so a forwarding call passes the parameters on in order: {a, b} gives "a,b".
QString args(const Interface* function)
{
    return function->parameterNames.join(QLatin1Char(','));
}

// What stands after a generated head: the stored body; an older file's whole function
// gives its body, and a text that is neither stays for the compiler to name.
QString bodyOf(const QString& code)
{
    // A text whose first non-space character is '{' is taken as a body and returned untouched.
    for (const QChar c : code) {
        if (!c.isSpace()) {
            if (c == QLatin1Char('{')) {
                return code;
            }
            break;
        }
    }
    // An empty text stays empty, which the writers test to leave a function out.
    if (code.trimmed().isEmpty()) {
        return code;
    }
    // Anything else goes to functionBody; when it finds no body the text is kept whole.
    return functionBody(code).value_or(code);
}

// The forwarding function under the interface's own name.
QString wrapper(const Interface* function, const QString& id, bool plainStatic)
{
    // Example for slot "get" returning int with "int a" in task 3, not plainStatic: "static inline
    // int get(int a){\n\treturn m3_get(a);\n\n}\n".
    const QString& name = function->funName;
    QString text = plainStatic       ? QStringLiteral("static ")
                   : isSpecial(name) ? QString()
                                     : QStringLiteral("static inline ");
    text += function->funType + QLatin1Char(' ') + name + QLatin1Char('(') + params(function) +
            QLatin1String("){\n");
    const QString call =
        QLatin1Char('m') + id + QLatin1Char('_') + name + QLatin1Char('(') + args(function);
    if (function->funType != voidType) {
        text += QLatin1String("\treturn ") + call + QLatin1String(");\n");
    } else {
        text += QLatin1Char('\t') + call + QLatin1String(");\n");
    }
    return text + QLatin1String("\n}\n");
}

// A connection or transition counts only when neither it nor its end box is deleted.
bool isLive(const GTransition* transition)
{
    return transition && !transition->deleted && transition->endState() &&
           !transition->endState()->deleted;
}

QString eventOf(const GTransition* transition)
{
    return transition->info ? transition->info->inputText() : QString();
}
} // namespace

TaskCollector::TaskCollector(Project* project, TaskSourceText::Dialect dialect)
    : m_project(project), m_dialect(dialect)
{
}

QList<PartText*> TaskCollector::collectProject()
{
    // Warnings hold only this call's findings.
    m_warnings.clear();
    QList<PartText*> list;
    if (!m_project) {
        return list;
    }
    // Each live box gets a fresh PartText whose taskId is the box code; the caller owns the list.
    for (const auto& [node, task] : SourceGenerator(m_project).liveTasks()) {
        auto* parts = new PartText;
        parts->taskId = QString::number(node->code);
        collectTask(task, parts);
        list << parts;
    }
    // Linking reads every task's provider prototypes, so it runs once all parts are filled.
    link(list);
    return list;
}

void TaskCollector::link(const QList<PartText*>& parts)
{
    // Boxes are found by their codes, never by their places in the lists.
    QHash<int, QPair<Machine*, PartText*>> byCode;
    // Computed again in the same order as in collectProject, so tasks.at(i) and parts.at(i) belong
    // to the same box.
    const QList<QPair<GState*, Machine*>> tasks = SourceGenerator(m_project).liveTasks();
    for (qsizetype i = 0; i < tasks.size() && i < parts.size(); ++i) {
        // When two boxes share a code, the first keeps it.
        if (!byCode.contains(tasks.at(i).first->code)) {
            byCode.insert(tasks.at(i).first->code, {tasks.at(i).second, parts.at(i)});
        }
    }
    for (qsizetype i = 0; i < tasks.size() && i < parts.size(); ++i) {
        GState* node = tasks.at(i).first;
        Machine* user = tasks.at(i).second;
        PartText* userParts = parts.at(i);
        // Each outgoing connection runs from the signal's task (this box) to the slot's task (the
        // end box); its input text names the slot, its output text the signal.
        for (const GTransition* connection : node->outgoing) {
            if (!isLive(connection) || !connection->info ||
                !byCode.contains(connection->endState()->code)) {
                continue;
            }
            const QString slotName = connection->info->inputText();
            const QString signalName = connection->info->outputText();
            const auto [provider, providerParts] = byCode.value(connection->endState()->code);
            const QList<Interface*> slotList =
                provider->interface ? provider->interface->providers : QList<Interface*>();
            // j counts only non-null slots, as collectTask skips null slots when it builds
            // providerPrototypes, so j indexes the matching prototype.
            qsizetype j = 0;
            for (const Interface* slot : slotList) {
                if (!slot) {
                    continue;
                }
                if (slot->funName == slotName) {
                    userParts->externProviderPrototypes
                        << QLatin1String("extern ") + providerParts->providerPrototypes.at(j);
                    break;
                }
                ++j;
            }
            const QList<Interface*> signalList =
                user->interface ? user->interface->users : QList<Interface*>();
            // k likewise counts only non-null signals, the same entries collectTask gave
            // userBodies.
            qsizetype k = 0;
            for (const Interface* signal : signalList) {
                if (!signal) {
                    continue;
                }
                if (signal->funName == signalName) {
                    // The slot is called with the signal's parameter names: signal send(x)
                    // connected to slot recv of task 2 gives "m2_recv(x)".
                    const QString call = QLatin1Char('m') + providerParts->taskId +
                                         QLatin1Char('_') + slotName + QLatin1Char('(') +
                                         args(signal) + QLatin1Char(')');
                    QString& body = userParts->userBodies[k];
                    // Further connections of the same signal are appended after ';', e.g.
                    // "m2_recv(x);m5_recv(x)", which signalFunction splits again.
                    body = body.isEmpty() ? call : body + QLatin1Char(';') + call;
                    break;
                }
                ++k;
            }
        }
    }
}

void TaskCollector::collectTask(Machine* task, PartText* parts)
{
    // collectState names the task in its warnings through m_task.
    m_task = task;
    const QString& id = parts->taskId;
    // A fresh random id on every call.
    parts->uniqueName = QUuid::createUuid().toString(QUuid::Id128);
    parts->blockCode = task->block;
    if (GState* node = SourceGenerator(m_project).nodeOf(task)) {
        parts->taskName = node->name;
        parts->highPriority = node->high;
        parts->vartrace = node->vartrace;
    }
    // Without its own init order a task is ordered by its id.
    parts->initOrder = task->initOrder.isEmpty() ? id : task->initOrder;

    const QString timer = task->interface ? task->interface->timer.code : QString();
    if (!timer.isEmpty()) {
        // Example in task 3: "void m3_timeout()\n" followed by the timer body.
        parts->timerCode =
            QLatin1String("void m") + id + QLatin1String("_timeout()\n") + bodyOf(timer);
    }

    parts->events = task->inputNames;
    const GState* initial = task->initialState;
    // -1 marks no usable initial state (none, deleted, or not among this task's states); stateInit
    // then sets no state.
    parts->initialState =
        initial && !initial->deleted && task->states.contains(initial) ? initial->code : -1;

    // Each kept state adds one entry and one exit body in collectState before it is appended,
    // keeping those lists aligned with states.
    for (GState* state : task->states) {
        if (state && !state->deleted) {
            collectState(state, parts);
            parts->states << state;
        }
    }

    if (!task->interface) {
        return;
    }
    const bool plainStatic = m_dialect == TaskSourceText::Dialect::Arduino;
    for (const Interface* slot : task->interface->providers) {
        if (!slot) {
            continue;
        }
        // Example: slot get returning int with "int a" in task 3 gives "int m3_get(int a)"; link
        // prefixes it with "extern " in the tasks that call it.
        const QString prototype = slot->funType + QLatin1String(" m") + id + QLatin1Char('_') +
                                  slot->funName + QLatin1Char('(') + params(slot) +
                                  QLatin1Char(')');
        parts->providerPrototypes << prototype;
        // A slot without code still gets a defined function, an empty body, so the extern
        // prototypes have something to link against.
        parts->providerDefines << (slot->code.isEmpty()
                                       ? QString(prototype + QLatin1String("{\n\n}\n"))
                                       : QString(prototype + QLatin1Char('\n') +
                                                 bodyOf(slot->code)));
        parts->staticProviders << wrapper(slot, id, plainStatic);
    }
    for (const Interface* signal : task->interface->users) {
        if (!signal) {
            continue;
        }
        parts->userPrototypes << (isSpecial(signal->funName) && !plainStatic
                                      ? QString()
                                      : QStringLiteral("static ")) +
                                     signal->funType + QLatin1String(" m") + id + QLatin1Char('_') +
                                     signal->funName + QLatin1Char('(') + params(signal) +
                                     QLatin1Char(')');
        parts->userReturnTypes << signal->funType;
        // An empty placeholder per signal for link to fill with the connected slot calls.
        parts->userBodies << QString();
        parts->userCodes << bodyOf(signal->code);
        parts->staticUsers << wrapper(signal, id, plainStatic);
    }
}

void TaskCollector::collectState(GState* state, PartText* parts)
{
    const QString& id = parts->taskId;
    // Prefers the model task's name; parts->taskName is the box name.
    const QString taskName = m_task ? m_task->name : parts->taskName;
    parts->entryFunctions << bodyOf(state->entry_actions);
    parts->exitFunctions << bodyOf(state->exit_actions);
    // Event positions that already have a function in this state.
    QSet<int> taken;
    for (const GTransition* transition : state->outgoing) {
        if (!isLive(transition)) {
            continue;
        }
        const QString event = eventOf(transition);
        // k is the first position of the event text in the task's inputNames, the same lookup
        // Names::event makes, so the _code function and its caller agree on the number.
        const int k = int(parts->events.indexOf(event));
        if (k < 0) {
            m_warnings << tr("Task %1, state %2: no event \"%3\"; its transition is left out.")
                              .arg(taskName, state->name, event);
            continue;
        }
        // The first transition on an event keeps it; later ones on the same event only warn.
        if (taken.contains(k)) {
            m_warnings << tr("Task %1, state %2: a second transition on event %3 is left out.")
                              .arg(taskName, state->name, event);
            continue;
        }
        taken.insert(k);
        // Example: task 3, state code 1, event at position 0 gives "m3_state1_event0_code()".
        const QString name = QLatin1Char('m') + id + QLatin1String("_state") +
                             QString::number(state->code) + QLatin1String("_event") +
                             QString::number(k) + QLatin1String("_code()");
        // transitionEvents, stateFunctionList, transitionStarts and transitionEnds grow together,
        // one entry per kept transition.
        parts->transitionEvents << event;
        const QString head = QLatin1String("void ") + name;
        // An empty description still gives an empty function, since stateActions calls one for
        // every kept transition.
        parts->stateFunctionList << (transition->description.isEmpty()
                                         ? QString(head + QLatin1String("{}\n"))
                                         : QString(head + QLatin1Char('\n') +
                                                   bodyOf(transition->description)));
        parts->transitionStarts << state;
        parts->transitionEnds << transition->endState();
    }
}
