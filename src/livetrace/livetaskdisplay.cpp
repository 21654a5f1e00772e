#include "livetrace/livetaskdisplay.h"

#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfo.h"
#include "services/tracehost.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QLoggingCategory>
#include <QRegion>
#include <QSignalBlocker>
#include <QTreeWidget>

Q_LOGGING_CATEGORY(lcLiveTrace, "corvane.livetrace")

namespace {
constexpr qint64 ErrorRepeatMs = 1000;

QString simulatorText(const char* text)
{
    return QCoreApplication::translate("Simulator", text);
}

QList<GState*> liveStates(const Machine* machine)
{
    QList<GState*> states;
    for (GState* state : machine->states) {
        if (state && !state->deleted) {
            states.append(state);
        }
    }
    return states;
}

QString eventLabel(const GTransition* transition)
{
    return transition->info ? transition->info->inputText() : QString();
}
} // namespace

LiveTaskDisplay::LiveTaskDisplay(Mode mode, TraceHost* host, QObject* parent)
    : QObject(parent), m_mode(mode), m_host(host),
      m_memory(mode == Mode::Serial ? TaskTraceMemory::Kind::Serial : TaskTraceMemory::Kind::Debug)
{
    m_errorClock.start();
}

void LiveTaskDisplay::resetMemory()
{
    Project* project = m_host->traceProject();
    if (!project || !project->zarnMachine) {
        return;
    }
    QList<TaskTraceMemory::Task> tasks;
    for (const GState* node : project->zarnMachine->states) {
        if (node && !node->deleted && node->code >= 0) {
            tasks.append({node->code, node->vartrace});
        }
    }
    m_memory.reset(tasks);
}

void LiveTaskDisplay::setTracedMachine(Machine* machine)
{
    m_traced = machine;
}

void LiveTaskDisplay::clearTracedSelection()
{
    if (m_traced && m_host->traceSelection()) {
        m_host->traceSelection()->deselectAll(m_traced);
    }
    m_host->traceRepaint();
}

bool LiveTaskDisplay::stateViewShown() const
{
    return m_shown ? m_shown->stateView : m_host->traceStateViewShown();
}

Machine* LiveTaskDisplay::shownMachine() const
{
    if (m_shown)
        return m_shown->machine;
    Project* project = m_host->traceProject();
    return project ? project->currentMachine : nullptr;
}

int LiveTaskDisplay::shownId() const
{
    if (m_shown)
        return m_shown->id;
    Project* project = m_host->traceProject();
    if (!project || !project->zarnMachine || !project->currentMachine) {
        return -1;
    }
    const GState* node =
        project->zarnMachine->stateAt(project->indexOfMachine(project->currentMachine));
    return node && !node->deleted ? node->code : -1;
}

bool LiveTaskDisplay::handle(const QList<TraceMessage>& messages)
{
    // Nothing a message does changes the view or the task shown.
    m_shown = Shown{stateViewShown(), shownMachine(), shownId()};
    bool goesOn = true;
    for (const TraceMessage& message : messages) {
        switch (message.kind) {
        case TraceMessage::Kind::State:
            onState(message.id, message.value);
            break;
        case TraceMessage::Kind::Event:
        case TraceMessage::Kind::PriorEvent:
            onStateEvent(message.id, message.value);
            break;
        case TraceMessage::Kind::Trace:
            onTrace(message.id, message.name, message.text);
            break;
        case TraceMessage::Kind::Timeout:
            onTimelog(message.id, message.tick);
            break;
        case TraceMessage::Kind::Error:
        case TraceMessage::Kind::Assert:
            goesOn = onTargetError(message.name, message.text,
                                   message.kind == TraceMessage::Kind::Assert);
            break;
        case TraceMessage::Kind::Unknown:
            onUnknown();
            break;
        }
        if (!goesOn) {
            break;
        }
    }
    m_shown.reset();
    refresh();
    if (!goesOn) {
        emit sessionEndRequested(m_endReason);
    }
    return goesOn;
}

void LiveTaskDisplay::flushLines()
{
    if (!m_lines.isEmpty()) {
        m_host->traceLog(m_lines.join(QLatin1Char('\n')));
        m_lines.clear();
    }
}

void LiveTaskDisplay::refresh()
{
    flushLines();
    // Setting a row's value makes the tree measure it again: that is done
    // once a frame, not once per decoding call.
    if (m_watchId != -2 && !m_watchQueued) {
        m_watchQueued = true;
        m_host->traceAtFrame([display = QPointer<LiveTaskDisplay>(this)] {
            if (display) {
                display->fillWaitingWatchTree();
            }
        });
    }
    if (m_repaint) {
        m_repaint = false;
        m_host->traceRepaint();
    }
}

void LiveTaskDisplay::onState(uint id, uint state)
{
    if (!stateViewShown()) {
        return;
    }
    m_memory.recordState(id, state);
    Machine* machine = shownMachine();
    if (!machine || int(id) != shownId()) {
        return;
    }
    m_repaint = true;
    const QList<GState*> states = liveStates(machine);
    if (state >= uint(states.size())) {
        errorLine(simulatorText("Error:state out of range\n"));
        return;
    }
    GState* lit = states.at(int(state));
    GTransition* taken = nullptr;
    for (GTransition* transition : lit->incoming) {
        if (transition && transition->selected) {
            taken = transition;
            break;
        }
    }
    if (m_host->traceSelection()) {
        m_host->traceSelection()->deselectAll(machine);
    }
    if (taken) {
        taken->selected = true;
    }
    lit->selected = true;
}

void LiveTaskDisplay::onStateEvent(uint id, uint event)
{
    if (!stateViewShown()) {
        return;
    }
    m_memory.recordEvent(id, event);
    Machine* machine = shownMachine();
    if (!machine || int(id) != shownId()) {
        return;
    }
    GState* state = machine->firstSelectedState();
    if (!state) {
        qCDebug(lcLiveTrace) << "event don not have state";
        return;
    }
    if (m_host->traceSelection()) {
        m_host->traceSelection()->deselectAll(machine);
    }
    state->selected = true;
    const QStringList& events = machine->inputNames;
    if (events.isEmpty()) {
        qCDebug(lcLiveTrace) << "Error:not have the event.\n";
        errorLine(simulatorText("Error:not have the event\n"));
        return;
    }
    m_repaint = true;
    if (event >= uint(events.size())) {
        qCDebug(lcLiveTrace)
            << QStringLiteral("Error:event (%1) out of range:%2\n").arg(event).arg(event);
        errorLine(simulatorText("Error:event out of range\n"));
        return;
    }
    const QString& name = events.at(int(event));
    for (GTransition* transition : state->outgoing) {
        if (!transition) {
            qCDebug(lcLiveTrace) << "event dont have transition\n";
            continue;
        }
        if (!transition->deleted && eventLabel(transition) == name) {
            transition->selected = true;
            break;
        }
    }
}

void LiveTaskDisplay::onTrace(uint id, const QString& name, const QString& value)
{
    if (!stateViewShown()) {
        TaskTraceMemory::noteName(m_memory.kind(), name);
        return;
    }
    const QString line = m_memory.traceLine(id, name, value);
    if (int(id) == shownId()) {
        m_lines.append(line);
        m_watchId = -1;
    }
}

void LiveTaskDisplay::onTimelog(uint id, quint32 tick)
{
    QString name = QString::number(id);
    Project* project = m_host->traceProject();
    if (project && project->zarnMachine) {
        for (const GState* node : project->zarnMachine->states) {
            if (node && !node->deleted && node->code == int(id)) {
                name = node->name;
                break;
            }
        }
    }
    m_lines.append(name + QLatin1String(":tick=") + QString::number(qint32(tick)));
}

bool LiveTaskDisplay::onTargetError(const QString& file, const QString& line, bool assertion)
{
    const QString text = assertion ? tr("System Assert: File \"%1\" on line %2.")
                                   : tr("System Error: File \"%1\" on line %2.");
    m_endReason = text.arg(file, line);
    queueBox(m_endReason);
    return m_mode != Mode::Serial;
}

void LiveTaskDisplay::onUnknown()
{
    qCDebug(lcLiveTrace) << "unkown data";
    errorLine(m_mode == Mode::Serial ? QCoreApplication::translate("SerialTraceLink", "unkown data")
                                     : simulatorText("unkown data\n"));
}

void LiveTaskDisplay::errorLine(const QString& text)
{
    const qint64 now = m_errorClock.elapsed();
    const auto it = m_errorShown.constFind(text);
    if (it != m_errorShown.constEnd() && now - it.value() < ErrorRepeatMs) {
        return;
    }
    m_errorShown.insert(text, now);
    flushLines();
    m_host->traceLogError(text);
}

// A box opened inside a decoding call would spin the event loop under the
// decoder; it opens after the call, and never a second one over it.
void LiveTaskDisplay::queueBox(const QString& text)
{
    if (boxPending()) {
        flushLines();
        m_host->traceLogError(text);
        return;
    }
    m_boxQueued = true;
    m_boxText = text;
    QMetaObject::invokeMethod(this, &LiveTaskDisplay::showBox, Qt::QueuedConnection);
}

void LiveTaskDisplay::showBox()
{
    m_boxQueued = false;
    m_boxOpen = true;
    warningMessage(m_boxText);
    m_boxOpen = false;
}

void LiveTaskDisplay::fillWaitingWatchTree()
{
    m_watchQueued = false;
    if (m_watchId != -2) {
        fillWatchTree(m_watchId);
        m_watchId = -2;
    }
}

void LiveTaskDisplay::fillWatchTree(int id)
{
    QTreeWidget* tree = m_host->traceWatchTree();
    if (!tree) {
        return;
    }
    QList<QPair<QString, QString>> rows = m_memory.watchRows(id);
    QHash<QString, QString> values;
    values.reserve(rows.size());
    for (auto& row : rows) {
        if (m_mode == Mode::Debug) {
            row.first = row.first.mid(row.first.indexOf(QLatin1Char('-')) + 1);
        }
        values.insert(row.first, row.second);
    }
    // At full rate the same variables change their values a hundred times a
    // second: the rows stay and only changed values are set, so the tree
    // neither sorts nor measures its column again. Rows that share a name
    // (two tasks' variables in a debug session) are built anew.
    bool sameKeys = values.size() == rows.size() && tree->topLevelItemCount() == rows.size();
    for (int i = 0; sameKeys && i < tree->topLevelItemCount(); ++i) {
        sameKeys = values.contains(tree->topLevelItem(i)->text(0));
    }
    if (sameKeys) {
        // Told of a change in its first row, the view measures that row's
        // every column again, even with uniform row heights; a value never
        // changes a row's height or order (rows sort by name), so the view is
        // not told and only the changed cells are painted again.
        const QRect column(tree->header()->sectionViewportPosition(1), 0,
                           tree->header()->sectionSize(1), 0);
        QRegion changed;
        {
            const QSignalBlocker quiet(tree->model());
            for (int i = 0; i < tree->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = tree->topLevelItem(i);
                const QString& value = values.value(item->text(0));
                if (item->text(1) != value) {
                    item->setText(1, value);
                    const QRect row = tree->visualItemRect(item);
                    changed += QRect(column.left(), row.top(), column.width(), row.height());
                }
            }
        }
        if (!changed.isEmpty()) {
            tree->viewport()->update(changed);
        }
        return;
    }
    tree->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(rows.size());
    for (const auto& row : rows) {
        items.append(new QTreeWidgetItem(QStringList{row.first, row.second}));
    }
    tree->addTopLevelItems(items);
    // A hidden header sorts descending unless told otherwise.
    tree->sortByColumn(0, Qt::AscendingOrder);
    tree->resizeColumnToContents(0);
}

void LiveTaskDisplay::taskInit(int id, bool clear)
{
    if (id < 0 || id >= m_memory.size()) {
        return;
    }
    if (clear) {
        m_host->traceLogClear();
    }
    m_lines = m_memory.lines(id);
    flushLines();
    m_watchId = -2;
    fillWatchTree(id);
    const int state = m_memory.lastState(id);
    const int event = m_memory.lastEvent(id);
    if (state >= 0) {
        onState(uint(id), uint(state));
    }
    if (event >= 0) {
        onStateEvent(uint(id), uint(event));
    }
    Project* project = m_host->traceProject();
    if (state < 0 && event < 0 && project && project->zarnMachine && m_host->traceSelection()) {
        const QList<GState*>& nodes = project->zarnMachine->states;
        for (int i = 0; i < nodes.size(); ++i) {
            if (nodes.at(i) && !nodes.at(i)->deleted && nodes.at(i)->code == id) {
                m_host->traceSelection()->deselectAll(project->machineAt(i));
                break;
            }
        }
    }
    m_repaint = false;
    m_host->traceRepaint();
}
