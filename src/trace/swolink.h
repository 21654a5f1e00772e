#pragma once

#include "trace/qttelnet.h"
#include "trace/swochannel.h"
#include "trace/swofilter.h"

// The debug session's link to the probe's SWO trace port: a telnet connection to "localhost"
// whose every received chunk goes through an SwoFilter and out as trace bytes. A refused, lost
// or peer-closed link is reported once, with the socket's own text.
class SwoLink : public SwoChannel
{
    Q_OBJECT

public:
    struct Counters
    {
        quint64 bytesIn = 0;       // every byte received
        quint64 traceBytesOut = 0; // bytes handed on as trace
        quint64 bytesDropped = 0;  // bytes outside 02 08 xx packets
    };

    explicit SwoLink(QObject* parent = nullptr);

    // Starts a link with a fresh filter and fresh counters.
    void open(quint16 port) override;
    void close() override;
    Counters counters() const;
    QtTelnet& telnet() { return m_telnet; }

private:
    void received(const QByteArray& chunk);
    void failed();

    QtTelnet m_telnet;
    SwoFilter m_filter;
    Counters m_counters;
    bool m_reported = false;
};
