/*
 * Shows the project's current machine on a widget and turns mouse, wheel, tooltip and drop events
 * into edits and view changes. Painting goes through Draw, either straight onto the exposed part
 * or, during frame and rubber-band drags with scene caching on, from a SceneCache with only the
 * overlay painted each frame. Gestures share four flags: a press sets m_leftPressed or
 * m_middlePressed, the first move turns it into m_dragging or m_panning, and release or escape
 * clears them. Zoom changes go to a Zoom object, and scrolling is asked for through the
 * scrollWidget and scrollWidgetTo signals. selectionMarks reports, in pixels, where selected
 * objects are drawn.
 */
#include "diagram/drawarea.h"

#include "diagram/canvasdrop.h"
#include "diagram/canvaswindow.h"
#include "diagram/draw.h"
#include "diagram/grid.h"
#include "diagram/pendingtransition.h"
#include "diagram/pixels.h"
#include "diagram/scenecache.h"
#include "diagram/selecttool.h"
#include "diagram/tooltipsv.h"
#include "diagram/zoom.h"
#include "files/options.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"

#include <QCoreApplication>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <iterator>

namespace {

// Null when there is no window or no project; most handlers return early on null.
Machine* shownMachine(const CanvasWindow* window)
{
    const Project* project = window ? window->canvasProject() : nullptr;
    return project ? project->currentMachine : nullptr;
}

// Sets the brush for every colour group of the background role, and turns on auto-fill so that Qt
// paints it before each paintEvent.
void setBackgroundBrush(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::All, widget->backgroundRole(), QBrush(colour));
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A point on the right or bottom edge (x == width) still counts as inside.
bool outside(const QWidget* widget, const QPoint& p)
{
    return p.x() < 0 || p.y() < 0 || p.x() > widget->width() || p.y() > widget->height();
}

} // namespace

// resetState runs before m_selectTool and m_pending exist, which is why it checks them for null.
// m_selection and m_grid are made before the tool that takes them. With no window, options are
// null and the selection's updateAll and the tool's messages are not forwarded.
DrawArea::DrawArea(QWidget* parent, CanvasWindow* window, const QString& name)
    : QWidget(parent), m_window(window)
{
    setObjectName(name);
    setBackgroundBrush(this, palette().color(QPalette::Window));
    setMouseTracking(true);
    setAcceptDrops(true);
    resetState();
    m_zoom = std::make_unique<Zoom>();
    m_selection = new Selection(this);
    m_draw = new Draw(this, window ? window->canvasOptions() : nullptr, window);
    m_grid = std::make_unique<Grid>(window ? window->canvasOptions() : nullptr);
    m_toolTip = new ToolTipSV(this);
    m_selectTool = new SelectTool(m_selection, m_grid.get(), this);
    m_pending = std::make_unique<PendingTransition>();
    m_scene = std::make_unique<SceneCache>();
    m_drop = std::make_unique<CanvasDrop>(this, window);
    if (window)
        connect(m_selection, &Selection::updateAll, this, [window] { window->updateAll(); });
    connect(m_selection, &Selection::repaintCanvas, this, [this] { repaint(); });
    connect(m_selectTool, &SelectTool::updateCanvasSize, this, &DrawArea::updateCanvasSize);
    if (window) {
        connect(m_selectTool, &SelectTool::message, this,
                [window](const QString& text, int ms) { window->sbMessage(text, ms); });
    }
}

DrawArea::~DrawArea() = default;

double DrawArea::getZoom() const
{
    return m_zoom->value();
}

// White while a machine is shown, grey when the canvas is empty.
void DrawArea::updateBackground()
{
    setBackgroundBrush(this,
                       shownMachine(m_window) ? QColor(255, 255, 255) : QColor(220, 220, 220));
}

// Clears gesture flags and the context object but leaves the selection as it is.
void DrawArea::resetState()
{
    m_leftPressed = false;
    m_middlePressed = false;
    m_dragging = false;
    m_panning = false;
    m_contextObject = nullptr;
    // The constructor resets before the tool exists.
    if (m_selectTool)
        m_selectTool->reset();
    if (m_pending)
        m_pending->clear();
}

// An x of -1 means no point was given, so pressPosition() is used. Updates stay off while the zoom
// step resizes the widget and the scroll is asked for, so no half-updated frame is painted. The
// percentage is rounded: 1.25 gives 125.5, which truncates to 125.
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

// Always reports 100, whatever the zoom was before.
void DrawArea::zoomReset()
{
    setUpdatesEnabled(false);
    m_zoom->reset(this);
    emit zoomedToPercentage(100);
    setUpdatesEnabled(true);
    repaint();
}

// With allowSmaller false the widget only grows: at 800x600, a request for 500x900 becomes
// 800x900.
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

// Without a machine the cache is dropped and only the auto-filled grey background shows.
void DrawArea::paintEvent(QPaintEvent* event)
{
    Machine* machine = shownMachine(m_window);
    if (!machine) {
        m_scene->clear();
        return;
    }
    QPainter painter(this);
    const double zoom = m_zoom->value();
    if (m_sceneCaching && sceneStill()) {
        // Each frame of the drag copies the scene and paints the overlay: a
        // large task painted whole takes longer than a frame.
        const QRect exposed = event->rect();
        if (!m_scene->covers(exposed, machine, zoom, size())) {
            // The render area is the visible part united with the exposed rect, so later frames of
            // the same drag are covered without rendering again. The label rect of this render is
            // thrown away, so m_initialArrowRect keeps its value from the last direct paint.
            m_scene->render(visibleRegion().boundingRect() | exposed, machine, zoom, *this,
                            [this, machine, zoom](QPainter* p, int x, int y) {
                                QRect arrowText;
                                paintScene(p, machine, x, y, zoom, &arrowText);
                            });
        }
        m_scene->drawTo(&painter, exposed);
        // Matches the state paintScene leaves, so the overlay paints the same way on both paths.
        painter.setBrush(Qt::NoBrush);
        painter.setRenderHint(QPainter::Antialiasing, true);
    } else {
        m_scene->clear();
        // What lies wholly outside the exposed part is not painted at all.
        painter.setClipRect(event->rect());
        // Only this path updates m_initialArrowRect, which the arrow drag and selectionMarks use.
        paintScene(&painter, machine, 0, 0, zoom, &m_initialArrowRect);
    }
    if (m_dragging)
        paintDragOverlay(&painter);
}

// The initial arrow is painted last, over transitions, which are painted over states.
void DrawArea::paintScene(QPainter* painter, Machine* machine, int offsetX, int offsetY,
                          double zoom, QRect* initialArrowRect)
{
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, true);
    m_draw->drawStates(machine, painter, offsetX, offsetY, zoom);
    m_draw->drawTransitions(machine, painter, offsetX, offsetY, zoom);
    if (machine->draw_it)
        m_draw->drawInitialTransition(machine, machine->initialTransition, painter, offsetX,
                                      offsetY, zoom, initialArrowRect, false, false);
}

// Only these two drags, in Select mode, are painted from the cached scene, which is reused while
// it still covers the exposed part at the same zoom and size.
bool DrawArea::sceneStill() const
{
    if (!m_dragging || !m_selectTool || inputMode() != CanvasMode::Select)
        return false;
    const SelectTool::Drag kind = m_selectTool->dragKind();
    return kind == SelectTool::Drag::Frame || kind == SelectTool::Drag::RubberBand;
}

void DrawArea::setSceneCaching(bool on)
{
    m_sceneCaching = on;
    // A scene painted under the old setting is not reused.
    m_scene->clear();
}

void DrawArea::paintDragOverlay(QPainter* painter)
{
    Machine* machine = shownMachine(m_window);
    if (!machine)
        return;
    const double zoom = getZoom();
    const CanvasMode mode = inputMode();
    // The preview flag (dotted, no label) is on only when the task has outputs.
    if (mode == CanvasMode::NewEdge && m_pending->isPending()) {
        // Dotted and without label when the task has outputs to show.
        m_draw->drawTransition(machine, m_pending->transition(), painter, 0, 0, zoom,
                               machine->numout > 0, false);
    } else if (mode == CanvasMode::Select) {
        paintSelectOverlay(painter, machine, zoom);
    }
}

// Three cases: a transition handle draws the edited copy; any other handle draws the dragged copy
// of the initial arrow; no handle draws the drag frame.
void DrawArea::paintSelectOverlay(QPainter* painter, Machine* machine, double zoom)
{
    const SelectTool& tool = *m_selectTool;
    const SelectHandle handle = tool.handle();
    if (transitionHandle(handle)) {
        if (tool.editCopy())
            m_draw->drawTransition(machine, tool.editCopy(), painter, 0, 0, zoom, true,
                                   tool.selfLoopPreview());
        return;
    }
    if (handle != SelectHandle::None) {
        if (tool.arrowCopy()) {
            QRect label;
            m_draw->drawInitialTransition(machine, tool.arrowCopy(), painter, 0, 0, zoom, &label,
                                          true, false);
        }
        return;
    }
    const DRect& f = tool.frame();
    QPen pen(Qt::black, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    QRect rect;
    // With nothing selected the frame is a solid rubber band from truncated corners; a press on a
    // selected object gives a dotted frame from f.toRect().
    if (m_selection->selectedStates().isEmpty()) {
        rect = QRect(QPoint(truncToInt(f.x1), truncToInt(f.y1)),
                     QPoint(truncToInt(f.x2), truncToInt(f.y2)));
    } else if (tool.pressOnSelected()) {
        pen.setStyle(Qt::DotLine);
        rect = f.toRect();
    } else {
        // States are selected and a band is drawn over them: its release
        // still inverts what it covers, but it is not shown.
        return;
    }
    // Model units are painted directly: the viewport is the window scaled.
    const QRect window = painter->window();
    // At zoom 2 a 1000x800 window gets a 2000x1600 viewport, so rect, given in model units, is
    // scaled to pixels.
    painter->setViewport(0, 0, toPixelSize(zoom * window.width()),
                         toPixelSize(zoom * window.height()));
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
}

CanvasMode DrawArea::inputMode() const
{
    // Without a window the canvas behaves as in Select mode.
    return m_window ? m_window->canvasInputMode() : CanvasMode::Select;
}

bool DrawArea::connectionViewShown() const
{
    return m_window && m_window->canvasViewKind() == ViewKind::Connections;
}

void DrawArea::clearContext()
{
    m_contextObject = nullptr;
    m_selection->setContext(nullptr, ObjectKind::None);
}

// Unlike zoomAbout, this neither reports the percentage nor turns updates back on; the caller has
// to call setUpdatesEnabled(true).
void DrawArea::stepZoomAt(const QPoint& p, bool in)
{
    setUpdatesEnabled(false);
    m_zoom->step(this, in);
    if (in)
        emit scrollWidgetTo(truncToInt(p.x() * Zoom::stepFactor),
                            truncToInt(p.y() * Zoom::stepFactor));
    else
        emit scrollWidgetTo(truncToInt(p.x() / Zoom::stepFactor),
                            truncToInt(p.y() / Zoom::stepFactor));
}

void DrawArea::mousePressEvent(QMouseEvent* event)
{
    // The model point is recorded for every accepted button, before the machine check; moves use
    // it for panning and NewNode uses it as the new object's place.
    const QPoint p = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    // One button at a time: the other is refused while a drag is under way.
    if (button == Qt::MiddleButton && (m_leftPressed || m_dragging))
        return;
    if (button == Qt::RightButton && (m_leftPressed || m_dragging || m_middlePressed || m_panning))
        return;
    const double zoom = getZoom();
    m_lastPoint = QPointF(p.x() / zoom, p.y() / zoom);
    // Zooming without a point zooms about the last left press.
    if (button == Qt::LeftButton) {
        m_pressX = p.x();
        m_pressY = p.y();
    }
    Project* project = m_window ? m_window->canvasProject() : nullptr;
    Machine* machine = shownMachine(m_window);
    if (!machine)
        return;

    if (button == Qt::RightButton) {
        // The context menu is refused while a session runs or a drag or pan is under way.
        if (!sessionRunning(inputMode()) && !m_dragging && !m_panning)
            showContextMenuAt(p);
    } else if (button == Qt::MiddleButton) {
        m_middlePressed = true;
        clearContext();
        // The pan's cursor is the canvas's own only while the pan lasts: the
        // mode and wait cursors live on the viewport, and an own cursor left
        // behind would hide them.
        setCursor(Qt::SizeAllCursor);
    } else if (button == Qt::LeftButton) {
        clearContext();
        pressLeft(project, machine, event);
    }
}

// Handles a left press according to the window's input mode.
void DrawArea::pressLeft(Project* project, Machine* machine, QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const double zoom = getZoom();
    switch (inputMode()) {
    case CanvasMode::Select:
        // A left press during a middle-button pan is ignored.
        if (!m_panning) {
            m_leftPressed = true;
            m_selectTool->press(machine, p, zoom, event->modifiers() & Qt::ShiftModifier);
        }
        break;
    case CanvasMode::Pan:
        // Only flags the press; the first move starts the drag and later moves scroll.
        m_leftPressed = true;
        break;
    case CanvasMode::NewNode:
        if (m_panning)
            break;
        // The object goes at the pressed model point. The mode returns to Select even when adding
        // failed.
        if (!connectionViewShown()) {
            m_window->canvasAddState(m_lastPoint.x(), m_lastPoint.y());
        } else if (m_window->canvasAddTask(m_lastPoint.x(), m_lastPoint.y())) {
            // Box i stands for task i: every new box comes with its task.
            m_window->machineNew();
            project->currentMachine = project->zarnMachine;
            m_window->updateAll();
            repaint();
        }
        m_window->setMode(CanvasMode::Select);
        break;
    case CanvasMode::NewEdge:
        // The press counts only when begin accepts it, so a refused start leads to no drag.
        if (!m_panning && m_pending->begin(machine, p, zoom))
            m_leftPressed = true;
        break;
    case CanvasMode::Zoom:
        // Ctrl zooms out, otherwise in. stepZoomAt leaves updates off, so they are turned back on
        // here.
        stepZoomAt(p, !(event->modifiers() & Qt::ControlModifier));
        setUpdatesEnabled(true);
        repaint();
        break;
    default:
        break;
    }
}

void DrawArea::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    const double zoom = getZoom();
    Machine* machine = shownMachine(m_window);
    if (m_window) {
        // The model position is shown even with no machine; (-1, -1) is shown when there is no
        // project.
        if (m_window->canvasProject())
            m_window->showCanvasPosition(p.x() / zoom, p.y() / zoom);
        else
            m_window->showCanvasPosition(-1, -1);
    }
    // Scrolling by this keeps the pressed model point under the pointer.
    const int panX = truncToInt(zoom * m_lastPoint.x() - p.x());
    const int panY = truncToInt(zoom * m_lastPoint.y() - p.y());

    // In each mode the first move after a press only turns the press into a drag; later moves act.
    switch (inputMode()) {
    case CanvasMode::Pan:
        if (m_leftPressed) {
            m_dragging = true;
            m_leftPressed = false;
        } else if (m_dragging) {
            emit scrollWidget(panX, panY);
        }
        break;
    case CanvasMode::NewEdge:
        if (m_leftPressed) {
            m_dragging = true;
            m_leftPressed = false;
        } else if (m_dragging && m_pending->isPending()) {
            // Only the area that follow returns is repainted.
            update(m_pending->follow(machine, p, zoom));
        }
        break;
    case CanvasMode::Select:
        if (!machine)
            break;
        if (m_leftPressed) {
            m_dragging = true;
            m_leftPressed = false;
            m_selectTool->startDrag(machine);
        } else if (m_dragging) {
            QWidget* top = QWidget::window();
            // The pointer is mapped into the top-level window's coordinates. leaveWindow runs
            // before the window takes over the selection, and the posted release reaches
            // mouseReleaseEvent later through the event loop. Returning here skips the
            // middle-button handling for this move.
            if (m_selectTool->dragKind() == SelectTool::Drag::Frame &&
                outside(top, mapTo(top, p))) {
                // The selection leaves as a drag; the posted release ends the
                // gesture here without moving anything.
                m_selectTool->leaveWindow();
                m_window->dragSelection(event->modifiers() & Qt::ControlModifier);
                QCoreApplication::postEvent(
                    this, new QMouseEvent(QEvent::MouseButtonRelease, event->position(),
                                          event->globalPosition(), Qt::LeftButton, event->buttons(),
                                          event->modifiers()));
                return;
            }
            QRect dirty = m_selectTool->drag(machine, p, zoom);
            // The arrow's old text rect is added once and then nulled, so later moves do not
            // repaint it again.
            if (m_selectTool->dragKind() == SelectTool::Drag::Arrow &&
                !m_initialArrowRect.isNull()) {
                // The arrow's text as last painted goes once.
                dirty |= m_initialArrowRect;
                m_initialArrowRect = QRect();
            }
            update(dirty);
        }
        break;
    default:
        break;
    }

    // Runs in every mode: the first move after a middle press starts the pan, and later moves
    // scroll.
    if (m_middlePressed) {
        m_middlePressed = false;
        m_panning = true;
    } else if (m_panning) {
        emit scrollWidget(panX, panY);
    }
}

void DrawArea::mouseReleaseEvent(QMouseEvent* event)
{
    Project* project = m_window ? m_window->canvasProject() : nullptr;
    Machine* machine = shownMachine(m_window);
    if (!machine)
        return;
    const QPoint p = event->position().toPoint();
    const double zoom = getZoom();

    // Removing the canvas's own cursor lets the viewport's mode and wait cursors show again.
    if (event->button() == Qt::MiddleButton) {
        m_middlePressed = false;
        m_panning = false;
        unsetCursor();
    } else if (event->button() == Qt::LeftButton) {
        m_leftPressed = false;
        switch (inputMode()) {
        case CanvasMode::Pan:
            m_dragging = false;
            break;
        case CanvasMode::NewEdge:
            releasePending(machine, p, zoom);
            break;
        case CanvasMode::Select: {
            // The flag is read before it is cleared, so the tool can tell a click from the end of
            // a drag; the repaint removes the overlay.
            const bool dragging = m_dragging;
            m_dragging = false;
            m_selectTool->release(project, machine, p, zoom, event->modifiers() & Qt::ShiftModifier,
                                  dragging, connectionViewShown());
            if (dragging)
                repaint();
            break;
        }
        default:
            break;
        }
    }
    // Runs after every release while a machine is shown.
    m_window->updateAll();
}

// Ends a NewEdge gesture: if a drag was under way and the release lands on a state, the pending
// edge from its start state to that state is handed to the window.
void DrawArea::releasePending(Machine* machine, const QPoint& p, double zoom)
{
    // A click without a move ends here too: nothing stays pending.
    if (m_dragging) {
        m_dragging = false;
        GState* start = m_pending->startState();
        // The end state is looked up at the pixel point at the current zoom; without a start
        // state, an end state and a pending transition nothing is added.
        GState* end = machine->stateAtPoint(p.x(), p.y(), zoom);
        if (start && end && m_pending->transition()) {
            // The companion that adds the edge marks the project changed.
            if (connectionViewShown()) {
                // The mode stays, so that more connections can be drawn.
                m_window->canvasAddConnection(start, end, *m_pending->transition());
            } else {
                m_window->canvasAddTransition(start, end, *m_pending->transition());
                m_window->setMode(CanvasMode::Select);
            }
        }
    }
    m_pending->clear();
    repaint();
}

void DrawArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    Machine* machine = shownMachine(m_window);
    // Only left double clicks in Select mode with a machine shown are handled.
    if (event->button() != Qt::LeftButton || inputMode() != CanvasMode::Select || !machine)
        return;
    const QPoint p = event->position().toPoint();
    ObjectKind kind = ObjectKind::None;
    GObject* object = machine->objectAt(p.x(), p.y(), getZoom(), kind);
    const bool connections = connectionViewShown();
    if (kind == ObjectKind::State) {
        auto* state = static_cast<GState*>(object);
        // In the connection view a final state opens the board settings and any other state opens
        // the task settings.
        if (!connections)
            m_window->canvasEditState(state);
        else if (state->finalstate)
            m_window->boardConf(state);
        else
            m_window->taskConf(state);
    } else if (kind == ObjectKind::Transition) {
        auto* transition = static_cast<GTransition*>(object);
        if (connections)
            m_window->canvasEditConnection(transition);
        else
            m_window->canvasEditTransition(transition);
    } else if (kind == ObjectKind::None && !connections) {
        // A double click on empty space in the task view switches to the connection view.
        m_window->connectionView();
    }
}

void DrawArea::wheelEvent(QWheelEvent* event)
{
    // The vertical delta is used, or the horizontal one when the vertical is zero.
    int d = event->angleDelta().y();
    if (d == 0)
        d = event->angleDelta().x();
    if (event->modifiers() & Qt::ControlModifier) {
        // Zooms about the pointer: the view scrolls by as much as the model
        // point under the pointer moved on the grown or shrunk canvas, so it
        // stays under the pointer. (Bringing the point to the centre of the
        // view moved it by the pointer's distance from the centre.)
        const QPointF p = event->position();
        const double before = getZoom();
        setUpdatesEnabled(false);
        m_zoom->step(this, d >= 0);
        // If the zoom goes from 1.0 to 1.5, grown is 0.5, and a pointer at (200, 100) scrolls by
        // (100, 50). At a zoom bound grown is 0 and nothing scrolls. A delta of 0 counts as
        // zooming in.
        const double grown = getZoom() / before - 1.0;
        if (grown != 0.0)
            emit scrollWidget(roundToInt(p.x() * grown), roundToInt(p.y() * grown));
        emit zoomedToPercentage(truncToInt(getZoom() * 100.0 + 0.5));
        setUpdatesEnabled(true);
        repaint();
    } else if (event->modifiers() & Qt::ShiftModifier) {
        // Shift scrolls horizontally by the raw delta; otherwise the view scrolls vertically.
        emit scrollWidget(d, 0);
    } else {
        emit scrollWidget(0, d);
    }
    // The scroll area must not scroll a second time.
    event->accept();
}

// Right-clicking an unselected object makes it the only selection; a click on a selected object or
// on empty space keeps the selection as it is.
void DrawArea::showContextMenuAt(const QPoint& p)
{
    Machine* machine = shownMachine(m_window);
    if (!machine)
        return;
    ObjectKind kind = ObjectKind::None;
    GObject* object = machine->objectAt(p.x(), p.y(), getZoom(), kind);
    if (object && !object->selected) {
        m_selection->deselectAll(machine);
        if (kind == ObjectKind::State)
            m_selection->selectState(static_cast<GState*>(object), true);
        else if (kind == ObjectKind::Transition)
            m_selection->selectTransition(static_cast<GTransition*>(object), true);
    }
    openContextMenu(object, kind, mapToGlobal(p));
}

// Selected states come before selected transitions, and the first in each list is taken; kind is
// None with a null result when nothing is selected.
GObject* DrawArea::selectionMenuObject(ObjectKind& kind) const
{
    const QList<GState*>& states = m_selection->selectedStates();
    if (!states.isEmpty()) {
        kind = ObjectKind::State;
        return states.first();
    }
    const QList<GTransition*>& transitions = m_selection->selectedTransitions();
    if (!transitions.isEmpty()) {
        kind = ObjectKind::Transition;
        return transitions.first();
    }
    kind = ObjectKind::None;
    return nullptr;
}

// In widget pixels: a state's centre, a transition's label point, or the centre of the visible
// part, or of the whole widget when none of it is visible.
QPoint DrawArea::selectionMenuPoint() const
{
    ObjectKind kind = ObjectKind::None;
    const GObject* object = selectionMenuObject(kind);
    const double zoom = getZoom();
    if (kind == ObjectKind::State)
        return QPoint(truncToInt(object->xpos * zoom), truncToInt(object->ypos * zoom));
    if (kind == ObjectKind::Transition) {
        const QPointF label = Draw::labelPoint(static_cast<const GTransition*>(object));
        return QPoint(truncToInt(label.x() * zoom), truncToInt(label.y() * zoom));
    }
    const QRect shown = visibleRegion().boundingRect();
    return shown.isEmpty() ? rect().center() : shown.center();
}

// Refused while a session runs or any press, drag or pan is under way; point is in widget
// coordinates.
void DrawArea::showSelectionMenu(const QPoint& point)
{
    if (!shownMachine(m_window) || sessionRunning(inputMode()) || m_dragging || m_panning ||
        m_leftPressed || m_middlePressed)
        return;
    ObjectKind kind = ObjectKind::None;
    GObject* object = selectionMenuObject(kind);
    openContextMenu(object, kind, mapToGlobal(point));
}

void DrawArea::openContextMenu(GObject* object, ObjectKind kind, const QPoint& globalPos)
{
    // The context is set and shown before the menu opens; contextMenuHiding clears it again.
    m_contextObject = object;
    m_selection->setContext(object, kind);
    repaint();
    m_window->updateAll();
    const bool connections = connectionViewShown();
    if (kind == ObjectKind::State) {
        if (connections)
            m_window->showContextComponent(globalPos);
        else
            m_window->showContextState(globalPos);
    } else if (kind == ObjectKind::Transition) {
        if (connections)
            m_window->showContextZarn(globalPos);
        else
            m_window->showContextTrans(globalPos);
    } else {
        m_window->showContext(globalPos);
    }
    setFocus();
}

void DrawArea::escapePressed()
{
    // Cancels the gesture under way in the current mode. A pan is ended whatever the mode.
    switch (inputMode()) {
    case CanvasMode::Pan:
        m_dragging = false;
        break;
    case CanvasMode::NewEdge:
        if (m_dragging) {
            m_dragging = false;
            m_pending->clear();
            repaint();
        }
        break;
    case CanvasMode::Select:
        // The tool is told whether a drag was under way before the flag is cleared.
        m_selectTool->escape(m_dragging);
        if (m_dragging) {
            m_dragging = false;
            repaint();
        }
        break;
    default:
        break;
    }
    if (m_panning) {
        m_panning = false;
        unsetCursor();
    }
}

void DrawArea::objectsPasted()
{
    m_selectTool->setGroup(true);
}

void DrawArea::allSelected()
{
    // Like objectsPasted, sets the tool's group flag, and also repaints.
    m_selectTool->setGroup(true);
    repaint();
}

void DrawArea::contextMenuHiding()
{
    clearContext();
}

// Reads the context from the selection, not from m_contextObject.
GObject* DrawArea::getContextObject(ObjectKind& kind) const
{
    kind = m_selection->contextKind();
    return m_selection->contextObject();
}

bool DrawArea::group() const
{
    return m_selectTool->group();
}

void DrawArea::setGroup(bool on)
{
    m_selectTool->setGroup(on);
}

GTransition* DrawArea::pendingTransition() const
{
    return m_pending->transition();
}

void DrawArea::reset()
{
    resetState();
    updateBackground();
    // With no machine shown, a null machine is passed to deselectAll.
    m_selection->deselectAll(shownMachine(m_window));
}

// text is cleared first and stays empty when tooltips are off or no object is under p. The
// object's rect is asked for at the truncated model point and normalized so that negative sizes
// scale correctly: at zoom 2, (10, 20, 30, 40) becomes (20, 40, 60, 80) in pixels.
QRect DrawArea::tipAt(const QPoint& p, QString& text) const
{
    text.clear();
    const Options* options = m_window ? m_window->canvasOptions() : nullptr;
    Machine* machine = shownMachine(m_window);
    if (!options || !options->tooltips || !machine)
        return QRect();
    const double zoom = getZoom();
    ObjectKind kind = ObjectKind::None;
    GObject* object = machine->objectAt(p.x(), p.y(), zoom, kind);
    if (!object)
        return QRect();
    text = object->toolTipText(machine, options);
    const QRect r = object->toolTipRect(QPoint(truncToInt(p.x() / zoom), truncToInt(p.y() / zoom)))
                        .normalized();
    return QRect(truncToInt(r.x() * zoom), truncToInt(r.y() * zoom), truncToInt(r.width() * zoom),
                 truncToInt(r.height() * zoom));
}

bool DrawArea::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString text;
        // The returned rect is not used here; only the text is.
        tipAt(help->pos(), text);
        // An empty text hides a tip that is shown.
        QToolTip::showText(help->globalPos(), text);
    }
    return QWidget::event(event);
}

// Drags, drops and file input are all handled by CanvasDrop.
void DrawArea::dragEnterEvent(QDragEnterEvent* event)
{
    m_drop->dragEnter(event);
}

void DrawArea::dropEvent(QDropEvent* event)
{
    m_drop->drop(event);
}

void DrawArea::inputZarn(const QString& path)
{
    m_drop->inputZarn(path);
}

void DrawArea::inputTask(const QString& path)
{
    m_drop->inputTask(path);
}

void DrawArea::inputDriver(const QString& path)
{
    m_drop->inputDriver(path);
}

// For each selected state, transition and initial arrow, gives the pixel rect its drawing and
// marks can reach, grown by 8 pixels on each side; empty with no machine or a zoom that is not
// positive.
QList<DrawArea::Mark> DrawArea::selectionMarks() const
{
    const Machine* machine = shownMachine(m_window);
    const double zoom = getZoom();
    if (!machine || zoom <= 0)
        return {};
    // A frame keeps 3 model units off its circle (3 pixels below zoom 1);
    // handles and pens reach a few pixels beyond the points they mark.
    constexpr int slackPixels = 8;
    // The gap is 3 model units at zoom 1 and above (6 pixels at zoom 2) and 3 pixels below: at
    // zoom 0.5 it is 6 model units.
    const double frameGap = 3 / std::min(zoom, 1.0);
    QList<Mark> marks;
    const auto add = [&marks, zoom](const void* object, const QRectF& box) {
        // The box is scaled corner by corner and rounded outward. A state of radius 20 at (100,
        // 100) at zoom 1 has reach 23, box (77, 77, 46, 46) and mark (69, 69, 62, 62).
        const QRectF pixels(box.topLeft() * zoom, box.bottomRight() * zoom);
        marks.append({object, pixels.toAlignedRect().adjusted(-slackPixels, -slackPixels,
                                                              slackPixels, slackPixels)});
    };
    const auto addTransition = [&add](const GTransition* transition) {
        // The curve lies within its points' hull; the handles sit on them.
        const double xs[] = {transition->xpos, transition->c1x, transition->c2x, transition->endx};
        const double ys[] = {transition->ypos, transition->c1y, transition->c2y, transition->endy};
        const auto [minX, maxX] = std::minmax_element(std::begin(xs), std::end(xs));
        const auto [minY, maxY] = std::minmax_element(std::begin(ys), std::end(ys));
        add(transition, QRectF(QPointF(*minX, *minY), QPointF(*maxX, *maxY)).normalized());
    };
    // Transitions are found through their start states' outgoing lists and through the phantom
    // state, and each is checked for itself, so a transition of a deleted state still counts while
    // it is not deleted itself.
    for (const GState* state : machine->states) {
        if (!state)
            continue;
        if (state->selected && !state->deleted) {
            const double reach = state->radius + frameGap;
            add(state, QRectF(state->xpos - reach, state->ypos - reach, 2 * reach, 2 * reach));
        }
        for (const GTransition* transition : state->outgoing) {
            if (transition && transition->selected && !transition->deleted)
                addTransition(transition);
        }
    }
    if (machine->phantomState) {
        for (const GTransition* transition : machine->phantomState->outgoing) {
            if (transition && transition->selected && !transition->deleted)
                addTransition(transition);
        }
    }
    if (const GITransition* arrow = machine->initialTransition; arrow && arrow->selected) {
        add(arrow, QRectF(QPointF(arrow->xpos, arrow->ypos), QPointF(arrow->endx, arrow->endy))
                       .normalized());
        // The arrow's mark is the last one appended, and is widened by its text rect from the last
        // direct paint.
        marks.last().rect |= m_initialArrowRect;
    }
    return marks;
}

// Union of all marks; an empty QRect when nothing is selected.
QRect DrawArea::selectionMarksRect() const
{
    QRect covered;
    for (const Mark& mark : selectionMarks())
        covered |= mark.rect;
    return covered;
}
