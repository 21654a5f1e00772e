#include "livetrace/simulator.h"

#include "dialogs/dialogrunner.h"
#include "files/serialsettings.h"
#include "livetrace/comportdlgimpl.h"
#include "livetrace/livetaskdisplay.h"
#include "model/machine.h"
#include "model/selection.h"
#include "services/tracehost.h"
#include "trace/serialtracelink.h"

#include <QDialog>

Simulator::Simulator(QObject* parent, TraceHost* host, TraceLinkSource links)
    : TraceDisplay(parent), m_host(host), m_links(std::move(links)),
      m_link(new SerialTraceLink(m_links, this)),
      m_display(new LiveTaskDisplay(LiveTaskDisplay::Mode::Serial, host, this))
{
    m_link->setReadClock(
        [this](std::function<void()> read) { m_host->traceReadAtFrame(std::move(read)); });
    m_tick.setInterval(TickMs);
    connect(&m_tick, &QTimer::timeout, this, &TraceDisplay::timeOut);
    connect(m_link, &SerialTraceLink::log, this,
            [this](const QString& text) { m_host->traceLog(text); });
    connect(m_link, &SerialTraceLink::logImportant, this,
            [this](const QString& text) { m_host->traceLogImportant(text); });
    connect(m_link, &SerialTraceLink::logError, this,
            [this](const QString& text) { m_host->traceLogError(text); });
    connect(m_link, &SerialTraceLink::messages, this, [this](const QList<TraceMessage>& batch) {
        if (m_running) {
            m_display->handle(batch);
        }
    });
    connect(m_link, &SerialTraceLink::comExit, this,
            [this] { endSession(tr("The serial port went away.")); });
    connect(m_display, &LiveTaskDisplay::sessionEndRequested, this,
            [this](const QString& reason) { endSession(reason); });
}

Simulator::~Simulator()
{
    delete m_dialog.data();
}

bool Simulator::startSimulation(Machine* machine)
{
    if (!machine || m_running) {
        return false;
    }
    m_display->setTracedMachine(machine);
    m_display->clearTracedSelection();
    const SerialSettings& serial = m_host->traceSerialSettings();
    if (serial.portName.isEmpty()) {
        m_host->traceLogImportant(tr("select the port first."));
        return false;
    }
    const int baudRate = serial.baudRate.toInt();
    if (baudRate <= 0) {
        m_host->traceLogImportant(tr("select the baud rate first."));
        return false;
    }
    m_link->setPort(serial.portName, baudRate);
    if (!m_link->openSerial()) {
        return false;
    }
    m_running = true;
    m_tick.start();
    m_display->resetMemory();
    return true;
}

void Simulator::stopSimulation()
{
    endSession();
}

void Simulator::endSession(const QString& reason)
{
    if (!m_running) {
        return;
    }
    m_running = false;
    m_tick.stop();
    m_link->closeSerial();
    m_display->clearTracedSelection();
    emit sessionEnded();
    if (!reason.isEmpty()) {
        emit sessionLost(reason);
    }
}

bool Simulator::running() const
{
    return m_running;
}

void Simulator::configurePort(SerialSettings& serial)
{
    if (!m_dialog) {
        m_dialog = new ComportDlgImpl(m_links, m_host->traceDialogParent());
    }
    m_dialog->refreshPorts();
    m_dialog->selectPort(serial.portName);
    m_dialog->selectRate(serial.baudRate);
    if (DialogRunner::exec(m_dialog) != QDialog::Accepted || !m_dialog) {
        return;
    }
    serial.portName = m_dialog->selectedPort();
    serial.baudRate = m_dialog->selectedRate();
}

void Simulator::taskInit(int id, bool clear)
{
    m_display->taskInit(id, clear);
}

void Simulator::onState(unsigned task, unsigned state)
{
    TraceMessage message;
    message.kind = TraceMessage::Kind::State;
    message.type = 5;
    message.id = task;
    message.value = state;
    m_display->handle({message});
}

// Ending a session when the project goes is the window's part.
void Simulator::closeDlg() {}
