#pragma once

#include "gdb/gdbcommandqueue.h"
#include "gdb/gdblinesplitter.h"
#include "gdb/gdbreplies.h"
#include "gdb/miresponse.h"
#include "process/helpprocess.h"
#include "process/toolpaths.h"
#include "services/debugger.h"
#include "services/debughost.h"
#include "trace/tracelinkparts.h"

#include <QTimer>

#include <memory>

class SourceViewer;
class DebugHost;
class ServiceHost;
class TokenCounter;

// One window's debug session: the J-Link GDB server and GDB as children, the command queue,
// the tick that ages written commands and feeds the live display, and the SWO trace link.
// Every end, asked for or not, runs endSession once; an end not asked for is told to the user
// after it has completed.
class GdbManager : public Debugger
{
    Q_OBJECT

public:
    static constexpr int DefaultTick = 2000;

    // The SWO trace port is opened through the links, the program's module by default when
    // linked.
    GdbManager(QObject* parent, DebugHost* host, ServiceHost* services,
               TraceLinkSource links = linkedTraceLinks());
    GdbManager(QObject* parent, DebugHost* host, ServiceHost* services, TokenCounter& tokens,
               TraceLinkSource links = linkedTraceLinks());
    // The manager keeps the host.
    GdbManager(QObject* parent, std::unique_ptr<DebugHost> host, ServiceHost* services,
               TraceLinkSource links = linkedTraceLinks());
    ~GdbManager() override;

    QString gdbState() const override { return m_runState; }
    bool startSession() override;
    void stopSession() override;
    void configure() override;
    void toggle() override;
    bool sessionRunning() const override { return m_active; }

    // Ends the session: an empty reason when it was asked for, else the reason told to the
    // user. Doing it again does nothing.
    void endSession(const QString& reason = QString());

    // Shorter ticks make tests and the benchmark quicker; the budget stays five ticks.
    void setTickInterval(int milliseconds);
    // GDB: the ARM folder's arm-none-eabi-gdb when executable there, else gdb-multiarch from
    // the tools folder or the tool paths' search path (never the process's own PATH); empty
    // when neither is found.
    static QString gdbProgram(const ToolPaths& tools);

    HelpProcess& gdbProcess() { return m_gdb; }
    HelpProcess& serverProcess() { return m_server; }
    const GdbCommandQueue& queue() const { return m_queue; }

public slots:
    void gdbCommand(const QString& text);
    void gdbExit();
    void gdbLoad() override;
    void gdbResume() override;
    void gdbPause() override;
    void gdbPauseAll();
    void gdbStepNext() override;
    void gdbNextStruction() override;
    void gdbStepInto() override;
    void gdbStepOut() override;
    void gdbReset() override;
    void gdbConnect(const QString& address);
    void gdbGetPC() override;
    void gdbDisassembly();
    void gdbRegisterNames();
    void gdbRegisterValues();
    void gdbRegisterUpdate();
    void gdbLocal();
    void gdbAddBreakPoint(const QString& file, int line);
    void gdbRemoveBreakPoint(int number);
    void gdbAddWatchValue(const QString& expression);
    void gdbUpdateAllWatchValue();
    void gdbUpdateWatchValue(const QString& name);
    void gdbRemoveWatchValue(const QString& name);
    void gdbReadPoint(const QString& expression);
    void gdbAccessPoint(const QString& expression);
    void gdbRemoveWatchPoint(int number);

private:
    void post(const MiCommand& command);
    bool refuse(const QString& text);
    void readGdbStandardOutput();
    void readGdbStandardError();
    void readServerOutput();
    void handleLine(const QByteArray& line);
    void handleResult(MiResponse response);
    void handleDone(const MiCommand& command, const MiResponse& response);
    void connected();
    void refreshViews();
    void checkTimeout();
    void gdbFinished(int exitCode, QProcess::ExitStatus status);
    void serverFinished(int exitCode, QProcess::ExitStatus status);
    void feed(const QByteArray& bytes);
    void showProgramCounter(const MiValue& data);
    void showDisassembly(const MiValue& data);
    SourceViewer* reader() const;

    std::unique_ptr<DebugHost> m_ownedHost;
    DebugHost* m_host;
    ServiceHost* m_services;
    HelpProcess m_gdb;
    HelpProcess m_server;
    GdbCommandQueue m_queue;
    GdbLineSplitter m_output;
    QTimer m_tick;
    void openTracePort();
    void closeTracePort();

    TraceLinkSource m_links;
    // Made at the first opening of the trace port.
    SwoChannel* m_swo = nullptr;
    QString m_runState;
    QStringList m_registerNames;
    QByteArray m_serverLastLine;
    quint16 m_tracePort = 0;
    bool m_active = false;
    bool m_reading = false;
};
