#pragma once

#include "services/tracedisplay.h"

class ServiceHost;

// Takes the trace display's place until the real one is built: it never
// runs, and starting it or choosing a port says in the output log that the
// trace is not available yet and changes nothing.
class TraceDisplayStandIn : public TraceDisplay
{
    Q_OBJECT

public:
    TraceDisplayStandIn(QObject* parent, ServiceHost* host);

    bool startSimulation(Machine* machine) override;
    void stopSimulation() override;
    bool running() const override;
    void configurePort(SerialSettings& serial) override;
    void taskInit(int id, bool clear) override;

public slots:
    void onState(unsigned task, unsigned state) override;
    void closeDlg() override;

private:
    ServiceHost* m_host;
};
