/*
 * Builds a complete wire frame that TraceDecoder reads back.
 */
#include "trace/traceframe.h"

QByteArray TraceFrame::encode(unsigned char type, const QByteArray& data)
{
    // At most 255 data bytes, so LEN, which also counts TYPE, is at most 256; 256 wraps to 0,
    // which payloadLength() reads as 256.
    const QByteArray cut = data.left(MaxPayload - 1);
    const auto len = static_cast<unsigned char>(cut.size() + 1);
    // Type 5 with data 01 02 gives LEN 3 and SUM 3+5+1+2 = 11; XOR starts from the same LEN+TYPE
    // value.
    auto sum = static_cast<unsigned char>(len + type);
    auto x = sum;
    QByteArray frame;
    frame.reserve(cut.size() + 8);
    frame.append(char(Start1)).append(char(Start2)).append(char(Start3));
    frame.append(char(len)).append(char(type));
    for (const char c : cut) {
        sum = static_cast<unsigned char>(sum + static_cast<unsigned char>(c));
        x = static_cast<unsigned char>(x ^ static_cast<unsigned char>(c));
    }
    frame.append(cut);
    frame.append(char(sum)).append(char(x)).append(char(End));
    return frame;
}
