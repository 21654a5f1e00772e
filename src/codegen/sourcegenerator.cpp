#include "codegen/sourcegenerator.h"

#include "codegen/codegenlog.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <QFile>

namespace {
const QLatin1String nl("\n");

QString banner(const QString& stars, const QString& title)
{
    return QLatin1Char('/') + stars + nl + title + nl + stars + QLatin1String("/\n");
}

QString longBanner(const QString& title)
{
    static const QString stars(138, QLatin1Char('*'));
    return banner(stars, title);
}

QString shortBanner(const QString& title)
{
    static const QString stars(70, QLatin1Char('*'));
    return banner(stars, title);
}

// An empty body is not valid C after a function head: it gets an empty block.
QString body(const QString& code)
{
    return code.isEmpty() ? QStringLiteral("{\n    \n}\n") : QString(code + nl);
}

QString params(const Interface* function)
{
    QStringList list;
    const qsizetype n = qMin(function->parameterTypes.size(), function->parameterNames.size());
    for (qsizetype j = 0; j < n; ++j) {
        list << function->parameterTypes.at(j) + QLatin1Char(' ') + function->parameterNames.at(j);
    }
    return list.join(QLatin1Char(','));
}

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
    return transition->info ? transition->info->inputText() : QString();
}

QString signalOf(const GTransition* connection)
{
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
    QList<Interface*> out;
    for (Interface* function : list) {
        if (function) {
            out << function;
        }
    }
    return out;
}

} // namespace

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
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n'))) {
        text += nl;
    }
    return text;
}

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
    out += nl;
    out += text;
    out += QLatin1String("\n#endif\n");
    return out;
}

SourceGenerator::SourceGenerator(Project* project) : m_project(project) {}

GState* SourceGenerator::nodeOf(Machine* task) const
{
    if (!m_project || !m_project->zarnMachine) {
        return nullptr;
    }
    const int index = m_project->indexOfMachine(task);
    return index < 0 ? nullptr : m_project->zarnMachine->stateAt(index);
}

QList<QPair<GState*, Machine*>> SourceGenerator::liveTasks() const
{
    QList<QPair<GState*, Machine*>> tasks;
    if (!m_project || !m_project->zarnMachine) {
        return tasks;
    }
    const QList<GState*>& nodes = m_project->zarnMachine->states;
    for (int i = 0; i < nodes.size(); ++i) {
        GState* node = nodes.at(i);
        Machine* task = m_project->machineAt(i);
        if (node && !node->deleted && task) {
            tasks.append({node, task});
        }
    }
    return tasks;
}

QString SourceGenerator::machineCode(Machine* task, bool codeView)
{
    m_error.clear();
    GState* node = task ? nodeOf(task) : nullptr;
    if (!node) {
        const QString name = task ? task->name : QString();
        qCWarning(lcCodegen).noquote() << "get machine code error: " + name;
        m_error = tr("Task %1 has no task box.").arg(name);
        return QString();
    }
    const bool build = !codeView;
    const QString id = QString::number(node->code);
    const QList<GState*> states = liveStates(task);
    const QStringList& events = task->inputNames;
    const QList<Interface*> slotList =
        task->interface ? functions(task->interface->providers) : QList<Interface*>();
    const QList<Interface*> signalList =
        task->interface ? functions(task->interface->users) : QList<Interface*>();

    // A task's source is many times its user texts: its room is taken once
    // instead of doubling step by step through megabytes.
    qsizetype room = 4096 + task->block.size();
    for (const GState* state : states) {
        room += 1024 + state->entry_actions.size() + state->exit_actions.size() +
                16 * state->name.size();
        for (const GTransition* transition : state->outgoing) {
            room += 512 + transition->description.size();
        }
    }
    QString code;
    code.reserve(room);
    code += QLatin1String("#include \"task.h\"\n#include \"globaltype.h\"\n");
    if (m_project->debug && node->vartrace) {
        code += QLatin1String("#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)\n");
    } else {
        code += QLatin1String("#define xprintf(fmt, x)\n");
    }
    code += QLatin1String("\nstatic const uint8_t __cv_id = ") + id + QLatin1String(";\n\n");
    if (build) {
        for (const Interface* slot : slotList) {
            code += QStringLiteral("#define %1 __cv_m%2_%1\n").arg(slot->funName, id);
        }
    }

    if (!states.isEmpty()) {
        code += longBanner(QStringLiteral("** task state define (auto generate) **"));
        code += QLatin1String("enum __cv_state {\n");
        for (const GState* state : states) {
            code += QLatin1String("    STATE_") + state->name + QLatin1String(",\n");
        }
        code += QLatin1String("};\n\n");
    }

    if (!events.isEmpty()) {
        code += longBanner(QStringLiteral("** task event define **"));
        for (const QString& event : events) {
            code += QLatin1String("static void ") + event +
                    (build ? QLatin1String("();\n") : QLatin1String("()\n{\n}\n"));
        }
    }
    code += nl;

    if (!signalList.isEmpty()) {
        code += longBanner(QStringLiteral("** task signal define **"));
        for (const Interface* signal : signalList) {
            code += QLatin1String("static ") + signal->funType + QLatin1Char(' ') +
                    signal->funName + QLatin1Char('(') + params(signal);
            code +=
                build ? QStringLiteral(");\n") : QString(QLatin1String(")\n") + body(signal->code));
        }
    }

    code += QLatin1String("\n/* User Include, Variable and function Define */\n");
    code += task->block;
    // A last line such as "// note" must not swallow the banner that follows.
    if (!task->block.isEmpty() && !task->block.endsWith(QLatin1Char('\n'))) {
        code += nl;
    }

    if (!slotList.isEmpty()) {
        code += longBanner(QStringLiteral("** task slot define **"));
        for (const Interface* slot : slotList) {
            code += slot->funType;
            if (build) {
                code += QLatin1String(" __cv_m") + id + QLatin1Char('_') + slot->funName;
            } else {
                code += QLatin1Char(' ') + slot->funName;
            }
            code += QLatin1Char('(') + params(slot) + QLatin1String(")\n") + body(slot->code);
        }
    }
    code += nl;

    if (build && !events.isEmpty()) {
        code += shortBanner(QStringLiteral("** task event define."));
        code += QLatin1String("enum __cv_event {\n");
        for (int i = 0; i < events.size(); ++i) {
            code += QStringLiteral("    __cv_event_%1 = %2,\n").arg(events.at(i)).arg(i);
        }
        code += QLatin1String("};\n\n");
        for (const QString& event : events) {
            code += shortBanner(QStringLiteral("** task event API."));
            code += QLatin1String("static void ") + event + QLatin1String("()\n{\n");
            code += QLatin1String("    taskPriorEvent(__cv_id, __cv_event_") + event +
                    QLatin1String(");\n}\n\n");
        }
    }

    for (const GState* state : states) {
        const QString& s = state->name;
        code += longBanner(QLatin1String("** state  <") + s + QLatin1String(">  entry **"));
        code += QLatin1String("static void __cv_state_entry_") + s + QLatin1String("()\n") +
                body(state->entry_actions) + nl;
        code += longBanner(QLatin1String("** state  <") + s + QLatin1String(">  exit **"));
        code += QLatin1String("static void __cv_state_exit_") + s + QLatin1String("()\n") +
                body(state->exit_actions) + nl;
    }

    for (const GState* state : states) {
        const QString& s = state->name;
        for (const GTransition* transition : state->outgoing) {
            if (!isLive(transition)) {
                continue;
            }
            const QString e = eventOf(transition);
            const GState* end = transition->endState();
            code += longBanner(QLatin1String("** state  <") + s + QLatin1String(">  event  <") + e +
                               QLatin1String(">  handler **"));
            code += QLatin1String("static void __cv_event_") + s + QLatin1Char('_') + e +
                    QLatin1String("()\n") + body(transition->description) + nl;
            if (!build) {
                continue;
            }
            code += shortBanner(QStringLiteral("** task state transition code."));
            code += QLatin1String("static void __cv_trans_") + s + QLatin1Char('_') + e +
                    QLatin1Char('_') + end->name + QLatin1String("()\n{\n");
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
        code += shortBanner(QStringLiteral("** task state handler array."));
        code +=
            QLatin1String("static const proto_t __cv_state_fun_") + s + QLatin1String("[] = {\n");
        if (events.isEmpty()) {
            code += QLatin1String("    0");
        } else {
            code += QLatin1String("    ");
            for (const QString& event : events) {
                const GTransition* first = nullptr;
                for (const GTransition* transition : state->outgoing) {
                    if (isLive(transition) && eventOf(transition) == event) {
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
        code += shortBanner(QStringLiteral("** task all state handler."));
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
            code += routed ? QStringLiteral("}\n") : body(signal->code);
        }
    }

    code += longBanner(QStringLiteral("** task timer service **"));
    code += QLatin1String("static void __cv_timer_service()\n") +
            body(task->interface ? task->interface->timer.code : QString()) + nl;

    if (build) {
        code += shortBanner(QStringLiteral("** task init **"));
        code += QLatin1String("static void __cv_state_init()\n{\n");
        const GState* initial = task->initialState;
        if (initial && !initial->deleted && task->states.contains(task->initialState)) {
            code += QLatin1String("    __cv_state_entry_") + initial->name + QLatin1String("();\n");
            code += QLatin1String("    taskSetState(__cv_id, STATE_") + initial->name +
                    QLatin1String(");\n");
        }
        code += QLatin1String("}\n\n");
        code += shortBanner(QStringLiteral("** task structure **"));
        // A const object at file scope links externally in C already; "extern" on a
        // definition only earns a compiler warning in every build.
        code += QLatin1String("const struct __cv_data __cv_data_") + id + QLatin1String(" = {\n");
        code += QLatin1String("    __cv_all_,\n");
        code += QLatin1String("    ") + QString::number(states.size()) + QLatin1String(",\n");
        code += QLatin1String("    __cv_timer_service,\n    __cv_state_init,\n};\n\n");
    }
    return code;
}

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
        text += QLatin1String("void sysInfo(uint8_t type,uint8_t * data, uint32_t len){}\n\n");
    }
    text += nl;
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
    text += QLatin1String("uint8_t taskLink[TASK_NUM] = {0};\n"
                          "uint32_t taskTick[TASK_NUM] = {0};\n"
                          "uint32_t taskEvent[TASK_NUM] = {0};\n"
                          "uint8_t taskState[TASK_NUM] = {0};\n"
                          "uint8_t sysTaskNum(void){\n"
                          "    return(TASK_NUM);\n"
                          "}\n");
    bool ok = false;
    const QString kernel = templateText(QStringLiteral(":/images/task-release.c"), &ok);
    if (ok) {
        text += nl + kernel + nl;
    }
    return text;
}
