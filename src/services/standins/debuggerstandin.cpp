/*
 * Answers the Debugger interface without a board. Every command that would act passes its
 * translated menu text to the host's notAvailable and changes nothing, and startSession returns
 * false, so no session begins. The host is used on each command and must outlive this object.
 */
#include "services/standins/debuggerstandin.h"

#include "services/servicehost.h"

DebuggerStandIn::DebuggerStandIn(QObject* parent, ServiceHost* host)
    : Debugger(parent), m_host(host)
{
}

QString DebuggerStandIn::gdbState() const
{
    // The code view cycle requests gdbGetPC only in this state, and here that call does nothing.
    return QStringLiteral("stopped");
}

bool DebuggerStandIn::startSession()
{
    m_host->notAvailable(tr("Start Debug"));
    return false;
}

void DebuggerStandIn::stopSession() {}

void DebuggerStandIn::configure()
{
    m_host->notAvailable(tr("Jlink Configure..."));
}

void DebuggerStandIn::gdbLoad()
{
    m_host->notAvailable(tr("Load the firmware"));
}

void DebuggerStandIn::gdbResume()
{
    m_host->notAvailable(tr("Start/Contiue"));
}

void DebuggerStandIn::gdbPause()
{
    m_host->notAvailable(tr("Pause"));
}

void DebuggerStandIn::gdbStepNext()
{
    m_host->notAvailable(tr("Next"));
}

void DebuggerStandIn::gdbNextStruction()
{
    m_host->notAvailable(tr("Next Instruction"));
}

void DebuggerStandIn::gdbStepInto()
{
    m_host->notAvailable(tr("Step Into"));
}

void DebuggerStandIn::gdbStepOut()
{
    m_host->notAvailable(tr("Step Out"));
}

void DebuggerStandIn::gdbReset()
{
    m_host->notAvailable(tr("Reset Target"));
}

void DebuggerStandIn::gdbGetPC()
{
    // No board stopped anywhere: there is no line to show.
}
