/*
 * Passes the bytes of a telnet connection through an SwoFilter and emits what the filter keeps as
 * trace bytes. It counts bytes in and out, and takes the dropped count from the filter. Each
 * open() starts fresh, and at most one link error is emitted per open.
 */
#include "trace/swolink.h"

#include <QTcpSocket>

SwoLink::SwoLink(QObject* parent) : SwoChannel(parent)
{
    connect(&m_telnet, &QtTelnet::rawData, this, &SwoLink::received);
    connect(&m_telnet, &QtTelnet::connectionError, this, &SwoLink::failed);
}

void SwoLink::open(quint16 port)
{
    m_filter.reset();
    // The drop count is not kept here; counters() reads it from the filter, which reset() above
    // has cleared.
    m_counters = Counters();
    // Allows the next connection error to be reported again.
    m_reported = false;
    m_telnet.connectToHost(QStringLiteral("localhost"), port);
}

void SwoLink::close()
{
    m_telnet.close();
}

SwoLink::Counters SwoLink::counters() const
{
    Counters counters = m_counters;
    // The filter is the only place that counts dropped bytes.
    counters.bytesDropped = m_filter.droppedBytes();
    return counters;
}

void SwoLink::received(const QByteArray& chunk)
{
    const QByteArray kept = m_filter.feed(chunk);
    // Counts the whole chunk, not only the kept bytes.
    m_counters.bytesIn += quint64(chunk.size());
    m_counters.traceBytesOut += quint64(kept.size());
    emit traceBytes(kept);
}

void SwoLink::failed()
{
    // Every error after the first is ignored until the next open().
    if (m_reported)
        return;
    m_reported = true;
    emit linkError(m_telnet.socket()->errorString());
}
