#include "trace/serial.h"

#include "trace/serialportlist.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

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
    connect(&m_port, &QSerialPort::errorOccurred, this, &Serial::onError);
    m_presence.setInterval(PresenceCheckMs);
    connect(&m_presence, &QTimer::timeout, this, &Serial::checkPresent);
}

Serial::~Serial()
{
    m_port.disconnect(this);
    closeReader();
    m_port.close();
}

bool Serial::open()
{
    if (isOpen()) {
        m_error = tr("Device (%0) already open").arg(m_portName);
        return false;
    }
    if (!SerialPortList::contains(m_portName)) {
        // Nothing was tried on the port; the device's own default text says so.
        m_error = QIODevice::tr("Unknown error");
        return false;
    }
    // The reader first: a port Qt SerialPort has opened is exclusive, even
    // against another descriptor of this program.
    m_reader = ::open(QFile::encodeName(m_portName).constData(),
                      O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_reader < 0) {
        m_error = qt_error_string(errno);
        qCDebug(lcTrace) << "device failed to open:" << m_error;
        return false;
    }
    if (!m_port.open(QIODevice::WriteOnly)) {
        m_error = m_port.errorString();
        qCDebug(lcTrace) << "device failed to open:" << m_error;
        closeReader();
        return false;
    }
    m_port.setBaudRate(m_baudRate);
    m_readable = new QSocketNotifier(m_reader, QSocketNotifier::Read, this);
    connect(m_readable, &QSocketNotifier::activated, this, &Serial::bytesCame);
    m_error.clear();
    m_node = deviceNode(m_portName);
    m_presence.start();
    qCDebug(lcTrace) << "listening for data on" << m_portName;
    return true;
}

void Serial::close()
{
    m_presence.stop();
    closeReader();
    if (m_port.isOpen()) {
        m_port.close();
    }
}

void Serial::closeReader()
{
    delete m_readable;
    m_readable = nullptr;
    if (m_reader >= 0) {
        ::close(m_reader);
        m_reader = -1;
    }
}

bool Serial::isOpen() const
{
    return m_reader >= 0;
}

QString Serial::errorString() const
{
    return m_error.isEmpty() ? QIODevice::tr("Unknown error") : m_error;
}

// Sized to what waits: a read sets aside as much as it is asked for first.
QByteArray Serial::readAvailable()
{
    if (m_reader < 0 || m_exitQueued) {
        return QByteArray();
    }
    int waiting = 0;
    if (::ioctl(m_reader, FIONREAD, &waiting) != 0) {
        exitOnce();
        return QByteArray();
    }
    if (waiting <= 0) {
        // A port that has hung up reads as empty, or fails.
        if (hungUp()) {
            exitOnce();
        }
        return QByteArray();
    }
    QByteArray bytes(std::min(waiting, BufferSize), Qt::Uninitialized);
    const ssize_t got = ::read(m_reader, bytes.data(), size_t(bytes.size()));
    if (got <= 0) {
        if ((got < 0 && errno != EAGAIN && errno != EINTR) || (got == 0 && hungUp())) {
            exitOnce();
        }
        return QByteArray();
    }
    bytes.truncate(qsizetype(got));
    return bytes;
}

bool Serial::hungUp() const
{
    pollfd watch{m_reader, POLLIN, 0};
    return ::poll(&watch, 1, 0) > 0 && (watch.revents & (POLLHUP | POLLERR | POLLNVAL));
}

void Serial::awaitBytes()
{
    if (m_readable && !m_exitQueued) {
        m_readable->setEnabled(true);
    }
}

// Told once; the reader reads at its own pace and asks again.
void Serial::bytesCame()
{
    m_readable->setEnabled(false);
    emit readyRead();
}

void Serial::onError(QSerialPort::SerialPortError error)
{
    if (isOpen() && (error == QSerialPort::ReadError || error == QSerialPort::ResourceError)) {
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
    if (m_readable) {
        m_readable->setEnabled(false);
    }
    QMetaObject::invokeMethod(this, &Serial::comExit, Qt::QueuedConnection);
}
