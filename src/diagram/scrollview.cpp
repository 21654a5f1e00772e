/*
 * Wraps the canvas widget in a scroll area that never resizes it on its own, and sizes it from the
 * shown machine's canvas size times the zoom, but never below the viewport. The canvas asks for
 * scrolling through two signals, which move the scroll bars here. Keyboard menu requests, whether
 * the key or the platform's menu event, end in one routine that scrolls the selection's menu point
 * into view and opens the canvas's selection menu there.
 */
#include "diagram/scrollview.h"

#include "diagram/canvaswindow.h"
#include "diagram/drawarea.h"
#include "diagram/pixels.h"
#include "model/machine.h"
#include "model/project.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QScrollBar>

ScrollView::ScrollView(QWidget* parent, CanvasWindow* window)
    : QScrollArea(parent), m_drawArea(new DrawArea(this, window)), m_window(window)
{
    setWidget(m_drawArea);
    // The canvas keeps the size that resizeCanvas gives it, so a canvas larger than the viewport
    // gets scroll bars.
    setWidgetResizable(false);
    // The canvas takes drops, not the area around it.
    setAcceptDrops(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QSize size = window ? window->centralViewSize() : QSize();
    m_drawArea->resize(size);
    m_drawArea->resizeContents(size.width(), size.height(), true);
    // The canvas asks for scrolling through these signals; the scroll bars here do the moving.
    connect(m_drawArea, &DrawArea::scrollWidget, this, &ScrollView::scrollContents);
    connect(m_drawArea, &DrawArea::scrollWidgetTo, this, &ScrollView::scrollContentsTo);
}

void ScrollView::resizeEvent(QResizeEvent* event)
{
    resizeCanvas(event);
}

void ScrollView::resizeCanvas(QResizeEvent* event)
{
    const Project* project = m_window ? m_window->canvasProject() : nullptr;
    const Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine)
        return;
    const double zoom = m_drawArea->getZoom();
    const QRect contents = viewport()->contentsRect();
    // With zoom 1.5 and a canvas width of 800 the canvas is 1200 pixels wide, but in a viewport
    // 1300 wide it gets 1300, so it still fills the view.
    const int width = qMax(toPixelSize(zoom * machine->canvasWidth), contents.width());
    const int height = qMax(toPixelSize(zoom * machine->canvasHeight), contents.height());
    m_drawArea->resizeContents(width, height, true);
    // A direct call without an event skips the base class's resize handling.
    if (event)
        QScrollArea::resizeEvent(event);
}

void ScrollView::updateBackground()
{
    if (!m_window)
        return;
    const Project* project = m_window->canvasProject();
    // Fully white while a machine is shown, light grey (220) when none is.
    const int grey = project && project->currentMachine ? 255 : 220;
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, backgroundRole(), QBrush(QColor(grey, grey, grey)));
    setPalette(palette);
    m_drawArea->updateBackground();
}

QPoint ScrollView::viewCentre() const
{
    // Where the canvas's (0, 0) lies in this view; it goes negative as the canvas scrolls.
    // Scrolled 300 to the right in a view 600 wide, the origin's x is about -300 and the centre is
    // canvas x 600.
    const QPoint origin = m_drawArea->mapTo(this, QPoint(0, 0));
    return QPoint(width() / 2 - origin.x(), height() / 2 - origin.y());
}

void ScrollView::scrollContents(int dx, int dy)
{
    // setValue clamps to the bar's range, so a step past either end stops at the edge.
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + dx);
    verticalScrollBar()->setValue(verticalScrollBar()->value() + dy);
}

void ScrollView::scrollContentsTo(int x, int y)
{
    // Canvas x 1000 in a view 600 wide sets the bar to 700; near the edges the clamp keeps the
    // point off centre.
    horizontalScrollBar()->setValue(x - width() / 2);
    verticalScrollBar()->setValue(y - height() / 2);
}

void ScrollView::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is ignored so that the Menu key and Shift+F10 match however the keyboard
    // reports them.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = event->key() == Qt::Key_Menu && modifiers == Qt::NoModifier;
    const bool shiftF10 = event->key() == Qt::Key_F10 && modifiers == Qt::ShiftModifier;
    if (!menuKey && !shiftF10) {
        // Every other key keeps the scroll area's own handling, such as scrolling with the arrow
        // keys.
        QScrollArea::keyPressEvent(event);
        return;
    }
    showKeyboardMenu();
    event->accept();
}

void ScrollView::contextMenuEvent(QContextMenuEvent* event)
{
    // A right press has opened its menu already.
    if (event->reason() != QContextMenuEvent::Keyboard) {
        QScrollArea::contextMenuEvent(event);
        return;
    }
    showKeyboardMenu();
    event->accept();
}

void ScrollView::showKeyboardMenu()
{
    // Some platforms report one Menu key as a key press and a menu request;
    // the second finds the menu open.
    if (QApplication::activePopupWidget())
        return;
    const QPoint point = m_drawArea->selectionMenuPoint();
    // Scrolls the menu's point into view before the menu opens there.
    ensureVisible(point.x(), point.y());
    m_drawArea->showSelectionMenu(point);
}
