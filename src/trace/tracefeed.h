#pragma once

#include "trace/tracedecoder.h"
#include "trace/tracemessage.h"

#include <QByteArray>
#include <QList>

#include <functional>

// A decoder with the bytes waiting for it. Each call decodes what waits and
// hands the messages of that call over as one batch. No decoder is ever
// re-entered: bytes that arrive while a batch is being handled (a handler
// that spins the event loop) wait, and are decoded when that batch's call
// has returned. reset() drops them.
class TraceFeed
{
public:
    using Batch = std::function<void(const QList<TraceMessage>&)>;

    void feed(const QByteArray& bytes, const Batch& batch);
    void reset();
    const TraceDecoder::Counters& counters() const { return m_decoder.counters(); }

private:
    TraceDecoder m_decoder;
    QByteArray m_pending;
    bool m_feeding = false;
};
