#pragma once

#include "diagram/drawarea.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <functional>
#include <vector>

class Machine;

// A board tracing at full rate changes the lit state and the trace log a
// hundred times a second and more; a screen needs far fewer frames. The
// changes are painted together, at most FramesPerSecond times a second:
// on the canvas only the marks that went out and came in (none when the
// frame finds the same marks lit as the last one), in the log the lines
// written since the last frame. The model changes at once; the log's
// lines are written with the frame, and the log paints what they changed.
//
// A link that reads the board at the frames (readAtFrame) is read first in
// each frame, so what it brings is painted in that frame; while it asks again
// the frames come ReadFrameMs apart on the pacer's timer, and what its bytes
// change waits for that pace too. Changes that come otherwise come with a
// wake-up of the event loop anyway: a frame that is due when a change comes
// is painted with that pass of the loop, and the timer catches only the last
// changes, at most LateMs after the frame was due.
class TracePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int FramesPerSecond = 25;
    static constexpr int FrameMs = 1000 / FramesPerSecond;
    static constexpr int LateMs = 10;
    // A board that streams is read and painted 15 times a second. Each frame
    // costs about the same whatever it brings (its widgets are painted on
    // cold caches), so fewer frames are what keeps the session light; bytes
    // wait in the port at most one frame, and reach the screen well within a
    // tenth of a second.
    static constexpr int ReadFramesPerSecond = 15;
    static constexpr int ReadFrameMs = 1000 / ReadFramesPerSecond;

    TracePacer(DrawArea* canvas, QObject* parent = nullptr);
    ~TracePacer() override;

    // The lit states or transitions changed.
    void canvasChanged();
    // Lines were written to the log or it was cleared.
    void logChanged();
    // Writes the lines that wait for the frame into the log; called first
    // in each frame.
    void setLogWriter(std::function<void()> writer) { m_logWriter = std::move(writer); }
    // Runs work in the next frame, after the log's lines, before the canvas.
    void atFrame(std::function<void()> work);
    // Runs a read of the board first in the next frame, which is due
    // ReadFrameMs after the last one.
    void readAtFrame(std::function<void()> read);
    // Paints what waits now, without waiting for the frame.
    void paintNow();
    // Frames painted so far.
    int frames() const { return m_frames; }

private:
    void schedule();
    void postedFrame();
    void paintCanvas();

    QPointer<DrawArea> m_canvas;
    std::function<void()> m_logWriter;
    std::vector<std::function<void()>> m_atFrame;
    std::vector<std::function<void()>> m_reads;
    QTimer m_timer;
    QElapsedTimer m_sinceFrame;
    bool m_canvasPending = false;
    bool m_logPending = false;
    bool m_framePosted = false;
    bool m_reading = false;
    // What the last frame painted lit, and of which machine at which zoom:
    // another machine or zoom is painted whole.
    QList<DrawArea::Mark> m_marks;
    const Machine* m_machine = nullptr;
    double m_zoom = 0;
    bool m_marksKnown = false;
    int m_frames = 0;
};
