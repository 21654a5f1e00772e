#pragma once

#include <QByteArray>

// One complete trace frame as it came off the wire, checksum and end mark verified:
//   0x55 0xAA 0x7E, LEN, TYPE, data (LEN - 1 bytes), SUM, XOR, 0x0D
// The payload is TYPE followed by the data; a LEN of 0 stands for 256 payload bytes.
class TraceFrame
{
public:
    TraceFrame() = default;
    explicit TraceFrame(const QByteArray& payload) : m_payload(payload) {}

    static constexpr unsigned char Start1 = 0x55;
    static constexpr unsigned char Start2 = 0xAA;
    static constexpr unsigned char Start3 = 0x7E;
    static constexpr unsigned char End = 0x0D;
    static constexpr int MaxPayload = 256;

    // The payload length a LEN byte announces.
    static int payloadLength(unsigned char len) { return len == 0 ? MaxPayload : len; }

    // The whole frame for a type and its data, as the firmware's sender builds it; data
    // longer than 255 bytes is cut (LEN is one byte).
    static QByteArray encode(unsigned char type, const QByteArray& data);

    int type() const { return m_payload.isEmpty() ? -1 : static_cast<unsigned char>(m_payload[0]); }
    const QByteArray& payload() const { return m_payload; }
    int size() const { return int(m_payload.size()); }
    // Payload byte i, 0 for a position outside the payload.
    unsigned char at(int i) const
    {
        return i >= 0 && i < m_payload.size() ? static_cast<unsigned char>(m_payload[i]) : 0;
    }

private:
    QByteArray m_payload;
};
