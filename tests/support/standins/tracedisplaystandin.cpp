#include "standins/tracedisplaystandin.h"

#include "services/servicehost.h"
#include "standins/standinservices.h"

TraceDisplayStandIn::TraceDisplayStandIn(QObject* parent, ServiceHost* host)
    : TraceDisplay(parent), m_host(host)
{
}

bool TraceDisplayStandIn::startSimulation(Machine*)
{
    notAvailable(m_host, tr("Start Trace"));
    // False tells the caller that no trace started.
    return false;
}

void TraceDisplayStandIn::stopSimulation() {}

bool TraceDisplayStandIn::running() const
{
    return false;
}

void TraceDisplayStandIn::configurePort(SerialSettings&)
{
    notAvailable(m_host, tr("Trace Configure..."));
}

void TraceDisplayStandIn::taskInit(int, bool) {}

void TraceDisplayStandIn::onState(unsigned, unsigned) {}

void TraceDisplayStandIn::closeDlg() {}
