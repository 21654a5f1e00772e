/*
 * Removes what refers to names a task no longer has: each live transition of the task whose input
 * is not among its input names, and each live connection of the task's node in the zarn machine
 * whose signal its interface's users or providers do not list. Every removal goes through one
 * lambda that logs, deselects, marks the transition deleted and repaints. The framework check
 * clears the shown machine's selection and then selects the zarn node of each task whose board is
 * neither "All" nor the project's framework. The zarn state at index i is taken as task i's node.
 */
#include "codegen/generationchecks.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfo.h"

namespace {
// Null entries are skipped; an empty list gives false, so every connection checked against it is
// removed.
bool hasFunction(const QList<Interface*>& list, const QString& name)
{
    for (const Interface* function : list) {
        if (function && function->funName == name) {
            return true;
        }
    }
    return false;
}

bool isLive(const GTransition* transition)
{
    return transition && !transition->deleted;
}
} // namespace

GenerationChecks::GenerationChecks(Project* project, QObject* parent)
    : QObject(parent), m_project(project)
{
}

void GenerationChecks::checkMachineZarn(Machine* task)
{
    if (!m_project || !task) {
        return;
    }
    bool removed = false;
    // The flag lets markChanged run once after all removals rather than once per transition; a
    // selected transition leaves the canvas selection before it is marked deleted.
    const auto remove = [this, &removed](GState* start, GTransition* transition,
                                         const QString& text) {
        emit logError(text);
        if (m_selection && transition->selected) {
            m_selection->selectTransition(transition, false);
        }
        markTransitionDeleted(start, transition);
        removed = true;
        emit repaintCanvas();
    };

    for (GState* state : task->states) {
        if (!state || state->deleted) {
            continue;
        }
        for (GTransition* transition : state->outgoing) {
            if (!isLive(transition)) {
                continue;
            }
            // A transition without info is checked as the empty name, so it is removed unless the
            // input names hold an empty string.
            const QString event = transition->info ? transition->info->inputText() : QString();
            if (!task->inputNames.contains(event)) {
                remove(state, transition, tr("remove the transiton for undefined event:") + event);
            }
        }
    }

    const int index = m_project->indexOfMachine(task);
    // An index below zero (the task is not in the project) or no zarn machine gives no node, and
    // the connection checks are skipped.
    GState* node =
        m_project->zarnMachine && index >= 0 ? m_project->zarnMachine->stateAt(index) : nullptr;
    if (node && task->interface) {
        for (GTransition* connection : node->outgoing) {
            if (!isLive(connection)) {
                continue;
            }
            const QString name = connection->info ? connection->info->outputText() : QString();
            if (!hasFunction(task->interface->users, name)) {
                remove(node, connection, tr("remove the connection for undefined signal:") + name);
            }
        }
        for (GTransition* connection : node->incoming) {
            if (!isLive(connection)) {
                continue;
            }
            // An incoming connection is removed from the state it starts at, at its other end, not
            // from this node.
            const QString name = connection->info ? connection->info->inputText() : QString();
            if (!hasFunction(task->interface->providers, name)) {
                remove(connection->startState(), connection,
                       tr("remove the connection for undefined signal:") + name);
            }
        }
    }
    if (removed)
        m_project->markChanged();
}

bool GenerationChecks::checkMachineFramework()
{
    if (!m_project) {
        return true;
    }
    Machine* shown = m_project->currentMachine;
    if (m_selection) {
        m_selection->deselectAll(shown);
    } else if (shown) {
        // Without a canvas selection, a temporary one still clears the shown machine's selected
        // flags.
        Selection().deselectAll(shown);
    }
    bool fits = true;
    Machine* zarn = m_project->zarnMachine;
    for (int i = 0; zarn && i < m_project->taskCount(); ++i) {
        Machine* task = m_project->machineAt(i);
        GState* node = zarn->stateAt(i);
        // An empty board sets no series, so such a task always fits.
        if (!task || !node || node->deleted || task->board.isEmpty()) {
            continue;
        }
        if (task->board != QLatin1String("All") && task->board != m_project->framework) {
            // The canvas selection is used only while the zarn machine is shown; otherwise just
            // the node's flag is set.
            if (m_selection && shown == zarn) {
                m_selection->selectState(node, true);
            } else {
                node->selected = true;
            }
            fits = false;
        }
    }
    emit repaintCanvas();
    emit updateAll();
    return fits;
}
