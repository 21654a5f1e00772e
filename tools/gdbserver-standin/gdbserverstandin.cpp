/*
 * Runs as a debug server process. start() checks a fixed argument list, boots qemu-system-arm
 * halted with the first ELF image in build/, and links it to localhost ports. One GDB client on
 * the given port is relayed to qemu's gdb stub, with packets reassembled so that a "reset" monitor
 * command can be rewritten. Bytes from the emulated serial port go to every client on the next
 * port as 02 08 xx packets, and neither port accepts anyone until the stub connection stands.
 * Every ending (a signal, stdin closing, qemu exiting, GDB or the stub disconnecting) goes through
 * finish(), which stops qemu once and leaves the event loop with the code.
 */
#include "gdbserverstandin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>

#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Self-pipe: the signal handler only writes a byte to the write end, and a notifier on the read
// end runs finish() later from the event loop.
int signalPipe[2] = {-1, -1};

// Installed for SIGTERM and SIGINT; it makes just the one write() call, since write() may be
// called from a signal handler and Qt calls may not.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

// The stub takes a moment to listen once qemu runs.
constexpr int StubTries = 100;
// With 100 tries 100 ms apart, qemu has about ten seconds to open its stub.
constexpr int StubRetryMs = 100;

// Finds a free port by binding port 0 and returns it once the probe server is gone at return, or 0
// if listening fails.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    return probe.serverPort();
}

// GDB remote protocol checksum: the payload bytes summed modulo 256 and written as two lowercase
// hex digits, so "g" (0x67) gives "67".
QByteArray checksum(const QByteArray& payload)
{
    quint8 sum = 0;
    for (const char c : payload)
        sum = quint8(sum + quint8(c));
    return QByteArray::number(sum, 16).rightJustified(2, '0');
}

} // namespace

GdbServerStandIn::GdbServerStandIn()
{
    // The log is optional; without the variable, log() writes nothing.
    const QByteArray logPath = qgetenv("CORVANE_GDBSERVER_LOG");
    if (!logPath.isEmpty()) {
        m_log.setFileName(QString::fromLocal8Bit(logPath));
        m_log.open(QIODevice::Append | QIODevice::Text);
    }
    // If no pipe can be made, the signal handlers are not installed.
    if (::pipe(signalPipe) == 0) {
        m_signal = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(m_signal, &QSocketNotifier::activated, this, [this] { finish(Done); });
        std::signal(SIGTERM, onSignal);
        std::signal(SIGINT, onSignal);
    }
    // Input on stdin is read and thrown away; end of file or a read error ends the process.
    m_stdin = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
    connect(m_stdin, &QSocketNotifier::activated, this, [this] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            log(QStringLiteral("stdin closed"));
            finish(Done);
        }
    });
    connect(&m_qemu, &QProcess::finished, this, [this](int code) {
        log(QStringLiteral("qemu ended with %1").arg(code));
        finish(Done);
    });
}

GdbServerStandIn::~GdbServerStandIn()
{
    if (m_qemu.state() != QProcess::NotRunning) {
        m_qemu.kill();
        m_qemu.waitForFinished(3000);
    }
}

void GdbServerStandIn::log(const QString& text)
{
    if (m_log.isOpen()) {
        m_log.write(QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + ' ' +
                    text.toUtf8() + '\n');
        m_log.flush();
    }
}

// Logs the text, prints it to stderr and records the exit code in m_exit. It returns false so
// start() can report and return in one statement.
bool GdbServerStandIn::fail(Exit code, const QString& text)
{
    log(text);
    // The session shows the server's last line when it ends.
    fprintf(stderr, "%s\n", qPrintable(text));
    m_exit = code;
    return false;
}

// Maps a device name prefix to a qemu machine model. An empty result makes start() fail with
// UnknownDevice.
QString GdbServerStandIn::machineFor(const QString& device)
{
    if (device.startsWith(QLatin1String("STM32F100")))
        return QStringLiteral("stm32vldiscovery");
    if (device.startsWith(QLatin1String("STM32F205")))
        return QStringLiteral("netduino2");
    if (device.startsWith(QLatin1String("STM32F405")) ||
        device.startsWith(QLatin1String("STM32F407")))
        return QStringLiteral("netduinoplus2");
    return QString();
}

// Frames a payload as $payload#cc.
QByteArray GdbServerStandIn::packet(const QByteArray& payload)
{
    return '$' + payload + '#' + checksum(payload);
}

// qRcmd carries a monitor command hex-encoded after the comma. "reset", after trimming, becomes
// "system_reset", and every other payload passes unchanged.
QByteArray GdbServerStandIn::rewritePacket(const QByteArray& payload)
{
    if (payload.startsWith("qRcmd,") &&
        QByteArray::fromHex(payload.mid(6)).trimmed() == QByteArray("reset"))
        return "qRcmd," + QByteArray("system_reset").toHex();
    return payload;
}

bool GdbServerStandIn::start(const QStringList& arguments)
{
    log(QStringLiteral("arguments: ") + arguments.join(QLatin1Char(' ')));
    log(QStringLiteral("folder: ") + QDir::currentPath());
    // Null entries mark the free values: [0] the program, [2] the device, [8] the speed, [10] the
    // port and [12] the trace port. Every other entry must match exactly, and 14 arguments are
    // required.
    const QStringList fixed{QString(),
                            QStringLiteral("-device"),
                            QString(),
                            QStringLiteral("-endian"),
                            QStringLiteral("little"),
                            QStringLiteral("-if"),
                            QStringLiteral("SWD"),
                            QStringLiteral("-speed"),
                            QString(),
                            QStringLiteral("-port"),
                            QString(),
                            QStringLiteral("-swoport"),
                            QString(),
                            QStringLiteral("-singlerun")};
    bool ok = arguments.size() == fixed.size();
    // The loop starts at 1, so arguments[0] is never checked.
    for (int i = 1; ok && i < fixed.size(); ++i)
        ok = fixed.at(i).isNull() ? !arguments.at(i).isEmpty() : arguments.at(i) == fixed.at(i);
    bool portOk = false;
    const int port = ok ? arguments.at(10).toInt(&portOk) : 0;
    bool speedOk = false;
    if (ok)
        arguments.at(8).toInt(&speedOk);
    // The trace port must be exactly port + 1, as in -port 2331 -swoport 2332; the limit of 65534
    // keeps port + 1 a valid port. The speed only has to parse as an integer.
    if (!ok || !portOk || !speedOk || port < 1 || port > 65534 ||
        arguments.at(12) != QString::number(port + 1))
        return fail(BadArguments, QStringLiteral("Bad arguments: ") + arguments.mid(1).join(' '));
    m_port = quint16(port);

    const QString device = arguments.at(2);
    const QString machine = machineFor(device);
    if (machine.isEmpty())
        return fail(UnknownDevice, QStringLiteral("Unknown device %1").arg(device));
    log(QStringLiteral("machine: ") + machine);
    // The image is the first *.elf in build/ under the current folder, in case-insensitive name
    // order.
    const QStringList images =
        QDir(QStringLiteral("build"))
            .entryList({QStringLiteral("*.elf")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (images.isEmpty())
        return fail(NoImage, QStringLiteral("No image in %1/build").arg(QDir::currentPath()));
    const QString elf = QDir(QStringLiteral("build")).absoluteFilePath(images.first());
    const QString qemu = QStandardPaths::findExecutable(QStringLiteral("qemu-system-arm"));
    if (qemu.isEmpty())
        return fail(NoEmulator, QStringLiteral("qemu-system-arm not found"));

    // Taken before qemu so that a busy port costs no emulator.
    for (QTcpServer* server : {&m_gdbServer, &m_traceServer}) {
        // The GDB server takes m_port and the trace server m_port + 1.
        const quint16 wanted = server == &m_gdbServer ? m_port : quint16(m_port + 1);
        if (!server->listen(QHostAddress::LocalHost, wanted))
            return fail(
                PortBusy,
                QStringLiteral("Port %1 is busy: %2").arg(wanted).arg(server->errorString()));
        // No client until the stub's connection stands; GDB's connect retries meanwhile.
        server->pauseAccepting();
    }
    log(QStringLiteral("ports: %1 %2").arg(m_port).arg(m_port + 1));
    // qemu connects to this server as the client of its serial port, so it must listen before qemu
    // starts.
    if (!m_uartServer.listen(QHostAddress::LocalHost, 0))
        return fail(PortBusy, QStringLiteral("No USART1 port: ") + m_uartServer.errorString());
    m_stubPort = freePort();

    // qemu's stderr goes straight to this process's stderr.
    m_qemu.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Runs in the child before qemu is executed: the kernel sends qemu SIGKILL when its parent
    // dies.
    m_qemu.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // -S keeps the guest CPU halted at start, and -gdb opens qemu's stub on m_stubPort, which
    // connectStub() then dials.
    m_qemu.start(
        qemu, {QStringLiteral("-M"), machine, QStringLiteral("-icount"),
               QStringLiteral("shift=0,sleep=off"), QStringLiteral("-nographic"),
               QStringLiteral("-monitor"), QStringLiteral("none"), QStringLiteral("-serial"),
               QStringLiteral("tcp:127.0.0.1:%1").arg(m_uartServer.serverPort()),
               QStringLiteral("-S"), QStringLiteral("-gdb"),
               QStringLiteral("tcp:127.0.0.1:%1").arg(m_stubPort), QStringLiteral("-kernel"), elf});
    if (!m_qemu.waitForStarted(10000))
        return fail(NoEmulator, QStringLiteral("qemu-system-arm did not start"));
    log(QStringLiteral("qemu pid: %1, stub port %2").arg(m_qemu.processId()).arg(m_stubPort));

    // Only the first serial connection is kept; later ones stay pending.
    connect(&m_uartServer, &QTcpServer::newConnection, this, [this] {
        if (m_uart)
            return;
        m_uart = m_uartServer.nextPendingConnection();
        connect(m_uart, &QTcpSocket::readyRead, this, &GdbServerStandIn::fromUart);
    });
    connect(&m_gdbServer, &QTcpServer::newConnection, this, &GdbServerStandIn::gdbConnected);
    connect(&m_traceServer, &QTcpServer::newConnection, this, &GdbServerStandIn::traceClient);
    connect(&m_stub, &QTcpSocket::connected, this, [this] {
        log(QStringLiteral("stub connected"));
        m_gdbServer.resumeAccepting();
        m_traceServer.resumeAccepting();
    });
    // While no GDB client has come, an attempt that left the socket unconnected is retried after
    // StubRetryMs, up to StubTries times. Running out of tries, or any other error before GDB
    // connects, ends with NoEmulator.
    connect(&m_stub, &QTcpSocket::errorOccurred, this, [this] {
        if (m_stub.state() == QAbstractSocket::UnconnectedState && !m_gdb &&
            ++m_stubTries < StubTries)
            QTimer::singleShot(StubRetryMs, this, &GdbServerStandIn::connectStub);
        else if (!m_gdb)
            finish(NoEmulator);
    });
    connect(&m_stub, &QTcpSocket::readyRead, this, &GdbServerStandIn::fromStub);
    // Losing the stub ends the process.
    connect(&m_stub, &QTcpSocket::disconnected, this, [this] { finish(Done); });
    connectStub();
    return true;
}

void GdbServerStandIn::connectStub()
{
    m_stub.connectToHost(QHostAddress::LocalHost, m_stubPort);
}

void GdbServerStandIn::gdbConnected()
{
    QTcpSocket* client = m_gdbServer.nextPendingConnection();
    // Only one GDB session exists; a second client is closed at once.
    if (m_gdb) {
        client->close();
        client->deleteLater();
        return;
    }
    m_gdb = client;
    log(QStringLiteral("gdb connected"));
    connect(m_gdb, &QTcpSocket::readyRead, this, &GdbServerStandIn::fromGdb);
    // GDB leaving ends the whole process, qemu included.
    connect(m_gdb, &QTcpSocket::disconnected, this, [this] {
        log(QStringLiteral("gdb disconnected"));
        finish(Done);
    });
}

void GdbServerStandIn::fromGdb()
{
    m_gdbBuffer += m_gdb->readAll();
    QByteArray out;
    // Bytes outside a packet ('+', '-', the interrupt) pass as they are; a packet passes once
    // whole, so its payload can be rewritten.
    while (!m_gdbBuffer.isEmpty()) {
        if (m_gdbBuffer.at(0) != '$') {
            out += m_gdbBuffer.at(0);
            m_gdbBuffer.remove(0, 1);
            continue;
        }
        const qsizetype hash = m_gdbBuffer.indexOf('#');
        // Waits for more data until '#' and both checksum characters have arrived. For "$g#67",
        // hash is 2 and the packet needs 5 bytes, the count removed below.
        if (hash < 0 || hash + 2 >= m_gdbBuffer.size())
            break;
        const QByteArray payload = m_gdbBuffer.mid(1, hash - 1);
        const QByteArray rewritten = rewritePacket(payload);
        if (payload.startsWith("qRcmd,"))
            log(QStringLiteral("qRcmd: %1 -> %2")
                    .arg(QString::fromLatin1(QByteArray::fromHex(payload.mid(6))),
                         QString::fromLatin1(QByteArray::fromHex(rewritten.mid(6)))));
        // An unchanged packet goes on with its own checksum, and a rewritten one gets a new
        // checksum from packet().
        out += rewritten == payload ? m_gdbBuffer.left(hash + 3) : packet(rewritten);
        m_gdbBuffer.remove(0, hash + 3);
    }
    if (!out.isEmpty())
        m_stub.write(out);
}

void GdbServerStandIn::fromStub()
{
    const QByteArray bytes = m_stub.readAll();
    // Stub output that arrives while no GDB client is connected is discarded.
    if (m_gdb)
        m_gdb->write(bytes);
}

void GdbServerStandIn::fromUart()
{
    const QByteArray bytes = m_uart->readAll();
    QByteArray packets;
    // Each serial byte becomes a 3-byte packet of header 02, marker 08 and the byte itself.
    packets.reserve(bytes.size() * 3);
    for (const char byte : bytes)
        packets += QByteArray("\x02\x08", 2) + byte;
    // All trace clients get the same bytes; with none connected the bytes are lost.
    for (QTcpSocket* client : std::as_const(m_traceClients))
        client->write(packets);
}

void GdbServerStandIn::traceClient()
{
    QTcpSocket* client = m_traceServer.nextPendingConnection();
    log(QStringLiteral("trace client connected"));
    m_traceClients << client;
    // What a client sends is not read.
    connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
    // The client leaves the list before it is deleted, so fromUart stops writing to it.
    connect(client, &QTcpSocket::disconnected, this, [this, client] {
        m_traceClients.removeAll(client);
        client->deleteLater();
    });
}

// Runs only once; later calls, such as one from the signal pipe during shutdown, return at once.
void GdbServerStandIn::finish(int code)
{
    if (m_finished)
        return;
    m_finished = true;
    m_exit = code;
    if (m_qemu.state() != QProcess::NotRunning) {
        // Disconnecting qemu's signals from this object keeps its finished handler from running
        // while qemu is stopped. terminate() comes first, then kill() if qemu is still there after
        // 2 seconds.
        m_qemu.disconnect(this);
        m_qemu.terminate();
        if (!m_qemu.waitForFinished(2000)) {
            m_qemu.kill();
            m_qemu.waitForFinished(2000);
        }
        log(QStringLiteral("qemu ended"));
    }
    // Leaves the event loop with the code, which m_exit also holds.
    QCoreApplication::exit(code);
}
