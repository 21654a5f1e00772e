#pragma once

#include <QFile>
#include <QObject>
#include <QProcess>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

class QSocketNotifier;

// Serves a debug session the way the J-Link GDB server does, with qemu-system-arm in place of
// the probe and the board: GDB's remote protocol on the given port, relayed to qemu's GDB stub,
// and USART1's bytes on the port above as SWO packets of stimulus port 0.
class GdbServerStandIn : public QObject
{
    Q_OBJECT

public:
    enum Exit
    {
        Done = 0,
        BadArguments = 2,
        UnknownDevice = 3,
        NoImage = 4,
        PortBusy = 5,
        NoEmulator = 6,
    };

    GdbServerStandIn();
    ~GdbServerStandIn() override;

    // Checks the command line and starts qemu; false with the exit code set.
    bool start(const QStringList& arguments);
    int exitCode() const { return m_exit; }

    // qemu's machine for a device name; empty for a device it has no board for.
    static QString machineFor(const QString& device);
    // A "qRcmd" packet's payload with "reset" rewritten to qemu's "system_reset".
    static QByteArray rewritePacket(const QByteArray& payload);
    static QByteArray packet(const QByteArray& payload);

private:
    bool fail(Exit code, const QString& text);
    void log(const QString& text);
    void finish(int code);
    void connectStub();
    void gdbConnected();
    void fromGdb();
    void fromStub();
    void fromUart();
    void traceClient();

    QFile m_log;
    QProcess m_qemu;
    QTcpServer m_gdbServer;
    QTcpServer m_traceServer;
    QTcpServer m_uartServer;
    QTcpSocket m_stub;
    QTcpSocket* m_gdb = nullptr;
    QTcpSocket* m_uart = nullptr;
    QList<QTcpSocket*> m_traceClients;
    QByteArray m_gdbBuffer;
    QSocketNotifier* m_stdin = nullptr;
    QSocketNotifier* m_signal = nullptr;
    quint16 m_port = 0;
    quint16 m_stubPort = 0;
    int m_stubTries = 0;
    int m_exit = Done;
    bool m_finished = false;
};
