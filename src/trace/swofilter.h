#pragma once

#include <QByteArray>

// Takes the trace bytes out of the ITM packet stream of a probe's SWO trace port: of each
// packet with the header 0x02 (stimulus port 0, two payload bytes) whose first payload byte is
// 0x08, the second payload byte; everything else is dropped and counted. The state carries
// from one chunk to the next and belongs to this filter alone, so two links never mix.
class SwoFilter
{
public:
    QByteArray feed(const QByteArray& chunk);
    // Back to waiting for a header; the count of dropped bytes starts again.
    void reset();
    quint64 droppedBytes() const { return m_dropped; }

private:
    enum class State
    {
        Header,  // waiting for a packet header
        Marker,  // header seen
        Payload, // first payload byte seen
    };

    State m_state = State::Header;
    quint64 m_dropped = 0;
};
