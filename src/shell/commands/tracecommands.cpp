/*
 * Drives a serial trace session from the window: the project's trace flag, start and stop through
 * TraceDisplay, the window's way back when a session ends, and the task selector. The constructor
 * routes the display's sessionEnded to stopSimulateCommon. Whether the user stopped the session or
 * the display ended it, the window is restored in that one place, and a lost session's reason is
 * reported through the host. While a session is shown, showSwitch fills the combo with the tasks
 * that have a box and connects it to machineChange. machineChange switches the current machine and
 * restarts the chosen task on the debug display, when a debug session runs, or else on the trace
 * display. hideSwitch drops that connection.
 */
#include "shell/commands/tracecommands.h"

#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "services/livedisplay.h"
#include "services/tracedisplay.h"
#include "shell/docks/tracelogview.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QPalette>
#include <QProgressBar>

namespace {
// The item data roles: the box's position in the connection machine's states, and the box's code.
constexpr int NodePositionRole = Qt::UserRole;
constexpr int TaskIdRole = Qt::UserRole + 1;
} // namespace

TraceCommandHost::~TraceCommandHost() = default;

TraceCommands::TraceCommands(TraceCommandHost* host, TraceDisplay* display,
                             const TraceCommandWidgets& widgets, QObject* parent)
    : QObject(parent), m_host(host), m_display(display), m_widgets(widgets)
{
    connect(m_display, &TraceDisplay::sessionEnded, this, &TraceCommands::stopSimulateCommon);
    connect(m_display, &TraceDisplay::sessionLost, this, [this](const QString& reason) {
        m_host->traceCommandReport(tr("The trace session ended: %1").arg(reason));
    });
}

void TraceCommands::enableDebug()
{
    Project* project = m_host->traceCommandProject();
    if (!project) {
        return;
    }
    // Turning the flag on is what later lets machineSimulate start a session.
    project->debug = !project->debug;
    project->markChanged();
    m_host->traceCommandRefresh();
}

void TraceCommands::setLogColour(int red, int green, int blue)
{
    // The log view is made on first use, through the widgets' function.
    TraceLogView* log = m_widgets.traceLog();
    QPalette palette = log->palette();
    palette.setColor(QPalette::All, QPalette::Window, QColor(red, green, blue));
    log->setPalette(palette);
}

void TraceCommands::machineSimulate()
{
    // A second trigger of the same action stops the session.
    if (m_display->running()) {
        // The display's sessionEnded() puts the window back.
        m_display->stopSimulation();
        m_host->traceCommandRefresh();
        return;
    }
    Project* project = m_host->traceCommandProject();
    if (!project) {
        // The checkable action is unchecked again, so it does not show a session that never
        // started.
        m_widgets.startTrace->setChecked(false);
        return;
    }
    if (!project->debug) {
        m_widgets.startTrace->setChecked(false);
        warningMessage(tr("menu:\"project->enable trace\" for enable trace!"));
        m_host->traceCommandRefresh();
        return;
    }
    m_widgets.xprintfDock->show();
    m_widgets.disassemblyDock->show();
    m_widgets.xprintfDock->raise();
    m_widgets.traceLog()->clear();
    // The log is white during a session; stopSimulateCommon turns it back to grey 220.
    setLogColour(255, 255, 255);
    // The session runs on the project's current machine.
    if (m_display->startSimulation(project->currentMachine)) {
        m_host->traceCommandSetMode(CanvasMode::Session);
        m_host->traceCommandRepaint();
        showSwitch();
        m_widgets.progress->setValue(0);
    } else {
        m_widgets.startTrace->setChecked(false);
    }
    m_host->traceCommandRefresh();
}

void TraceCommands::comportMenu()
{
    m_display->configurePort(m_host->traceCommandSerial());
}

void TraceCommands::stopSimulateCommon()
{
    m_widgets.startTrace->setChecked(false);
    hideSwitch();
    m_widgets.progress->setValue(0);
    setLogColour(220, 220, 220);
    m_widgets.xprintfDock->hide();
    m_widgets.disassemblyDock->hide();
    m_host->traceCommandSetMode(CanvasMode::Select);
    m_host->traceCommandRepaint();
    m_host->traceCommandRefresh();
}

void TraceCommands::onTimeout()
{
    QProgressBar* bar = m_widgets.progress;
    // The value steps by 22 modulo 100, and a negative value counts as 0: 0, 22, 44, 66, 88, then
    // 110 % 100 = 10.
    bar->setValue((qMax(bar->value(), 0) + 22) % 100);
}

void TraceCommands::showSwitch()
{
    QComboBox* selector = m_widgets.selector();
    // The old connection is dropped first, so clearing and filling the combo never calls
    // machineChange.
    hideSwitch();
    selector->setVisible(true);
    selector->clear();
    Project* project = m_host->traceCommandProject();
    int shownIndex = -1;
    int shownId = -1;
    if (project && project->zarnMachine) {
        const QList<GState*>& nodes = project->zarnMachine->states;
        for (int i = 0; i < nodes.size(); ++i) {
            GState* node = nodes.at(i);
            Machine* task = project->machineAt(i);
            // Boxes without a task are skipped, so a combo index need not equal a box index; the
            // roles keep the mapping.
            if (!node || node->deleted || !task) {
                continue;
            }
            selector->addItem(node->name);
            selector->setItemData(selector->count() - 1, i, NodePositionRole);
            selector->setItemData(selector->count() - 1, node->code, TaskIdRole);
            if (task == project->currentMachine) {
                shownIndex = selector->count() - 1;
                shownId = node->code;
            }
        }
    }
    if (shownIndex >= 0) {
        selector->setCurrentIndex(shownIndex);
        LiveDisplay* debugDisplay = m_host->traceCommandDebugDisplay();
        // With a debug session running but no debug display, neither display is told. Here the
        // flag is false, while machineChange passes true.
        if (m_host->traceCommandDebugRunning() && debugDisplay) {
            debugDisplay->taskInit(shownId, false);
        } else if (!m_host->traceCommandDebugRunning()) {
            m_display->taskInit(shownId, false);
        }
    }
    // The handle is kept so hideSwitch drops exactly this connection.
    m_selectorConnection =
        connect(selector, &QComboBox::currentIndexChanged, this, &TraceCommands::machineChange);
}

void TraceCommands::hideSwitch()
{
    disconnect(m_selectorConnection);
    // The handle is reset to an empty connection.
    m_selectorConnection = QMetaObject::Connection();
}

void TraceCommands::machineChange(int index)
{
    Project* project = m_host->traceCommandProject();
    QComboBox* selector = m_widgets.selector();
    // Index -1 arrives when the combo is cleared.
    if (!project || index < 0 || index >= selector->count()) {
        return;
    }
    Machine* task = project->machineAt(selector->itemData(index, NodePositionRole).toInt());
    // Choosing the task already shown does nothing.
    if (!task || task == project->currentMachine) {
        return;
    }
    project->currentMachine = task;
    const int id = selector->itemData(index, TaskIdRole).toInt();
    LiveDisplay* debugDisplay = m_host->traceCommandDebugDisplay();
    if (m_host->traceCommandDebugRunning() && debugDisplay) {
        debugDisplay->taskInit(id, true);
    } else if (!m_host->traceCommandDebugRunning()) {
        m_display->taskInit(id, true);
    }
    m_host->traceCommandRefresh();
    m_host->traceCommandRepaint();
}

void TraceCommands::endForProject()
{
    // Nothing happens when no session is running.
    if (m_display->running()) {
        m_display->stopSimulation();
    }
}
