#include "shell/frame/tracepacer.h"

#include "diagram/canvaswindow.h"
#include "diagram/drawarea.h"
#include "model/project.h"

#include <QRegion>
#include <QWidget>

#include <algorithm>

TracePacer::TracePacer(DrawArea* canvas, QWidget* log, QObject* parent)
    : QObject(parent), m_canvas(canvas), m_log(log)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TracePacer::paintNow);
}

TracePacer::~TracePacer()
{
    holdLog(false);
}

void TracePacer::canvasChanged()
{
    m_canvasPending = true;
    schedule();
}

void TracePacer::logChanged()
{
    // A held widget drops its update requests; letting go repaints it whole
    // (its view, its scroll bars) once.
    holdLog(true);
    schedule();
}

void TracePacer::schedule()
{
    if (m_timer.isActive()) {
        return;
    }
    // The first change after a quiet spell is painted with the next pass of
    // the event loop; later ones wait until a frame's time has passed.
    const qint64 since = m_sinceFrame.isValid() ? m_sinceFrame.elapsed() : FrameMs;
    m_timer.start(int(std::max<qint64>(0, FrameMs - since)));
}

void TracePacer::holdLog(bool held)
{
    if (m_logHeld == held || !m_log) {
        return;
    }
    m_logHeld = held;
    m_log->setUpdatesEnabled(!held);
}

void TracePacer::paintNow()
{
    m_timer.stop();
    m_sinceFrame.start();
    ++m_frames;
    if (m_logWriter) {
        m_logWriter();
    }
    holdLog(false);
    if (!m_canvasPending || !m_canvas) {
        return;
    }
    m_canvasPending = false;
    CanvasWindow* window = m_canvas->window();
    const Project* project = window ? window->canvasProject() : nullptr;
    const Machine* machine = project ? project->currentMachine : nullptr;
    const double zoom = m_canvas->getZoom();
    const QRect marks = m_canvas->selectionMarksRect();
    if (!m_marksKnown || machine != m_machine || zoom != m_zoom) {
        m_canvas->update();
    } else {
        QRegion changed(m_marks);
        changed += marks;
        if (!changed.isEmpty()) {
            m_canvas->update(changed);
        }
    }
    m_marks = marks;
    m_machine = machine;
    m_zoom = zoom;
    m_marksKnown = true;
}
