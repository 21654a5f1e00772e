/*
 * Answers the TraceDisplay interface without a serial session. Starting and port setup pass their
 * menu text to the host's notAvailable, startSimulation and running report false, and the
 * remaining slots do nothing, so none of its signals is emitted.
 */
#include "services/standins/tracedisplaystandin.h"

#include "services/servicehost.h"

TraceDisplayStandIn::TraceDisplayStandIn(QObject* parent, ServiceHost* host)
    : TraceDisplay(parent), m_host(host)
{
}

bool TraceDisplayStandIn::startSimulation(Machine*)
{
    m_host->notAvailable(tr("Start Trace"));
    return false;
}

void TraceDisplayStandIn::stopSimulation() {}

bool TraceDisplayStandIn::running() const
{
    return false;
}

void TraceDisplayStandIn::configurePort(SerialSettings&)
{
    m_host->notAvailable(tr("Trace Configure..."));
}

void TraceDisplayStandIn::taskInit(int, bool) {}

void TraceDisplayStandIn::onState(unsigned, unsigned) {}

void TraceDisplayStandIn::closeDlg() {}
