#pragma once

#include "services/debugger.h"

class ServiceHost;

// Takes the debugger manager's place until the real one is built: always
// "stopped", and every command says in the output log that it is not
// available yet and changes nothing.
class DebuggerStandIn : public Debugger
{
    Q_OBJECT

public:
    DebuggerStandIn(QObject* parent, ServiceHost* host);

    QString gdbState() const override;
    bool startSession() override;
    void stopSession() override;
    void configure() override;
    void toggle() override;
    bool sessionRunning() const override;

public slots:
    void gdbLoad() override;
    void gdbResume() override;
    void gdbPause() override;
    void gdbStepNext() override;
    void gdbNextStruction() override;
    void gdbStepInto() override;
    void gdbStepOut() override;
    void gdbReset() override;
    void gdbGetPC() override;

private:
    ServiceHost* m_host;
};
