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
    if (sameFunctions(list, taken)) {
        qDeleteAll(taken);
        return false;
    }
    qDeleteAll(list);
    list = taken;
    return true;
}

bool assign(QString& field, const QString& value)
{
    if (field == value) {
        return false;
    }
    field = value;
    return true;
}

void markChanged(Machine* task)
{
    if (task->project) {
        task->project->markChanged();
    }
}

} // namespace

bool ReadBack::apply(Machine* task, TaskSource& source, GenerationChecks& checks)
{
    if (!task || source.refused()) {
        return false;
    }
    bool changed = false;
    changed |= assign(task->block, source.block);

    QStringList events = source.events;
    if (events.size() > maxEvents) {
        emit checks.logError(tr("task ignore events more than 32 event"));
        events = events.mid(0, maxEvents);
    }
    if (task->inputNames != events) {
        task->inputNames = events;
        task->numin = int(events.size());
        changed = true;
    }

    if (task->interface) {
        changed |= assign(task->interface->timer.code, source.timerCode);
        changed |= replaceFunctions(task->interface->users, source.takeSignals());
        changed |= replaceFunctions(task->interface->providers, source.takeSlots());
    }

    for (GState* state : task->states) {
        // Deleted states keep their code: the source holds no functions for them.
        if (!state || state->deleted) {
            continue;
        }
        changed |= assign(state->entry_actions,
                          source.bodies.value(QStringLiteral("__cv_state_entry_") + state->name));
        changed |= assign(state->exit_actions,
                          source.bodies.value(QStringLiteral("__cv_state_exit_") + state->name));
        for (GTransition* transition : state->outgoing) {
            if (!transition || transition->deleted) {
                continue;
            }
            const QString event = transition->info ? transition->info->inputText() : QString();
            changed |= assign(transition->description,
                              source.bodies.value(QStringLiteral("__cv_event_") + state->name +
                                                  QLatin1Char('_') + event));
        }
    }

    if (task->dirty) {
        task->dirty = false;
        changed = true;
    }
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
