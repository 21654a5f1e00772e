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
// the frames come ReadFrameMs apart on the pacer's timer. Changes that come
// otherwise come with a wake-up of the event loop anyway: a frame that is due
// when a change comes is painted with that pass of the loop, and the timer
// catches only the last changes, at most LateMs after the frame was due.
class TracePacer : public QObject
{
    Q_OBJECT

public:
    static constexpr int FramesPerSecond = 25;
    static constexpr int FrameMs = 1000 / FramesPerSecond;
    static constexpr int LateMs = 10;
    // Frames that wait for a change after they are due come about halfway
    // into LateMs with a board tracing at full rate; the frames a read asks
    // for keep that pace (22 a second), each paint costing what it does.
    static constexpr int ReadFrameMs = FrameMs + LateMs / 2;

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
    // What the last frame painted lit, and of which machine at which zoom:
    // another machine or zoom is painted whole.
    QList<DrawArea::Mark> m_marks;
    const Machine* m_machine = nullptr;
    double m_zoom = 0;
    bool m_marksKnown = false;
    int m_frames = 0;
};
