#include "trace/serialtracelink.h"

#include "trace/serialchannel.h"

SerialTraceLink::SerialTraceLink(TraceLinkSource links, QObject* parent)
    : QObject(parent), m_links(std::move(links))
{
}

SerialTraceLink::~SerialTraceLink()
{
    delete m_serial.data();
}

void SerialTraceLink::setPort(const QString& portName, int baudRate)
{
    m_portName = portName;
    m_baudRate = baudRate;
}

bool SerialTraceLink::openSerial()
{
    if (m_serial) {
        // One link holds one port; a second open would lose the first.
        emit logError(tr("Open failed: %0").arg(tr("Device (%0) already open").arg(m_portName)));
        return false;
    }
    if (m_portName.isEmpty()) {
        emit logError(tr("Unable to open, select a device first."));
        return false;
    }
    QString reason;
    const TraceLinkParts* parts = m_links ? m_links(&reason) : nullptr;
    if (!parts) {
        emit logError(tr("Open failed: %0").arg(reason));
        return false;
    }
    SerialChannel* serial = parts->serialPort(m_portName, m_baudRate, this);
    if (!serial->open()) {
        emit logError(tr("Open failed: %0").arg(serial->errorString()));
        delete serial;
        return false;
    }
    m_serial = serial;
    connect(serial, &SerialChannel::comExit, this, &SerialTraceLink::closeSerialExit);
    connect(serial, &SerialChannel::readyRead, this, &SerialTraceLink::bytesCame);
    ++m_opens;
    m_readAsked = false;
    m_feed.reset();
    emit log(tr("Serial port opened."));
    return true;
}

bool SerialTraceLink::isOpen() const
{
    return m_serial != nullptr;
}

// Drops what waits and lets go of the port. The port is closed here, so it
// can be opened again at once; the object itself goes later, since this may
// run inside its own signal.
void SerialTraceLink::release()
{
    m_feed.reset();
    m_readAsked = false;
    if (m_serial) {
        m_serial->disconnect(this);
        m_serial->close();
        m_serial->deleteLater();
        m_serial = nullptr;
    }
}

void SerialTraceLink::closeSerial()
{
    if (!m_serial) {
        return;
    }
    release();
    emit log(tr("Serial port closed."));
}

void SerialTraceLink::closeSerialExit()
{
    if (!m_serial) {
        return;
    }
    release();
    emit comExit();
    emit log(tr("Serial port exit."));
}

void SerialTraceLink::bytesCame()
{
    if (!m_clock) {
        const quint64 opens = m_opens;
        readPort();
        if (m_serial && m_opens == opens) {
            m_serial->awaitBytes();
        }
        return;
    }
    if (m_readAsked) {
        return;
    }
    m_readAsked = true;
    m_clock([link = QPointer<SerialTraceLink>(this), opens = m_opens] {
        if (link && link->m_opens == opens && link->m_readAsked) {
            link->readAtTick();
        }
    });
}

// Bytes keep coming while a tick finds some: the next tick reads again and
// the port stays quiet meanwhile. A tick that finds none leaves the waiting
// to the port.
void SerialTraceLink::readAtTick()
{
    m_readAsked = false;
    const quint64 opens = m_opens;
    const bool read = readPort();
    if (!m_serial || m_opens != opens) {
        return;
    }
    if (read) {
        bytesCame();
    } else {
        m_serial->awaitBytes();
    }
}

// The port does not signal while this runs, and a handler of the messages
// may spin the event loop: what came meanwhile is read before returning, or
// it would wait for the next bytes of the board. True when bytes were read.
bool SerialTraceLink::readPort()
{
    bool read = false;
    const quint64 opens = m_opens;
    while (m_serial && m_opens == opens) {
        const QByteArray bytes = m_serial->readAvailable();
        if (bytes.isEmpty()) {
            break;
        }
        read = true;
        dataArrived(bytes);
    }
    return read;
}

void SerialTraceLink::dataArrived(const QByteArray& bytes)
{
    m_feed.feed(bytes, [this](const QList<TraceMessage>& batch) { emit messages(batch); });
}
