#include "drawarea.h"

#include "canvaswindow.h"
#include "draw.h"
#include "grid.h"
#include "machine.h"
#include "project.h"
#include "selection.h"
#include "zoom.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

Machine* shownMachine(const CanvasWindow* window)
{
    const Project* project = window ? window->canvasProject() : nullptr;
    return project ? project->currentMachine : nullptr;
}

void setBackgroundBrush(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

DrawArea::DrawArea(QWidget* parent, CanvasWindow* window, const QString& name)
    : QWidget(parent), m_window(window)
{
    setObjectName(name);
    setBackgroundBrush(this, palette().color(QPalette::Window));
    m_savedCursor = QCursor(Qt::ArrowCursor);
    setMouseTracking(true);
    setAcceptDrops(true);
    resetState();
    m_zoom = std::make_unique<Zoom>();
    m_selection = new Selection(this);
    m_draw = new Draw(this, window ? window->canvasOptions() : nullptr, window);
    m_grid = std::make_unique<Grid>(window ? window->canvasOptions() : nullptr);
    if (window)
        connect(m_selection, &Selection::updateAll, this, [window] { window->updateAll(); });
}

DrawArea::~DrawArea() = default;

double DrawArea::getZoom() const
{
    return m_zoom->value();
}

void DrawArea::updateBackground()
{
    setBackgroundBrush(this,
                       shownMachine(m_window) ? QColor(255, 255, 255) : QColor(220, 220, 220));
}

void DrawArea::resetState()
{
    m_leftPressed = false;
    m_middlePressed = false;
    m_dragging = false;
    m_panning = false;
}

void DrawArea::zoomAbout(const QPoint& point, bool in)
{
    const QPoint p = point.x() == -1 ? pressPosition() : point;
    setUpdatesEnabled(false);
    m_zoom->step(this, in);
    // Scrolled and reported even when the step was refused at a bound.
    if (in)
        emit scrollWidgetTo(int(p.x() * Zoom::stepFactor), int(p.y() * Zoom::stepFactor));
    else
        emit scrollWidgetTo(int(p.x() / Zoom::stepFactor), int(p.y() / Zoom::stepFactor));
    emit zoomedToPercentage(int(m_zoom->value() * 100.0 + 0.5));
    setUpdatesEnabled(true);
    repaint();
}

void DrawArea::zoomIn(const QPoint& point)
{
    zoomAbout(point, true);
}

void DrawArea::zoomIn()
{
    zoomAbout(QPoint(-1, -1), true);
}

void DrawArea::zoomOut(const QPoint& point)
{
    zoomAbout(point, false);
}

void DrawArea::zoomOut()
{
    zoomAbout(QPoint(-1, -1), false);
}

void DrawArea::zoomReset()
{
    setUpdatesEnabled(false);
    m_zoom->reset(this);
    emit zoomedToPercentage(100);
    setUpdatesEnabled(true);
    repaint();
}

void DrawArea::resizeContents(int width, int height, bool allowSmaller)
{
    if (!allowSmaller) {
        width = qMax(width, this->width());
        height = qMax(height, this->height());
    }
    resize(width, height);
}

void DrawArea::resizeContents(int width, int height)
{
    resizeContents(width, height, true);
}

void DrawArea::resizeContentsNotSmaller(int width, int height)
{
    resizeContents(width, height, false);
}

void DrawArea::paintEvent(QPaintEvent*)
{
    Machine* machine = shownMachine(m_window);
    if (!machine)
        return;
    QPainter painter(this);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const double zoom = m_zoom->value();
    m_draw->drawStates(machine, &painter, 0, 0, zoom);
    m_draw->drawTransitions(machine, &painter, 0, 0, zoom);
    if (machine->draw_it)
        m_draw->drawInitialTransition(machine, machine->initialTransition, &painter, 0, 0, zoom,
                                      &m_initialArrowRect, false, false);
    if (m_dragging)
        paintDragOverlay(&painter);
}

void DrawArea::paintDragOverlay(QPainter*) {}

void DrawArea::mousePressEvent(QMouseEvent* event)
{
    // Zooming without a point zooms about the last left press.
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_pressX = p.x();
        m_pressY = p.y();
    }
}

void DrawArea::mouseMoveEvent(QMouseEvent*) {}

void DrawArea::mouseReleaseEvent(QMouseEvent*) {}

void DrawArea::mouseDoubleClickEvent(QMouseEvent*) {}
