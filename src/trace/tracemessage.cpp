/*
 * Turns a frame's payload into the fields of its type, checking the length first. summary()
 * formats those fields again for logs.
 */
#include "trace/tracemessage.h"

namespace {
QString textAt(const TraceFrame& frame, int from, int to)
{
    // Reads the payload directly, not through at(), so callers must check the range.
    return QString::fromUtf8(frame.payload().constData() + from, to - from);
}
} // namespace

TraceMessage::Read TraceMessage::fromFrame(const TraceFrame& frame, TraceMessage& message)
{
    // Starts empty, so a Short result or another type leaves fields from an earlier read cleared.
    message = TraceMessage();
    message.type = frame.type();
    const int size = frame.size();
    switch (message.type) {
    case 4:
    case 5:
    case 7:
        if (size < 3) {
            return Read::Short;
        }
        message.kind = message.type == 4   ? Kind::Event
                       : message.type == 5 ? Kind::State
                                           : Kind::PriorEvent;
        message.id = frame.at(1);
        message.value = frame.at(2);
        return Read::Ok;
    case 6: {
        if (size < 3) {
            return Read::Short;
        }
        const int n = frame.at(2);
        // The name length is read from the frame, so the name must end inside it; the text takes
        // what follows.
        if (3 + n > size) {
            return Read::Short;
        }
        message.kind = Kind::Trace;
        message.id = frame.at(1);
        message.name = textAt(frame, 3, 3 + n);
        // Payload 06 01 02 'a' 'b' '7' gives id 1, name "ab" and text "7".
        message.text = textAt(frame, 3 + n, size);
        return Read::Ok;
    }
    case 8:
        if (size < 6) {
            return Read::Short;
        }
        message.kind = Kind::Timeout;
        message.id = frame.at(1);
        // The tick is little-endian: bytes 10 27 00 00 give 10000.
        message.tick = quint32(frame.at(2)) | quint32(frame.at(3)) << 8 |
                       quint32(frame.at(4)) << 16 | quint32(frame.at(5)) << 24;
        return Read::Ok;
    case 9:
    case 10: {
        if (size < 2) {
            return Read::Short;
        }
        const int n = frame.at(1);
        if (2 + n > size) {
            return Read::Short;
        }
        message.kind = message.type == 9 ? Kind::Error : Kind::Assert;
        message.name = textAt(frame, 2, 2 + n);
        message.text = textAt(frame, 2 + n, size);
        return Read::Ok;
    }
    default:
        message.kind = Kind::Unknown;
        // An empty payload gives type -1 and lands here as Unknown.
        return Read::Ok;
    }
}

QString TraceMessage::summary() const
{
    switch (kind) {
    case Kind::Trace:
        return QStringLiteral("%1:%2 %3=%4").arg(type).arg(id).arg(name, text);
    case Kind::Error:
    case Kind::Assert:
        return QStringLiteral("%1:%2:%3").arg(type).arg(name, text);
    case Kind::Timeout:
        return QStringLiteral("%1:%2 %3").arg(type).arg(id).arg(tick);
    case Kind::Unknown:
        return QStringLiteral("%1:?").arg(type);
    default:
        // Event, State and PriorEvent all print the id and value.
        return QStringLiteral("%1:%2 %3").arg(type).arg(id).arg(value);
    }
}
