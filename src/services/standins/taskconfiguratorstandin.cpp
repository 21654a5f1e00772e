/*
 * Answers the TaskConfigurator interface: configure ignores the task and only passes the dialog's
 * menu text to the host's notAvailable.
 */
#include "services/standins/taskconfiguratorstandin.h"

#include "services/servicehost.h"

TaskConfiguratorStandIn::TaskConfiguratorStandIn(QObject* parent, ServiceHost* host)
    : TaskConfigurator(parent), m_host(host)
{
}

void TaskConfiguratorStandIn::configure(Machine*)
{
    m_host->notAvailable(tr("Task Configure"));
}
