/*
 * Decodes the trace frame format byte by byte with a state machine whose fields keep a partial
 * frame between calls. Each completed frame is read into a TraceMessage and passed to a sink, or
 * collected into a list by the QByteArray overload. Every failure goes through drop(), which
 * counts the bytes of the frame so far as dropped and waits for Start1 again. Notices go to
 * lcTrace through note(), which allows NotesPerSecond in each one-second window and reports how
 * many it held back.
 */
#include "trace/tracedecoder.h"

#include "trace/tracelog.h"

namespace {
// A link carrying garbage can raise a notice per byte; a few per second tell the story.
constexpr int NotesPerSecond = 10;
} // namespace

TraceDecoder::TraceDecoder()
{
    // Starts the first notice window.
    m_noteWindow.start();
}

void TraceDecoder::reset()
{
    m_state = State::Start1;
    m_length = 0;
    m_index = 0;
    m_taken = 0;
    m_sum = 0;
    m_counters = Counters();
    m_notesInWindow = 0;
    m_notesSuppressed = 0;
    m_noteWindow.restart();
}

QList<TraceMessage> TraceDecoder::feed(const QByteArray& bytes)
{
    QList<TraceMessage> messages;
    feed(bytes.constData(), bytes.size(),
         [&messages](const TraceMessage& message) { messages.append(message); });
    return messages;
}

void TraceDecoder::drop()
{
    // m_taken counts every byte since the frame began, including the byte that broke it.
    m_counters.droppedBytes += quint64(m_taken);
    m_taken = 0;
    m_state = State::Start1;
}

void TraceDecoder::note(const char* text, int value)
{
    // The count of held-back notices is logged only when a later notice opens a new window.
    if (m_noteWindow.elapsed() >= 1000) {
        if (m_notesSuppressed > 0) {
            qCDebug(lcTrace, "%llu trace notices suppressed", m_notesSuppressed);
        }
        m_noteWindow.restart();
        m_notesInWindow = 0;
        m_notesSuppressed = 0;
    }
    if (m_notesInWindow >= NotesPerSecond) {
        ++m_notesSuppressed;
        return;
    }
    ++m_notesInWindow;
    // A negative value means the notice has no number to print.
    if (value >= 0) {
        qCDebug(lcTrace, "%s %d", text, value);
    } else {
        qCDebug(lcTrace, "%s", text);
    }
}

void TraceDecoder::feed(const char* data, qsizetype size, const Sink& sink)
{
    // A null or empty chunk is not counted in bytes.
    if (!data || size <= 0) {
        return;
    }
    m_counters.bytes += quint64(size);
    for (qsizetype i = 0; i < size; ++i) {
        const auto byte = static_cast<unsigned char>(data[i]);
        ++m_taken;
        switch (m_state) {
        case State::Start1:
            if (byte == TraceFrame::Start1) {
                m_state = State::Start2;
            } else {
                note("55 error", byte);
                drop();
            }
            break;
        case State::Start2:
        case State::Start3: {
            const bool second = m_state == State::Start2;
            if (byte == (second ? TraceFrame::Start2 : TraceFrame::Start3)) {
                m_state = second ? State::Start3 : State::Length;
            } else {
                note(second ? "AA error" : "7E error");
                // The byte that broke the preamble may itself start the next frame.
                --m_taken;
                drop();
                if (byte == TraceFrame::Start1) {
                    m_taken = 1;
                    m_state = State::Start2;
                } else {
                    m_counters.droppedBytes += 1;
                }
            }
            break;
        }
        case State::Length:
            // LEN is never below 1 and at most MaxPayload, so the payload fits m_payload and the
            // Payload state always ends.
            m_length = TraceFrame::payloadLength(byte);
            m_index = 0;
            // SUM covers LEN and every payload byte, modulo 256, as TraceFrame::encode builds it.
            m_sum = byte;
            m_state = State::Payload;
            break;
        case State::Payload:
            m_payload[size_t(m_index++)] = char(byte);
            m_sum = static_cast<unsigned char>(m_sum + byte);
            if (m_index == m_length) {
                m_state = State::Sum;
            }
            break;
        case State::Sum:
            if (byte == m_sum) {
                m_state = State::Xor;
            } else {
                note("check sum error");
                ++m_counters.checksumErrors;
                drop();
            }
            break;
        case State::Xor:
            // The sender's XOR byte is not checked: SUM already guards the frame.
            m_state = State::End;
            break;
        case State::End:
            // A wrong end byte is dropped with the frame and is not tried as a new Start1.
            if (byte != TraceFrame::End) {
                note("end mark error", byte);
                drop();
                break;
            }
            // The frame is complete, so none of its bytes count as dropped.
            m_taken = 0;
            m_state = State::Start1;
            ++m_counters.frames;
            {
                const TraceFrame frame(QByteArray(m_payload.data(), m_length));
                TraceMessage message;
                if (TraceMessage::fromFrame(frame, message) == TraceMessage::Read::Short) {
                    ++m_counters.shortFrames;
                    note("short frame of type", frame.type());
                    // A short frame is counted and noted but never reaches the sink.
                    break;
                }
                if (message.kind == TraceMessage::Kind::Unknown) {
                    ++m_counters.unknownTypes;
                    // An unknown type is still handed to the sink, with Kind::Unknown.
                    note("unkown data of type", frame.type());
                }
                if (sink) {
                    sink(message);
                }
            }
            break;
        }
    }
}
