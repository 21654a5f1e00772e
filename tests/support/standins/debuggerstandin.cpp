#include "standins/debuggerstandin.h"

#include "services/servicehost.h"
#include "standins/standinservices.h"

DebuggerStandIn::DebuggerStandIn(QObject* parent, ServiceHost* host)
    : Debugger(parent), m_host(host)
{
}

QString DebuggerStandIn::gdbState() const
{
    return QStringLiteral("stopped");
}

bool DebuggerStandIn::startSession()
{
    notAvailable(m_host, tr("Start Debug"));
    // The session never starts, so callers see a failure after the log line.
    return false;
}

void DebuggerStandIn::stopSession() {}

void DebuggerStandIn::configure()
{
    notAvailable(m_host, tr("Jlink Configure..."));
}

void DebuggerStandIn::toggle()
{
    // Toggling only ever tries to start, so it logs "Start Debug" every time.
    startSession();
}

bool DebuggerStandIn::sessionRunning() const
{
    return false;
}

void DebuggerStandIn::gdbLoad()
{
    notAvailable(m_host, tr("Load the firmware"));
}

void DebuggerStandIn::gdbResume()
{
    notAvailable(m_host, tr("Start/Contiue"));
}

void DebuggerStandIn::gdbPause()
{
    notAvailable(m_host, tr("Pause"));
}

void DebuggerStandIn::gdbStepNext()
{
    notAvailable(m_host, tr("Next"));
}

void DebuggerStandIn::gdbNextStruction()
{
    notAvailable(m_host, tr("Next Instruction"));
}

void DebuggerStandIn::gdbStepInto()
{
    notAvailable(m_host, tr("Step Into"));
}

void DebuggerStandIn::gdbStepOut()
{
    notAvailable(m_host, tr("Step Out"));
}

void DebuggerStandIn::gdbReset()
{
    notAvailable(m_host, tr("Reset Target"));
}

void DebuggerStandIn::gdbGetPC()
{
    // No board stopped anywhere: there is no line to show.
}
