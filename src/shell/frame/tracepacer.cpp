#include "shell/frame/tracepacer.h"

#include "diagram/canvaswindow.h"
#include "diagram/drawarea.h"
#include "model/project.h"

#include <QRegion>

#include <algorithm>
#include <utility>

TracePacer::TracePacer(DrawArea* canvas, QObject* parent) : QObject(parent), m_canvas(canvas)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TracePacer::paintNow);
}

TracePacer::~TracePacer() = default;

void TracePacer::canvasChanged()
{
    m_canvasPending = true;
    schedule();
}

// The lines wait in the window and are written at the frame, so the log
// itself asks for its paint then: only the lines that came in and its scroll
// bar are painted.
void TracePacer::logChanged()
{
    m_logPending = true;
    schedule();
}

void TracePacer::atFrame(std::function<void()> work)
{
    m_atFrame.push_back(std::move(work));
    schedule();
}

void TracePacer::readAtFrame(std::function<void()> read)
{
    m_reads.push_back(std::move(read));
    schedule();
}

void TracePacer::schedule()
{
    if (m_framePosted) {
        return;
    }
    // The first change after a quiet spell, and any that comes once a
    // frame's time has passed, is painted with the next pass of the event
    // loop; earlier ones wait for a change that comes later or the timer.
    // While the board is read at the frames, what a read brings keeps the
    // reads' pace, and no change comes to paint a read's frame: it has a time
    // of its own.
    const bool reading = m_reading || !m_reads.empty();
    const int pace = reading ? ReadFrameMs : FrameMs;
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : pace;
    if (since >= pace) {
        m_framePosted = true;
        m_timer.stop();
        QMetaObject::invokeMethod(this, &TracePacer::postedFrame, Qt::QueuedConnection);
        return;
    }
    const int due = int((reading ? ReadFrameMs : FrameMs + LateMs) - since);
    if (!m_timer.isActive() || m_timer.remainingTime() > due) {
        m_timer.start(due);
    }
}

// A frame painted at once since it was posted has left nothing for it.
void TracePacer::postedFrame()
{
    if (m_framePosted) {
        paintNow();
    }
}

void TracePacer::paintNow()
{
    m_framePosted = false;
    m_timer.stop();
    m_sinceFrame.start();
    ++m_frames;
    // Reads may ask for the next frame again.
    const bool reading = std::exchange(m_reading, true);
    for (const auto& read : std::exchange(m_reads, {})) {
        read();
    }
    m_reading = reading;
    m_logPending = false;
    if (m_logWriter) {
        m_logWriter();
    }
    // Work may ask for the next frame again.
    for (const auto& run : std::exchange(m_atFrame, {})) {
        run();
    }
    paintCanvas();
    // What the frame itself changed before it was painted asked for a frame
    // that has nothing left to paint.
    if (m_reads.empty() && m_atFrame.empty() && !m_canvasPending && !m_logPending) {
        m_framePosted = false;
        m_timer.stop();
    }
}

void TracePacer::paintCanvas()
{
    if (!m_canvasPending || !m_canvas) {
        return;
    }
    m_canvasPending = false;
    CanvasWindow* window = m_canvas->window();
    const Project* project = window ? window->canvasProject() : nullptr;
    const Machine* machine = project ? project->currentMachine : nullptr;
    const double zoom = m_canvas->getZoom();
    const QList<DrawArea::Mark> marks = m_canvas->selectionMarks();
    if (!m_marksKnown || machine != m_machine || zoom != m_zoom) {
        m_canvas->update();
    } else {
        QRegion changed;
        for (const DrawArea::Mark& mark : m_marks) {
            if (!marks.contains(mark)) {
                changed += mark.rect;
            }
        }
        for (const DrawArea::Mark& mark : marks) {
            if (!m_marks.contains(mark)) {
                changed += mark.rect;
            }
        }
        if (!changed.isEmpty()) {
            m_canvas->update(changed);
        }
    }
    m_marks = marks;
    m_machine = machine;
    m_zoom = zoom;
    m_marksKnown = true;
}
