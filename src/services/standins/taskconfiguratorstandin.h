#pragma once

#include "services/taskconfigurator.h"

class ServiceHost;

// Takes the task configuration's place until the real one is built: it
// says in the output log that it is not available yet and changes nothing.
class TaskConfiguratorStandIn : public TaskConfigurator
{
    Q_OBJECT

public:
    TaskConfiguratorStandIn(QObject* parent, ServiceHost* host);

    void configure(Machine* task) override;

private:
    ServiceHost* m_host;
};
