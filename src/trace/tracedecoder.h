#pragma once

#include "trace/tracemessage.h"

#include <QElapsedTimer>
#include <QList>

#include <array>
#include <functional>

// Turns the byte stream of one trace link into messages. Each decoder keeps its own receive
// state, so two links never disturb each other; a link resets its decoder when it opens.
//
// Every call decodes all bytes it is given and hands over every frame completed in them,
// in order: the work of a call is bounded by its bytes and no backlog builds up behind a
// burst. A partial frame at the end waits in the receive state for the next call.
//
// A broken preamble, a wrong SUM or a missing end mark costs the frame being received and
// decoding resynchronises on the next 0x55 0xAA 0x7E; a frame shorter than its type needs
// is dropped. Both are counted; notices go to the category corvane.trace, rate-limited.
class TraceDecoder
{
public:
    struct Counters
    {
        quint64 bytes = 0;          // every byte fed
        quint64 frames = 0;         // frames with right SUM and end mark
        quint64 checksumErrors = 0; // frames whose SUM did not match
        quint64 droppedBytes = 0;   // bytes that belonged to no complete frame
        quint64 shortFrames = 0;    // complete frames too short for their type, not dispatched
        quint64 unknownTypes = 0;   // complete frames of a type the tool does not know
    };

    using Sink = std::function<void(const TraceMessage&)>;

    TraceDecoder();

    void feed(const char* data, qsizetype size, const Sink& sink);
    void feed(const QByteArray& bytes, const Sink& sink)
    {
        feed(bytes.constData(), bytes.size(), sink);
    }
    QList<TraceMessage> feed(const QByteArray& bytes);

    // Forgets a partial frame and the counters.
    void reset();
    const Counters& counters() const { return m_counters; }

private:
    enum class State
    {
        Start1,
        Start2,
        Start3,
        Length,
        Payload,
        Sum,
        Xor,
        End
    };

    void drop();
    void note(const char* text, int value = -1);

    State m_state = State::Start1;
    int m_length = 0; // payload bytes announced by LEN
    int m_index = 0;  // payload bytes received
    int m_taken = 0;  // bytes of the frame being received
    unsigned char m_sum = 0;
    std::array<char, TraceFrame::MaxPayload> m_payload{};
    Counters m_counters;

    QElapsedTimer m_noteWindow;
    int m_notesInWindow = 0;
    quint64 m_notesSuppressed = 0;
};
