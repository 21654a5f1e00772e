#include "trace/serial.h"

#include "trace/serialportlist.h"

#include <QFile>
#include <QLoggingCategory>

#include <algorithm>
#include <sys/stat.h>
#include <sys/sysmacros.h>

Q_DECLARE_LOGGING_CATEGORY(lcTrace)

namespace {
constexpr int PresenceCheckMs = 1000;
} // namespace

Serial::Serial(const QString& portName, int baudRate, QObject* parent)
    : SerialChannel(parent), m_portName(portName), m_baudRate(baudRate)
{
    m_port.setPortName(portName);
    m_port.setBaudRate(baudRate);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setReadBufferSize(BufferSize);
    connect(&m_port, &QSerialPort::errorOccurred, this, &Serial::onError);
    connect(&m_port, &QSerialPort::readyRead, this, &Serial::readyRead);
    m_presence.setInterval(PresenceCheckMs);
    connect(&m_presence, &QTimer::timeout, this, &Serial::checkPresent);
}

Serial::~Serial()
{
    m_port.disconnect(this);
    m_port.close();
}

bool Serial::open()
{
    if (m_port.isOpen()) {
        m_error = tr("Device (%0) already open").arg(m_portName);
        return false;
    }
    if (!SerialPortList::contains(m_portName)) {
        // Nothing was tried on the port; the device's own default text says so.
        m_error = QIODevice::tr("Unknown error");
        return false;
    }
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = m_port.errorString();
        qCDebug(lcTrace) << "device failed to open:" << m_error;
        return false;
    }
    m_port.setBaudRate(m_baudRate);
    m_error.clear();
    m_node = deviceNode(m_portName);
    m_presence.start();
    qCDebug(lcTrace) << "listening for data on" << m_portName;
    return true;
}

void Serial::close()
{
    m_presence.stop();
    if (m_port.isOpen()) {
        m_port.close();
    }
}

bool Serial::isOpen() const
{
    return m_port.isOpen();
}

QString Serial::errorString() const
{
    return m_error.isEmpty() ? QIODevice::tr("Unknown error") : m_error;
}

QByteArray Serial::readAvailable()
{
    // A read sets aside as much as it is asked for first (BufferSize is the
    // size at which memory is mapped anew for each read); what waits is far
    // less, and a read of exactly the port's buffered chunk takes it whole.
    const qint64 waiting = m_port.isOpen() && !m_exitQueued ? m_port.bytesAvailable() : 0;
    if (waiting <= 0) {
        return QByteArray();
    }
    return m_port.read(std::min<qint64>(waiting, BufferSize));
}

void Serial::onError(QSerialPort::SerialPortError error)
{
    if (m_port.isOpen() &&
        (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)) {
        exitOnce();
    }
}

// The full port list walks every tty of the machine; a port that goes away
// takes its device node with it (or its name comes to name another device),
// and the kernel's entry of the device goes even where a static node stays.
// The list is asked only when one of them is no longer as it was at open.
void Serial::checkPresent()
{
    const DeviceNode node = deviceNode(m_portName);
    if (node == m_node) {
        return;
    }
    m_node = node;
    if (!SerialPortList::contains(m_portName)) {
        exitOnce();
    }
}

Serial::DeviceNode Serial::deviceNode(const QString& path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    DeviceNode node{true, quint64(info.st_dev), quint64(info.st_ino), quint64(info.st_rdev)};
    if (S_ISCHR(info.st_mode)) {
        const QByteArray entry = "/sys/dev/char/" + QByteArray::number(major(info.st_rdev)) + ':' +
                                 QByteArray::number(minor(info.st_rdev));
        struct stat kernel = {};
        node.kernelEntry = ::stat(entry.constData(), &kernel) == 0;
    }
    return node;
}

// The error arrives inside the port's own read; the exit runs after it.
void Serial::exitOnce()
{
    if (m_exitQueued) {
        return;
    }
    m_exitQueued = true;
    m_presence.stop();
    QMetaObject::invokeMethod(this, &Serial::comExit, Qt::QueuedConnection);
}
