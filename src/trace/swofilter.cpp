/*
 * Keeps one trace byte from each packet that begins with Header and Marker and drops the rest, one
 * byte at a time. Its state lives in the object, so a packet split across two chunks is still
 * found. Dropped bytes are counted until reset().
 */
#include "trace/swofilter.h"

namespace {
constexpr char Header = 0x02;
constexpr char Marker = 0x08;
} // namespace

QByteArray SwoFilter::feed(const QByteArray& chunk)
{
    QByteArray kept;
    for (const char byte : chunk) {
        switch (m_state) {
        case State::Header:
            // A byte other than Header is dropped and the filter keeps waiting.
            if (byte == Header)
                m_state = State::Marker;
            else
                ++m_dropped;
            break;
        case State::Marker:
            // Not looked at again as a header: a 0x02 here costs the packet it would begin.
            if (byte == Marker) {
                m_state = State::Payload;
            } else {
                // Counts the header already taken and the byte that broke the packet.
                m_dropped += 2;
                m_state = State::Header;
            }
            break;
        case State::Payload:
            // Only the byte after Header and Marker is kept; the filter then waits for the next
            // header.
            kept.append(byte);
            m_state = State::Header;
            break;
        }
    }
    return kept;
}

void SwoFilter::reset()
{
    m_state = State::Header;
    m_dropped = 0;
}
