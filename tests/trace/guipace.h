#pragma once

// Watches a 20 ms GUI timer while a test runs: the worst gap between two of
// its ticks tells whether the event loop kept its pace.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class GuiPace
{
public:
    GuiPace()
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { tick(); });
    }

    void start()
    {
        m_clock.start();
        m_last = 0;
        m_worstGap = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 worstGapMs() const { return m_worstGap; }

private:
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_worstGap = qMax(m_worstGap, now - m_last);
        m_last = now;
    }

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_worstGap = 0;
};
