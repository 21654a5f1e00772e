/*
 * Writes what the declaration reader found in a task's text into the task model, and lists what
 * that would take away. eventRename() spots a single renamed event; removals() and apply() both
 * use it, so the renamed event's transitions are neither listed nor lost. apply() writes block,
 * events, timer, signal and slot records and the state and transition code, looking bodies up by
 * generated names, then runs checkMachineZarn and counts anything it logs as a change. keepRaw()
 * stores the whole text and sets `dirty`, which apply() clears. Each write compares first, so
 * markChanged runs only on a real change.
 */
#include "analysis/readback.h"

#include "analysis/tasksource.h"
#include "codegen/generationchecks.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

namespace {

// Records compare by their fields, not by pointer, since the read-back makes fresh records each
// time.
bool sameFunction(const Interface* a, const Interface* b)
{
    return a->funName == b->funName && a->funType == b->funType &&
           a->parameterTypes == b->parameterTypes && a->parameterNames == b->parameterNames &&
           a->code == b->code;
}

bool sameFunctions(const QList<Interface*>& a, const QList<Interface*>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!sameFunction(a.at(i), b.at(i))) {
            return false;
        }
    }
    return true;
}

// Puts the new records in place of the old ones when they differ; frees the losers.
bool replaceFunctions(QList<Interface*>& list, QList<Interface*> taken)
{
    // Ownership of `taken` always ends here: on equal lists the new records are freed and `list`
    // keeps the old ones, otherwise the old ones are freed.
    if (sameFunctions(list, taken)) {
        qDeleteAll(taken);
        return false;
    }
    qDeleteAll(list);
    list = taken;
    return true;
}

// Reports whether it wrote, so callers can OR the result into their `changed` flag.
bool assign(QString& field, const QString& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

QString eventOf(const GTransition* transition)
{
    return transition->info ? transition->info->inputText() : QString();
}

// Only the first maxEvents count, as in apply(), so an event past the limit is treated as gone.
QStringList keptEvents(const TaskSource& source)
{
    return source.events.mid(0, ReadBack::maxEvents);
}

bool namesFunction(const std::vector<std::unique_ptr<Interface>>& list, const QString& name)
{
    for (const auto& function : list) {
        if (function && function->funName == name) {
            return true;
        }
    }
    return false;
}

void markChanged(Machine* task)
{
    if (task->project) {
        task->project->markChanged();
    }
}

} // namespace

ReadBack::EventRename ReadBack::eventRename(const Machine* task, const TaskSource& source)
{
    if (!task) {
        return {};
    }
    const QStringList events = keptEvents(source);
    QStringList gone;
    for (const QString& name : task->inputNames) {
        if (!events.contains(name)) {
            gone << name;
        }
    }
    QStringList added;
    for (const QString& name : events) {
        if (!task->inputNames.contains(name)) {
            added << name;
        }
    }
    // A rename needs exactly one name gone and one added at the same index: inputs [a, b, c] and
    // text [a, x, c] rename b to x, while text [a, c, x] puts x at index 2 against b's 1 and is no
    // rename.
    if (gone.size() != 1 || added.size() != 1 ||
        task->inputNames.indexOf(gone.first()) != events.indexOf(added.first())) {
        return {};
    }
    // A handler of the old name still in the text means the old event was dropped, not
    // renamed.
    for (const GState* state : task->states) {
        if (state && !state->deleted &&
            source.bodies.contains(QStringLiteral("__cv_event_") + state->name + QLatin1Char('_') +
                                   gone.first())) {
            return {};
        }
    }
    return {gone.first(), added.first()};
}

QStringList ReadBack::removals(const Machine* task, const TaskSource& source)
{
    QStringList lines;
    // A refused source changes nothing in apply(), so there is nothing to list.
    if (!task || source.refused()) {
        return lines;
    }
    const QStringList events = keptEvents(source);
    const EventRename rename = eventRename(task, source);
    for (const GState* state : task->states) {
        if (!state || state->deleted) {
            continue;
        }
        for (const GTransition* transition : state->outgoing) {
            if (!transition || transition->deleted) {
                continue;
            }
            const QString event = eventOf(transition);
            if (events.contains(event) || (rename.found() && event == rename.from)) {
                continue;
            }
            const GState* end = transition->endState();
            lines << tr("transition %1 -> %2 on event %3")
                         .arg(state->name, end ? end->name : QString(), event);
        }
    }
    const Project* project = task->project;
    const int index = project ? project->indexOfMachine(const_cast<Machine*>(task)) : -1;
    // The task's node in the project's zarnMachine sits at the same index as the task among the
    // project's machines; without it no connections are checked.
    const GState* node = project && project->zarnMachine && index >= 0
                             ? project->zarnMachine->stateAt(index)
                             : nullptr;
    if (!node || !task->interface) {
        return lines;
    }
    for (const GTransition* connection : node->outgoing) {
        if (!connection || connection->deleted) {
            continue;
        }
        // An outgoing connection's output text names a signal and an incoming one's input text a
        // slot; a name the source no longer defines is listed.
        const QString name = connection->info ? connection->info->outputText() : QString();
        if (!namesFunction(source.signalFunctions, name)) {
            lines << tr("connection of signal %1").arg(name);
        }
    }
    for (const GTransition* connection : node->incoming) {
        if (!connection || connection->deleted) {
            continue;
        }
        const QString name = connection->info ? connection->info->inputText() : QString();
        if (!namesFunction(source.slotFunctions, name)) {
            lines << tr("connection to slot %1").arg(name);
        }
    }
    return lines;
}

bool ReadBack::apply(Machine* task, TaskSource& source, GenerationChecks& checks)
{
    if (!task || source.refused()) {
        return false;
    }
    bool changed = false;
    const EventRename rename = eventRename(task, source);
    if (rename.found()) {
        // Deleted transitions follow too: an undo brings them back under the live name.
        for (GState* state : task->states) {
            for (GTransition* transition : state ? state->outgoing : QList<GTransition*>()) {
                if (transition && transition->info && eventOf(transition) == rename.from) {
                    transition->info->setInputText(rename.to, -1);
                    changed = true;
                }
            }
        }
        source.notes << tr("event %1 renamed %2").arg(rename.from, rename.to);
    }
    changed |= assign(task->block, source.block);

    // The full list is checked so the limit is reported; this error is emitted before the
    // connection below exists and so does not count as a change.
    QStringList events = source.events;
    if (events.size() > maxEvents) {
        emit checks.logError(tr("task ignore events more than 32 event"));
        events = events.mid(0, maxEvents);
    }
    if (task->inputNames != events) {
        task->inputNames = events;
        // numin is kept equal to the number of input names.
        task->numin = int(events.size());
        changed = true;
    }

    if (task->interface) {
        changed |= assign(task->interface->timer.code, source.timerCode);
        // The records are taken out of the source even when nothing changes, so afterwards its
        // signal and slot lists are empty.
        changed |= replaceFunctions(task->interface->users, source.takeSignals());
        changed |= replaceFunctions(task->interface->providers, source.takeSlots());
    }

    // Thousands of look-ups: their names are made in one buffer, not a string each.
    QString name;
    // A state without a function in the text gets "" back from value(), clearing its code; for
    // prefix `__cv_event_`, state Idle and event Start the name is `__cv_event_Idle_Start`.
    const auto body = [&source, &name](QLatin1String prefix, const QString& state,
                                       const QString* event) {
        name.truncate(0);
        name += prefix;
        name += state;
        if (event) {
            name += QLatin1Char('_');
            name += *event;
        }
        return source.bodies.value(name);
    };
    for (GState* state : task->states) {
        // Deleted states keep their code: the source holds no functions for them.
        if (!state || state->deleted) {
            continue;
        }
        changed |= assign(state->entry_actions,
                          body(QLatin1String("__cv_state_entry_"), state->name, nullptr));
        changed |= assign(state->exit_actions,
                          body(QLatin1String("__cv_state_exit_"), state->name, nullptr));
        for (GTransition* transition : state->outgoing) {
            if (!transition || transition->deleted) {
                continue;
            }
            const QString event = transition->info ? transition->info->inputText() : QString();
            changed |= assign(transition->description,
                              body(QLatin1String("__cv_event_"), state->name, &event));
        }
    }

    if (task->dirty) {
        // A successful read-back replaces text kept whole by keepRaw(), which counts as a change.
        task->dirty = false;
        changed = true;
    }
    // markChanged runs before the check, so a change signalled only through logError below is
    // returned but not marked here.
    if (changed) {
        markChanged(task);
    }
    // The read-back may have taken events, signals or slots away; each removal is logged.
    const QMetaObject::Connection removal =
        QObject::connect(&checks, &GenerationChecks::logError, [&changed] { changed = true; });
    checks.checkMachineZarn(task);
    QObject::disconnect(removal);
    return changed;
}

// Stores the unparsed text as the block and sets `dirty`, which the next successful apply()
// clears.
bool ReadBack::keepRaw(Machine* task, const QString& text)
{
    if (!task) {
        return false;
    }
    bool changed = assign(task->block, text);
    if (!task->dirty) {
        task->dirty = true;
        changed = true;
    }
    if (changed) {
        markChanged(task);
    }
    return changed;
}
