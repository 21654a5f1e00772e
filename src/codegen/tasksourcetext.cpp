/*
 * Writes one task's C source from its PartText in the Makefile, Command or Arduino dialect.
 * TaskSourceText::text lays the sections down in a fixed order so that each name is declared
 * before it is used: include lines lifted out of the task block, the task id, state and event
 * enums, event-posting and timeout helpers, prototypes, forwarding wrappers, the rest of the
 * block, then slot and signal definitions, the timer callback, transition code, entry and exit
 * functions, the per-transition action functions that call them, and last the init function. The
 * dialects differ in banner lines, helper storage class, spacing, and whether a state is set
 * before or after the exit and entry code runs.
 */
#include "codegen/tasksourcetext.h"

#include "codegen/parttext.h"

#include "model/gstate.h"

#include <QHash>
#include <QRegularExpression>

namespace {
const QLatin1String nl("\n");

// Example: id "3" and state code 2 give "m3_state2", the same form TaskCollector uses in the
// transition code names.
QString stateName(const QString& id, const GState* state)
{
    return QLatin1Char('m') + id + QLatin1String("_state") + QString::number(state->code);
}

// The entry or exit functions of the states that have such code.
QString actionFunctions(const PartText& parts, const QStringList& bodies, QLatin1String suffix)
{
    // bodies runs parallel to parts.states, one entry per state; a state without code gets no
    // function.
    QString text;
    for (qsizetype s = 0; s < parts.states.size() && s < bodies.size(); ++s) {
        if (!bodies.at(s).isEmpty()) {
            text += QLatin1String("void ") + stateName(parts.taskId, parts.states.at(s)) + suffix +
                    QLatin1String("()\n") + bodies.at(s) + nl;
        }
    }
    return text + nl;
}

bool hasCode(const QStringList& bodies, qsizetype position)
{
    // A position of -1, given to a state Names does not know, counts as no code.
    return position >= 0 && position < bodies.size() && !bodies.at(position).isEmpty();
}

// A signal's function: its own code when no connection feeds it, else the calls of the
// connected slots; a value is returned from the first of them.
QString signalFunction(const PartText& parts, qsizetype j, bool arduino, QStringList* warnings)
{
    // j indexes userPrototypes, userBodies, userReturnTypes and userCodes in parallel.
    const QString& prototype = parts.userPrototypes.at(j);
    const QString calls = parts.userBodies.value(j);
    const bool isVoid = parts.userReturnTypes.value(j) == QLatin1String("void");
    if (calls.isEmpty()) {
        const QString code = parts.userCodes.value(j);
        // The warning is raised only in the Arduino dialect and only when a list was supplied.
        if (code.isEmpty() && !isVoid && arduino && warnings) {
            *warnings << QStringLiteral("siganl have no return for none void funtion");
        }
        return code.isEmpty() ? QString(prototype + QLatin1String("{\n}\n"))
                              : QString(prototype + nl + code + nl);
    }
    // Splits the ';'-joined calls that link built back into single calls.
    const QStringList pieces = calls.split(QLatin1Char(';'));
    QString text = prototype + QLatin1String("{\n");
    if (isVoid) {
        for (const QString& call : pieces) {
            text += (arduino ? QLatin1String("\t") : QLatin1String()) + call + QLatin1String(";\n");
        }
    } else {
        // A non-void signal runs only the first connected slot: "\treturn(m2_get(x));".
        text += QLatin1String("\treturn(") + pieces.first() + QLatin1String(");\n");
    }
    return text + QLatin1String("}\n");
}

// The names each state and event gives the functions, made once per task: a large task
// has thousands of transitions over a few hundred states and at most 32 events.
struct Names
{
    Names(const PartText& parts, const QString& id)
    {
        for (qsizetype s = 0; s < parts.states.size(); ++s) {
            const GState* state = parts.states.at(s);
            states.insert(state, {s, stateName(id, state)});
        }
        for (qsizetype k = 0; k < parts.events.size(); ++k) {
            events << QLatin1String("_event") + QString::number(k);
        }
    }

    QString event(const PartText& parts, qsizetype t) const
    {
        // Same first-match lookup of the event text as in collectState, so this name matches its
        // _code function; an unknown event gives "_event-1".
        const qsizetype k = parts.events.indexOf(parts.transitionEvents.value(t));
        return k >= 0 ? events.at(k) : QStringLiteral("_event-1");
    }

    // Per state its place in `states` (entry and exit code are found by it) and its name.
    QHash<const GState*, QPair<qsizetype, QString>> states;
    QStringList events;
};

QString stateActions(const PartText& parts, const QString& id, bool arduino)
{
    const Names names(parts, id);
    QString text;
    for (qsizetype t = 0; t < parts.transitionStarts.size(); ++t) {
        const GState* start = parts.transitionStarts.at(t);
        const GState* end = parts.transitionEnds.value(t);
        // A state outside parts.states gets position -1, so no entry or exit call, but its name is
        // still built.
        const auto [from, fromName] = names.states.value(start, {-1, stateName(id, start)});
        const auto [to, toName] = start == end ? QPair<qsizetype, QString>(from, fromName)
                                               : names.states.value(end, {-1, stateName(id, end)});
        const QString event = names.event(parts, t);
        // Example: task 3, state 1, event 0 gives "void m3_state1_event0(){".
        text += QLatin1String("void ") + fromName + event + QLatin1String("(){\n");
        // The sketch's order: the new state is set before the old one's exit code runs.
        if (arduino && start != end) {
            text += QLatin1String("\ttaskSetState(__id,") + toName + QLatin1String(");\n");
        }
        // A self-transition runs only its code: no exit, no state change, no entry.
        if (start != end && hasCode(parts.exitFunctions, from)) {
            text += QLatin1Char('\t') + fromName + QLatin1String("_exit();\n");
        }
        text += QLatin1Char('\t') + fromName + event + QLatin1String("_code();\n");
        if (start != end) {
            // Outside the Arduino dialect the order is exit, code, set state, entry.
            if (!arduino) {
                text += QLatin1String("\ttaskSetState(__id,") + toName + QLatin1String(");\n");
            }
            if (hasCode(parts.entryFunctions, to)) {
                text += QLatin1Char('\t') + toName + QLatin1String("_entry();\n");
            }
        }
        text += QLatin1String("\n}\n");
    }
    return text;
}

QString stateInit(const PartText& parts, const QString& id, bool arduino)
{
    QString text = QLatin1String("void m") + id + QLatin1String("_state_init(){\n");
    qsizetype position = -1;
    for (qsizetype s = 0; s < parts.states.size(); ++s) {
        // Finds the position of the initial state, by which its entry code is looked up.
        if (parts.states.at(s)->code == parts.initialState) {
            position = s;
            break;
        }
    }
    // When initialState is -1 or matches no state the function stays empty.
    if (parts.initialState >= 0 && position >= 0) {
        const QString initial = stateName(id, parts.states.at(position));
        const QString entry = hasCode(parts.entryFunctions, position)
                                  ? QLatin1Char('\t') + initial + QLatin1String("_entry();\n")
                                  : QString();
        // The sketch runs the entry code before the state is set.
        text += (arduino ? entry : QString()) + QLatin1String("\ttaskSetState(__id,") + initial +
                QLatin1String(");\n") + (arduino ? QString() : entry);
    }
    return text + QLatin1String("\n}\n");
}

QString joined(const QStringList& list, QLatin1String after)
{
    // Each entry is followed by after, then one more line break; an empty list gives "\n".
    QString text;
    for (const QString& entry : list) {
        text += entry + after;
    }
    return text + nl;
}
} // namespace

QString TaskSourceText::text(const PartText& parts, Dialect dialect)
{
    // The plain call includes no globaltype.h, gives __trace an empty definition, and collects no
    // warnings.
    return text(parts, dialect, Context{false, false, nullptr});
}

QString TaskSourceText::text(const PartText& parts, Dialect dialect, const Context& context)
{
    const bool command = dialect == Dialect::Command;
    const bool arduino = dialect == Dialect::Arduino;
    // The sketch's helpers are plain static functions (C++ takes them as they are).
    const QLatin1String helper(arduino ? "static void " : "static inline void ");
    const QString& id = parts.taskId;

    static const QRegularExpression include(QStringLiteral("^\\s*#include\\s+[<\"](\\S+)[\">]"));
    QStringList includes;
    QString block;
    for (const QString& line : parts.blockCode.split(QLatin1Char('\n'))) {
        if (include.match(line).hasMatch()) {
            includes << line;
        } else {
            block += line + nl;
        }
    }

    QString text;
    if (arduino) {
        text += QLatin1String("/****************************\n"
                              "  Corvane sketch task (made) \n"
                              "****************************/\n\n");
    }
    // Command and Arduino head the file with the task name; Makefile calls it a title.
    text += (command || arduino ? QLatin1String("/*task name: ") : QLatin1String("/*title: ")) +
            parts.taskName + QLatin1String("*/\n") + parts.includeText + nl;
    if (arduino) {
        // globaltype.h is included only when the context asks for it.
        if (context.globalTypes) {
            text += QLatin1String("#include \"globaltype.h\"\n");
        }
        // sysTrace is only linked in when the project traces.
        text += parts.vartrace && context.projectTrace
                    ? QLatin1String("#define __trace(fmt,x) sysTrace(__cv_id,#x,fmt,x)\n")
                    : QLatin1String("#define __trace(fmt,x)  \n");
        text += QLatin1String("/* block 1 */\n") + joined(includes, nl);
    } else if (command) {
        // Unlike joined, this leaves no blank line after the last include.
        text += QLatin1String("/* block 1 */\n") + includes.join(nl) + nl;
    } else {
        text += QLatin1String("/* block 1*/\n") + joined(includes, nl);
    }
    // The kernel header's macros name the task by __cv_id.
    text +=
        QLatin1String("static uint32_t __id =") + id + QLatin1String(";\n#define __cv_id __id\n\n");

    text += QLatin1String("/* state define */\n");
    if (!parts.states.isEmpty()) {
        text += QLatin1String("enum m") + id + QLatin1String("_state{\n");
        for (const GState* state : parts.states) {
            text += QLatin1Char('\t') + stateName(id, state) + QLatin1String(",\n");
        }
        text += QLatin1String("};\n\n");
    }

    // The kernel takes event numbers and sets the bit itself.
    text += QLatin1String("/* event define */\n");
    if (!parts.events.isEmpty()) {
        text += QLatin1String("enum m") + id + QLatin1String("_event{\n");
        // Values are the positions written in hex: k = 10 gives "m3_event10=0xa".
        for (qsizetype k = 0; k < parts.events.size(); ++k) {
            text += QLatin1String("\tm") + id + QLatin1String("_event") + QString::number(k) +
                    QLatin1String("=0x") + QString::number(k, 16) + QLatin1String(",\n");
        }
        text += QLatin1String("};\n\n");
    }

    text += QLatin1String("/* event function define */\n");
    // A high-priority box posts its events with taskPriorEvent instead of taskPostEvent.
    const QLatin1String post(parts.highPriority ? "\ttaskPriorEvent(__id,m"
                                                : "\ttaskPostEvent(__id,m");
    // Each event gets a helper named by the event's own text: event "start" at position 0 in task
    // 3 gives "static inline void start(){\n\ttaskPostEvent(__id,m3_event0);\n}".
    for (qsizetype k = 0; k < parts.events.size(); ++k) {
        text += helper + parts.events.at(k) + QLatin1String("(){\n") + post + id +
                QLatin1String("_event") + QString::number(k) + QLatin1String(");\n}\n");
    }
    if (!parts.events.isEmpty()) {
        text += nl;
    }

    // __timeout(time) arms the task's tick through taskSetTick.
    text += QLatin1String("/* timerout api define */\n") + helper +
            QLatin1String("__timeout(uint32_t time){\n"
                          "\ttaskSetTick(__id,time);\n"
                          "}\n");
    // Prototypes come before the wrappers and block that call them.
    text += QLatin1String("/* extern provider prototype define */\n") +
            joined(parts.externProviderPrototypes, QLatin1String(";\n"));
    text += QLatin1String("/* internal provider prototype */\n") +
            joined(parts.providerPrototypes, QLatin1String(";\n"));
    text += QLatin1String("/* internal user protypte */\n") +
            joined(parts.userPrototypes, QLatin1String(";\n"));
    text += QLatin1String("/* static provider */\n") + joined(parts.staticProviders, nl);
    text += QLatin1String("/* static user */\n") + joined(parts.staticUsers, nl);
    text += QLatin1String("/* block */\n") + block + nl;
    text += QLatin1String("/* provider define */\n") + joined(parts.providerDefines, nl);

    text += QLatin1String("/* user function define */\n");
    for (qsizetype j = 0; j < parts.userPrototypes.size(); ++j) {
        text += signalFunction(parts, j, arduino, context.warnings);
    }
    // Command always adds this blank line, the other dialects only when there are signals.
    if (command || !parts.userPrototypes.isEmpty()) {
        text += nl;
    }

    // parts.timerCode is empty when the task has no timer code, leaving only the heading and blank
    // lines.
    text += QLatin1String("/* time out call back */\n") + parts.timerCode + nl + nl;
    text += QLatin1String("/* stateFunctionList */\n") + joined(parts.stateFunctionList, nl);
    text += QLatin1String("/* entry function */\n") +
            actionFunctions(parts, parts.entryFunctions, QLatin1String("_entry"));
    text += QLatin1String("/* exit function */\n") +
            actionFunctions(parts, parts.exitFunctions, QLatin1String("_exit"));

    // Last, as these call the _code, _exit and _entry functions defined above.
    text += QLatin1String("/* state action function */\n") + stateActions(parts, id, arduino);
    // Same spacing rule as after the signal functions: Command always, others only when there are
    // transitions.
    if (command || !parts.transitionStarts.isEmpty()) {
        text += nl;
    }
    // Named m<id>_state_init, it sets the initial state and runs its entry code.
    text += QLatin1String("/* state init function */\n") + stateInit(parts, id, arduino);
    return text;
}
