/*
 * Builds the C text of a project's generated sources: one source per task, the shared task header,
 * the global type header and the file that lists all tasks for the kernel. taskSource writes a
 * task's text into a reserved Utf8Text in a fixed order: defines, declarations, the user block,
 * slot bodies, event senders, state entry and exit functions, per-transition handlers and
 * transition functions, per-state handler arrays, routed signals, the timer service, init and the
 * __cv_data structure. A task's node is the zarn machine's state at the task's index, and that
 * node's code is the task's id. The code view leaves out the parts only a build needs. machineKey
 * hashes the same model data in a fixed order, with sourceFormRevision first, into a hex key.
 */
#include "codegen/sourcegenerator.h"

#include "codegen/bannertitles.h"
#include "codegen/codegenlog.h"
#include "codegen/hash64.h"
#include "codegen/utf8text.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"
#include "model/transitioninfobin.h"

#include <QFile>
#include <QVarLengthArray>

#include <typeinfo>

namespace {
const QLatin1String nl("\n");

// The stars of the banners over the generated parts, made once.
QLatin1String stars(qsizetype count)
{
    // Built on first use and kept for the program's life, so every view returned stays valid;
    // count must be at most longWidth.
    static const QByteArray all(BannerTitles::longWidth, '*');
    return QLatin1String(all.constData(), count);
}

template <typename Title> void banner(Utf8Text& out, QLatin1String line, const Title& title)
{
    out += QLatin1Char('/');
    out += line;
    out += nl;
    out += title;
    out += nl;
    out += line;
    out += QLatin1String("/\n");
}

template <typename Title> void longBanner(Utf8Text& out, const Title& title)
{
    banner(out, stars(BannerTitles::longWidth), title);
}

template <typename Title> void shortBanner(Utf8Text& out, const Title& title)
{
    banner(out, stars(BannerTitles::shortWidth), title);
}

// An empty body is not valid C after a function head: it gets an empty block.
void body(Utf8Text& out, const QString& code)
{
    if (code.isEmpty()) {
        out += QLatin1String("{\n    \n}\n");
    } else {
        // A non-empty code is written as the whole body as stored, so it has to carry its own
        // braces.
        out += code;
        out += nl;
    }
}

// Pairs types and names only up to the shorter list, joined by "," without blanks, e.g. types int
// and "char *" with names a and b give "int a,char * b".
QString params(const Interface* function)
{
    QStringList list;
    const qsizetype n = qMin(function->parameterTypes.size(), function->parameterNames.size());
    for (qsizetype j = 0; j < n; ++j) {
        list << function->parameterTypes.at(j) + QLatin1Char(' ') + function->parameterNames.at(j);
    }
    return list.join(QLatin1Char(','));
}

// Only the names in order, for forwarding a signal's arguments to a slot call; no parameters give
// an empty string.
QString args(const Interface* function)
{
    return function->parameterNames.join(QLatin1Char(','));
}

// Only a plain void returns nothing; "void *" returns a value like any other type.
bool returnsVoid(const Interface* function)
{
    return function->funType.trimmed() == QLatin1String("void");
}

QString eventOf(const GTransition* transition)
{
    // An empty event when the transition has no info.
    return transition->info ? transition->info->inputText() : QString();
}

// The same, read where it lies when the condition is a plain text value (its inputText is
// that value). One event's text is shared by many transitions, and a copy counts a
// reference on it: with several tasks built at once, every thread would write the same
// few counters. Another kind of condition is copied into spare.
QStringView eventView(const GTransition* transition, QString& spare)
{
    const TransitionInfo* info = transition->info;
    // typeid matches the exact dynamic type only, so a subclass of TransitionInfoBin or IOInfoBin
    // takes the copying path through eventOf.
    if (info && typeid(*info) == typeid(TransitionInfoBin) && info->input &&
        typeid(*info->input) == typeid(IOInfoBin)) {
        // The view points into the model's own string and holds only while the model leaves that
        // string alone.
        return static_cast<const IOInfoBin*>(info->input)->value;
    }
    // spare owns the copy and the returned view points into it, so spare must outlive the view and
    // must not be reassigned or moved while the view is in use.
    spare = eventOf(transition);
    return spare;
}

QString signalOf(const GTransition* connection)
{
    // A connection's output text names the signal it carries; empty without info.
    return connection->info ? connection->info->outputText() : QString();
}

// A live transition to a live state; anything else has no place in the source.
bool isLive(const GTransition* transition)
{
    return transition && !transition->deleted && transition->endState() &&
           !transition->endState()->deleted;
}

QList<GState*> liveStates(const Machine* task)
{
    // Keeps the task's order, which fixes the STATE_ values, the order of the handler arrays and
    // the order of the key.
    QList<GState*> states;
    for (GState* state : task->states) {
        if (state && !state->deleted) {
            states << state;
        }
    }
    return states;
}

QList<Interface*> functions(const QList<Interface*>& list)
{
    // Only null entries are dropped and the order is kept, so declarations, definitions,
    // prototypes and the key all follow the interface's order.
    QList<Interface*> out;
    for (Interface* function : list) {
        if (function) {
            out << function;
        }
    }
    return out;
}

} // namespace

// Reads the file as UTF-8, drops every carriage return and makes a non-empty text end in a line
// break; if the file cannot be opened, the result is an empty text and *ok is false. ok may be
// null.
QString templateText(const QString& path, bool* ok)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (ok) {
            *ok = false;
        }
        return QString();
    }
    if (ok) {
        *ok = true;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.remove(QLatin1Char('\r'));
    // An empty file stays empty rather than becoming a lone line break.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
        text += nl;
    }
    return text;
}

// Puts the task.h template and the given text inside a banner and an include guard.
QString taskHeaderText(const QString& text)
{
    QString out = QLatin1Char('/') + QString(72, QLatin1Char('*')) + nl +
                  QLatin1String(" * Corvane kernel interface and task slots (generated)\n") +
                  QString(72, QLatin1Char('*')) + QLatin1String("/\n");
    out += QLatin1String("\n#ifndef __TASK_H\n#define __TASK_H\n\n");
    bool ok = false;
    const QString interface = templateText(QStringLiteral(":/images/task.h"), &ok);
    if (!ok) {
        return out;
    }
    out += interface;
    // The template already ends in a line break, so this leaves one blank line before the given
    // text.
    out += nl;
    out += text;
    out += QLatin1String("\n#endif\n");
    return out;
}

SourceGenerator::SourceGenerator(const Project* project) : m_project(project) {}

// The node is the zarn machine's state at the task's index in the project's machine list; null
// without a project or a zarn machine, or when the task is not in the list.
GState* SourceGenerator::nodeOf(const Machine* task) const
{
    const Machine* zarn = m_project ? m_project->zarnMachine : nullptr;
    if (!zarn) {
        return nullptr;
    }
    // Only compared by address.
    const int index = m_project->indexOfMachine(const_cast<Machine*>(task));
    return index < 0 ? nullptr : zarn->stateAt(index);
}

// Walks the zarn machine's states by index and pairs each with the project's machine at that
// index, skipping null or deleted nodes and missing tasks, so the pairs follow node order.
QList<QPair<GState*, Machine*>> SourceGenerator::liveTasks() const
{
    QList<QPair<GState*, Machine*>> tasks;
    if (!m_project || !m_project->zarnMachine) {
        return tasks;
    }
    const QList<GState*>& nodes = std::as_const(m_project->zarnMachine->states);
    for (int i = 0; i < nodes.size(); ++i) {
        GState* node = nodes.at(i);
        Machine* task = m_project->machineAt(i);
        if (node && !node->deleted && task) {
            tasks.append({node, task});
        }
    }
    return tasks;
}

QString SourceGenerator::machineCode(const Machine* task, bool codeView)
{
    return QString::fromUtf8(machineSource(task, codeView));
}

QByteArray SourceGenerator::machineSource(const Machine* task, bool codeView)
{
    // Cleared first, so m_error only tells about the latest call.
    m_error.clear();
    QByteArray code = taskSource(task, codeView);
    // taskSource writes its include lines whenever the task has a node, so an empty result only
    // comes from a missing node.
    if (code.isEmpty()) {
        const QString name = task ? task->name : QString();
        qCWarning(lcCodegen).noquote() << "get machine code error: " + name;
        m_error = tr("Task %1 has no task box.").arg(name);
    }
    return code;
}

// Each list of the model is read through const access: a non-const one detaches when it
// shares its data, which is a write, and another thread may be reading the same list.
QByteArray SourceGenerator::taskSource(const Machine* task, bool codeView) const
{
    // Without a node there is no id, so the source is empty, and machineSource reports that as the
    // error.
    const GState* node = task ? nodeOf(task) : nullptr;
    if (!node) {
        return QByteArray();
    }
    // The code view shows the user's functions as they are written; a build also renames slots and
    // adds the event enum and senders, transition functions, handler arrays, routed signal bodies,
    // init and the data structure.
    const bool build = !codeView;
    // The node's code is the task's id: it fills __cv_id, prefixes the renamed slots and names
    // __cv_data_<id>.
    const QString id = QString::number(node->code);
    const QList<GState*> states = liveStates(task);
    // An event's place in this list is its enum value and its column in every state's handler
    // array.
    const QStringList& events = task->inputNames;
    const InterfaceManager* interface = task->interface;
    const QList<Interface*> slotList =
        interface ? functions(interface->providers) : QList<Interface*>();
    const QList<Interface*> signalList =
        interface ? functions(interface->users) : QList<Interface*>();

    // A task's source is many times its user texts: its room is taken once
    // instead of doubling step by step through megabytes.
    qsizetype room = 4096 + task->block.size();
    // Only an estimate: 1024 bytes per state, 512 per transition, and sixteen times each state's
    // name, which reappears in many generated names.
    for (const GState* state : states) {
        room += 1024 + state->entry_actions.size() + state->exit_actions.size() +
                16 * state->name.size();
        for (const GTransition* transition : state->outgoing) {
            room += 512 + transition->description.size();
        }
    }
    Utf8Text code;
    code.reserve(room);
    code += QLatin1String("#include \"task.h\"\n#include \"globaltype.h\"\n");
    // Tracing is on only in a debug project for a task whose box has the trace flag; otherwise
    // xprintf expands to nothing and its arguments are dropped unevaluated.
    if (m_project->debug && node->vartrace) {
        code += QLatin1String("#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)\n");
    } else {
        code += QLatin1String("#define xprintf(fmt, x)\n");
    }
    // e.g. an id of 3 gives "static const uint8_t __cv_id = 3;".
    code += QLatin1String("\nstatic const uint8_t __cv_id = ") + id + QLatin1String(";\n\n");
    if (build) {
        for (const Interface* slot : slotList) {
            // Renames each slot to __cv_m<id>_<name>, e.g. slot start of task 3 becomes
            // __cv_m3_start, so slots of different tasks with the same name stay apart at link
            // time; later uses in this file then reach the renamed function.
            code += QStringLiteral("#define %1 __cv_m%2_%1\n").arg(slot->funName, id);
        }
    }

    if (!states.isEmpty()) {
        longBanner(code, BannerTitles::stateDefine());
        // The STATE_ constants number the live states from zero in list order, the same order as
        // __cv_all_ below.
        code += QLatin1String("enum __cv_state {\n");
        for (const GState* state : states) {
            code += QLatin1String("    STATE_") + state->name + QLatin1String(",\n");
        }
        code += QLatin1String("};\n\n");
    }

    if (!events.isEmpty()) {
        longBanner(code, BannerTitles::eventDefine());
        for (const QString& event : events) {
            // In a build these are forward declarations of the senders defined further down; the
            // code view shows them with empty bodies instead.
            code += QLatin1String("static void ") + event +
                    (build ? QLatin1String("();\n") : QLatin1String("()\n{\n}\n"));
        }
    }
    code += nl;

    if (!signalList.isEmpty()) {
        longBanner(code, BannerTitles::signalDefine());
        for (const Interface* signal : signalList) {
            // In a build a signal is only declared here and is defined after the handler arrays,
            // where its connections are routed; the code view writes its stored code right away.
            code += QLatin1String("static ") + signal->funType + QLatin1Char(' ') +
                    signal->funName + QLatin1Char('(') + params(signal);
            if (build) {
                code += QLatin1String(");\n");
            } else {
                code += QLatin1String(")\n");
                body(code, signal->code);
            }
        }
    }

    code += QLatin1String("\n/* User Include, Variable and function Define */\n");
    code += task->block;
    // A last line such as "// note" must not swallow the banner that follows.
    if (!task->block.isEmpty() && !task->block.endsWith(QLatin1Char('\n'))) {
        code += nl;
    }

    if (!slotList.isEmpty()) {
        longBanner(code, BannerTitles::slotDefine());
        for (const Interface* slot : slotList) {
            code += slot->funType;
            if (build) {
                // The renamed name, matching the #define above and the prototypes that
                // zarnCodeHeader writes for the other tasks.
                code += QLatin1String(" __cv_m") + id + QLatin1Char('_') + slot->funName;
            } else {
                code += QLatin1Char(' ') + slot->funName;
            }
            code += QLatin1Char('(') + params(slot) + QLatin1String(")\n");
            body(code, slot->code);
        }
    }
    code += nl;

    if (build && !events.isEmpty()) {
        shortBanner(code, BannerTitles::eventEnumeration());
        code += QLatin1String("enum __cv_event {\n");
        for (int i = 0; i < events.size(); ++i) {
            // e.g. events go and stop give __cv_event_go = 0 and __cv_event_stop = 1.
            code += QStringLiteral("    __cv_event_%1 = %2,\n").arg(events.at(i)).arg(i);
        }
        code += QLatin1String("};\n\n");
        for (const QString& event : events) {
            shortBanner(code, BannerTitles::eventApi());
            code += QLatin1String("static void ") + event + QLatin1String("()\n{\n");
            // Each sender passes this task's id and its own enum value to taskPriorEvent.
            code += QLatin1String("    taskPriorEvent(__cv_id, __cv_event_") + event +
                    QLatin1String(");\n}\n\n");
        }
    }

    // Every live state gets both functions, even with empty code, because the transition functions
    // and __cv_state_init call them by name.
    for (const GState* state : states) {
        const QString& s = state->name;
        longBanner(code, BannerTitles::stateOpen() + s + BannerTitles::entryClose());
        code += QLatin1String("static void __cv_state_entry_") + s + QLatin1String("()\n");
        body(code, state->entry_actions);
        code += nl;
        longBanner(code, BannerTitles::stateOpen() + s + BannerTitles::exitClose());
        code += QLatin1String("static void __cv_state_exit_") + s + QLatin1String("()\n");
        body(code, state->exit_actions);
        code += nl;
    }

    // Each event is looked up once per transition.
    QVarLengthArray<QPair<const GTransition*, QStringView>, 8> edges;
    QVarLengthArray<QString, 8> spares;
    for (const GState* state : states) {
        const QString& s = state->name;
        edges.clear();
        spares.clear();
        // Room for every spare first: a view must not outlive its text's move.
        spares.resize(state->outgoing.size());
        for (const GTransition* transition : state->outgoing) {
            if (isLive(transition)) {
                // spares is indexed by the count of edges so far, so each live transition gets its
                // own slot and no earlier view loses its text; for a plain text value the slot
                // stays unused.
                edges.append({transition, eventView(transition, spares[edges.size()])});
            }
        }
        // One handler for each live transition, named after the state and the event, e.g. state
        // Idle and event go give __cv_event_Idle_go, with the transition's description as its
        // body.
        for (const auto& [transition, e] : std::as_const(edges)) {
            const GState* end = transition->endState();
            longBanner(code, BannerTitles::stateOpen() + s + BannerTitles::eventOpen() + e +
                                 BannerTitles::handlerClose());
            code += QLatin1String("static void __cv_event_") + s + QLatin1Char('_') + e +
                    QLatin1String("()\n");
            body(code, transition->description);
            code += nl;
            if (!build) {
                continue;
            }
            shortBanner(code, BannerTitles::transitionCode());
            // e.g. __cv_trans_Idle_go_Run for a transition from Idle to Run on go.
            code += QLatin1String("static void __cv_trans_") + s + QLatin1Char('_') + e +
                    QLatin1Char('_') + end->name + QLatin1String("()\n{\n");
            // A transition to another state first sets the new state, then runs the old state's
            // exit, the handler and the new state's entry; a self-transition only runs the
            // handler.
            if (end != state) {
                code += QLatin1String("    taskSetState(__cv_id, STATE_") + end->name +
                        QLatin1String(");\n");
                code += QLatin1String("    __cv_state_exit_") + s + QLatin1String("();\n");
            }
            code += QLatin1String("    __cv_event_") + s + QLatin1Char('_') + e +
                    QLatin1String("();\n");
            if (end != state) {
                code += QLatin1String("    __cv_state_entry_") + end->name + QLatin1String("();\n");
            }
            code += QLatin1String("}\n\n");
        }
        if (!build) {
            continue;
        }
        shortBanner(code, BannerTitles::handlerArray());
        // One entry per event, in event order: the transition function of the first live
        // transition on that event, or 0 when there is none, so a later transition on the same
        // event from this state gets no entry. e.g. events go and stop with only go handled give
        // "__cv_trans_Idle_go_Run, 0, ".
        code +=
            QLatin1String("static const proto_t __cv_state_fun_") + s + QLatin1String("[] = {\n");
        if (events.isEmpty()) {
            // The single 0 keeps the initializer list from being empty when the task has no
            // events.
            code += QLatin1String("    0");
        } else {
            code += QLatin1String("    ");
            for (const QString& event : events) {
                const GTransition* first = nullptr;
                for (const auto& [transition, e] : std::as_const(edges)) {
                    if (e == event) {
                        first = transition;
                        break;
                    }
                }
                if (first) {
                    code += QLatin1String("__cv_trans_") + s + QLatin1Char('_') + event +
                            QLatin1Char('_') + first->endState()->name + QLatin1String(", ");
                } else {
                    code += QLatin1String("0, ");
                }
            }
        }
        code += QLatin1String("\n};\n\n");
    }

    if (build) {
        shortBanner(code, BannerTitles::allHandlers());
        // In state order, so the STATE_ values index this array; with no states, one 0 entry keeps
        // it from being empty.
        code += QLatin1String("static const proto_t* __cv_all_[] = {\n");
        if (states.isEmpty()) {
            code += QLatin1String("    0,");
        } else {
            code += QLatin1String("    ");
            for (const GState* state : states) {
                code += QLatin1String("__cv_state_fun_") + state->name + QLatin1String(", ");
            }
        }
        code += QLatin1String("\n};\n\n");

        // A routed signal calls the renamed slot of each task reached by a live connection, in the
        // node's outgoing order; a void signal calls all of them, any other type returns the first
        // call's result and stops there. Without a live connection the signal keeps its stored
        // code.
        for (const Interface* signal : signalList) {
            code += QLatin1String("static ") + signal->funType + QLatin1Char(' ') +
                    signal->funName + QLatin1Char('(') + params(signal) + QLatin1String(")\n");
            bool routed = false;
            for (const GTransition* connection : node->outgoing) {
                if (!isLive(connection) || signalOf(connection) != signal->funName) {
                    continue;
                }
                if (!routed) {
                    code += QLatin1String("{\n");
                    routed = true;
                }
                // e.g. a connection to the task with id 5 whose input is start, on signal go with
                // names a and b, gives __cv_m5_start(a,b).
                const QString call = QLatin1String("__cv_m") +
                                     QString::number(connection->endState()->code) +
                                     QLatin1Char('_') + connection->info->inputText() +
                                     QLatin1Char('(') + args(signal) + QLatin1Char(')');
                if (returnsVoid(signal)) {
                    code += QLatin1String("    ") + call + QLatin1String(";\n");
                } else {
                    code += QLatin1String("    return (") + call + QLatin1String(");\n");
                    break;
                }
            }
            if (routed) {
                code += QLatin1String("}\n");
            } else {
                body(code, signal->code);
            }
        }
    }

    longBanner(code, BannerTitles::timerService());
    code += QLatin1String("static void __cv_timer_service()\n");
    // Written in both views; without an interface its body is an empty block.
    body(code, interface ? interface->timer.code : QString());
    code += nl;

    if (build) {
        shortBanner(code, BannerTitles::init());
        code += QLatin1String("static void __cv_state_init()\n{\n");
        const GState* initial = task->initialState;
        // The initial state has to be live and still among the task's states; otherwise
        // __cv_state_init has an empty body.
        if (initial && !initial->deleted && task->states.contains(task->initialState)) {
            // Here the entry runs before the state is set, the reverse of a transition, which sets
            // the state before calling the exit and the entry.
            code += QLatin1String("    __cv_state_entry_") + initial->name + QLatin1String("();\n");
            code += QLatin1String("    taskSetState(__cv_id, STATE_") + initial->name +
                    QLatin1String(");\n");
        }
        code += QLatin1String("}\n\n");
        shortBanner(code, BannerTitles::structure());
        // A const object at file scope links externally in C already; "extern" on a
        // definition only earns a compiler warning in every build.
        code += QLatin1String("const struct __cv_data __cv_data_") + id + QLatin1String(" = {\n");
        // The fields in order: all handler arrays, the count of live states, the timer service and
        // the init function.
        code += QLatin1String("    __cv_all_,\n");
        code += QLatin1String("    ");
        // The live state count, which is also the length of __cv_all_ unless there are no states
        // and the array holds its single 0.
        code.appendNumber(states.size());
        code += QLatin1String(",\n    __cv_timer_service,\n    __cv_state_init,\n};\n\n");
    }
    return code.take();
}

namespace {

// The inputs of a key, each with its length, so that no two different inputs run
// together.
class KeyInput
{
public:
    // A text goes in as its length and then its UTF-16 bytes, so "ab" followed by "c" and "a"
    // followed by "bc" give different keys.
    KeyInput& operator<<(QStringView text)
    {
        *this << qint64(text.size());
        add(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        return *this;
    }
    KeyInput& operator<<(const QString& text) { return *this << QStringView(text); }
    KeyInput& operator<<(const QStringList& list)
    {
        *this << qint64(list.size());
        for (const QString& text : list) {
            *this << text;
        }
        return *this;
    }
    KeyInput& operator<<(qint64 number)
    {
        // A number goes in as its eight bytes, in the machine's byte order.
        add(reinterpret_cast<const char*>(&number), sizeof number);
        return *this;
    }
    KeyInput& operator<<(const Interface* function)
    {
        // Name, type, parameter types, parameter names and code, always in this order.
        return *this << function->funName << function->funType << function->parameterTypes
                     << function->parameterNames << function->code;
    }
    // The hash as lower-case hex, without leading zeros.
    QByteArray key() const { return QByteArray::number(m_hash.value(), 16); }

private:
    void add(const char* data, qsizetype size) { m_hash.add(data, size); }

    // The seed is fixed, so the same input gives the same key on every run.
    Hash64 m_hash{0};
};

// The walk for a key goes from a state to its transitions, on to their end states and to
// those states' names: each step is a load that waits for memory, as the objects lie all
// over the heap. Asked for a few states ahead, one step per state, the loads of several
// states are on their way side by side instead of one after the other. What a deleted
// transition points at is not followed, as the walk itself does not follow it.
void prefetch(const void* at)
{
#if defined(__GNUC__)
    __builtin_prefetch(at);
#else
    Q_UNUSED(at);
#endif
}

// Four states ahead it loads the outgoing list's array, three ahead each transition, two ahead the
// end state and info of each live transition, and one ahead the description, the end state's name
// and the info's input. Each load therefore comes a step after the load it depends on. liveStates
// holds no null, so the states are read directly.
void prefetchAhead(const QList<GState*>& states, qsizetype at)
{
    if (at + 4 < states.size()) {
        prefetch(std::as_const(states.at(at + 4)->outgoing).constData());
    }
    if (at + 3 < states.size()) {
        for (const GTransition* transition : std::as_const(states.at(at + 3)->outgoing)) {
            prefetch(transition);
        }
    }
    if (at + 2 < states.size()) {
        for (const GTransition* transition : std::as_const(states.at(at + 2)->outgoing)) {
            if (transition && !transition->deleted) {
                prefetch(transition->endState());
                prefetch(transition->info);
            }
        }
    }
    if (at + 1 < states.size()) {
        for (const GTransition* transition : std::as_const(states.at(at + 1)->outgoing)) {
            if (!transition || transition->deleted) {
                continue;
            }
            prefetch(transition->description.constData());
            if (const GState* end = transition->endState()) {
                prefetch(end->name.constData());
            }
            if (const TransitionInfo* info = transition->info) {
                prefetch(info->input);
            }
        }
    }
}

// Raised whenever machineSource's text changes for the same model, so that a record of an
// older program does not keep its files.
constexpr qint64 sourceFormRevision = 1;

} // namespace

// Hashes the model data that taskSource writes from, in the order given here. codeView plays no
// part, so one key covers both views.
QByteArray SourceGenerator::machineKey(const Machine* task) const
{
    const GState* node = task ? nodeOf(task) : nullptr;
    if (!node) {
        return QByteArray();
    }
    KeyInput input;
    // The revision goes first, then the id and the trace flag as taskSource uses it, debug and
    // vartrace together rather than apart.
    input << sourceFormRevision << qint64(node->code) << qint64(m_project->debug && node->vartrace)
          << task->inputNames << task->block;
    const InterfaceManager* interface = task->interface;
    const QList<Interface*> slotList =
        interface ? functions(interface->providers) : QList<Interface*>();
    const QList<Interface*> signalList =
        interface ? functions(interface->users) : QList<Interface*>();
    input << qint64(slotList.size());
    for (const Interface* slot : slotList) {
        input << slot;
    }
    input << qint64(signalList.size());
    for (const Interface* signal : signalList) {
        input << signal;
    }
    const QList<GState*> states = liveStates(task);
    // One spare serves every transition: each view has already gone into the hash before the next
    // eventView call reuses spare.
    QString spare;
    input << qint64(states.size());
    for (qsizetype at = 0; at < states.size(); ++at) {
        prefetchAhead(states, at);
        const GState* state = states.at(at);
        input << state->name << state->entry_actions << state->exit_actions
              << qint64(state->outgoing.size());
        for (const GTransition* transition : state->outgoing) {
            if (!isLive(transition)) {
                input << qint64(-1);
                continue;
            }
            // The self-transition flag is hashed because it changes the body of the transition
            // function.
            input << qint64(transition->endState() == state) << eventView(transition, spare)
                  << transition->endState()->name << transition->description;
        }
    }
    // The signals' routes name the connected tasks' slots by those tasks' ids.
    input << qint64(node->outgoing.size());
    for (const GTransition* connection : node->outgoing) {
        if (!isLive(connection)) {
            input << qint64(-1);
            continue;
        }
        input << signalOf(connection) << qint64(connection->endState()->code)
              << connection->info->inputText();
    }
    input << (interface ? interface->timer.code : QString());
    const GState* initial = task->initialState;
    // The same test as in taskSource's __cv_state_init, so the key changes exactly when that
    // function's body does.
    const bool started = initial && !initial->deleted && task->states.contains(task->initialState);
    input << qint64(started) << (started ? initial->name : QString());
    return input.key();
}

// One prototype per slot of each live task with an interface, under the same __cv_m<id>_<name> the
// task's own source defines, so routed signals in other tasks can call it.
QString SourceGenerator::zarnCodeHeader() const
{
    QString text;
    for (const auto& [node, task] : liveTasks()) {
        if (!task->interface) {
            continue;
        }
        const QString id = QString::number(node->code);
        for (const Interface* slot : functions(task->interface->providers)) {
            text += slot->funType + QLatin1String(" __cv_m") + id + QLatin1Char('_') +
                    slot->funName + QLatin1Char('(') + params(slot) + QLatin1String(");\n");
        }
    }
    return text;
}

QString SourceGenerator::globalTypeText() const
{
    // The zarn machine's block holds the global types; without a project or zarn machine the
    // header is just its include guard.
    const QString types =
        m_project && m_project->zarnMachine ? m_project->zarnMachine->block : QString();
    return QLatin1String("#ifndef __GLOBALTYPE_H\n#define __GLOBALTYPE_H\n") + types +
           QLatin1String("\n#endif\n");
}

QString SourceGenerator::taskCpp() const
{
    QString text = QLatin1String("#include \"task.h\"\n#include \"globaltype.h\"\n");
    if (m_project && m_project->debug) {
        bool ok = false;
        const QString sender = templateText(QStringLiteral(":/images/debug.c"), &ok);
        if (!ok) {
            qCWarning(lcCodegen)
                << "resource file lost, please re-install the corvane application!";
        }
        text += nl + sender + nl;
    } else {
        // Outside debug, sysInfo gets an empty body instead of the debug template's code.
        text += QLatin1String("void sysInfo(uint8_t type,uint8_t * data, uint32_t len){}\n\n");
    }
    text += nl;
    // The data objects here are named by position, e.g. two live tasks give __cv_data_0 and
    // __cv_data_1 in taskST.
    const qsizetype n = liveTasks().size();
    text += QLatin1String("#define TASK_NUM ") + QString::number(n) + nl;
    for (qsizetype i = 0; i < n; ++i) {
        text += QStringLiteral("extern const struct __cv_data __cv_data_%1;\n").arg(i);
    }
    text += QLatin1String("const struct __cv_data * taskST[] = {\n");
    for (qsizetype i = 0; i < n; ++i) {
        text += QStringLiteral("    &__cv_data_%1,\n").arg(i);
    }
    text += QLatin1String("};\n");
    // One zero-filled entry per task in each kernel array, sized by TASK_NUM.
    text += QLatin1String("uint8_t taskLink[TASK_NUM] = {0};\n"
                          "uint32_t taskTick[TASK_NUM] = {0};\n"
                          "uint32_t taskEvent[TASK_NUM] = {0};\n"
                          "uint8_t taskState[TASK_NUM] = {0};\n"
                          "uint8_t sysTaskNum(void){\n"
                          "    return(TASK_NUM);\n"
                          "}\n");
    bool ok = false;
    // The release kernel template is appended only when it can be read, and a lost file here gives
    // no warning.
    const QString kernel = templateText(QStringLiteral(":/images/task-release.c"), &ok);
    if (ok) {
        text += nl + kernel + nl;
    }
    return text;
}
