/*
 * Wraps a TraceDecoder with a pending buffer and a flag that stops nested decoding. A feed() that
 * arrives while a batch is being handled only adds to the buffer; the outer call's loop then
 * decodes it.
 */
#include "trace/tracefeed.h"

void TraceFeed::feed(const QByteArray& bytes, const Batch& batch)
{
    m_pending.append(bytes);
    if (m_feeding) {
        return;
    }
    m_feeding = true;
    while (!m_pending.isEmpty()) {
        // Takes everything waiting, so bytes added during the batch below start a new pass.
        const QByteArray chunk = m_pending;
        m_pending.clear();
        QList<TraceMessage> messages;
        m_decoder.feed(chunk,
                       [&messages](const TraceMessage& message) { messages.append(message); });
        if (!messages.isEmpty() && batch) {
            batch(messages);
        }
    }
    m_feeding = false;
}

void TraceFeed::reset()
{
    m_decoder.reset();
    m_pending.clear();
}
