#pragma once

#include "services/livedisplay.h"
#include "trace/tracefeed.h"

class LiveTaskDisplay;
class TraceHost;

// The live display of a debug session, fed by the debug session with the
// bytes of the probe's trace port. A target error or assertion only shows
// its box: the debug session goes on.
class SimulatorData : public LiveDisplay
{
    Q_OBJECT

public:
    SimulatorData(QObject* parent, TraceHost* host);

    void resetTaskMemory() override;
    void taskInit(int id, bool clear) override;
    void endSession() override;

    LiveTaskDisplay* display() const { return m_display; }
    const TraceDecoder::Counters& counters() const { return m_feed.counters(); }

public slots:
    void onDataRx(const QByteArray& bytes) override;

private:
    TraceHost* m_host;
    LiveTaskDisplay* m_display;
    TraceFeed m_feed;
    bool m_active = false;
};
