#pragma once

#include "diagram/selecthandle.h"
#include "model/drect.h"

#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>

class GITransition;
class Grid;
class GState;
class GTransition;
class Machine;
class Project;
class Selection;

// The left button of the canvas in select mode: what a press picks, what a
// drag shows (rubber band, selection frame, a transition's handle, an end of
// the initial-state arrow) and what the release commits to the model with
// its undo record. The canvas keeps the button flags and hands the tool the
// pointer in pixels with the zoom; points kept here are model units.
//
// The tool needs no widget: the canvas repaints the regions that move()
// returns, paints the overlay from the accessors, and forwards the two
// signals.
class SelectTool : public QObject
{
    Q_OBJECT

public:
    // What a drag in progress changes.
    enum class Drag
    {
        RubberBand,
        Frame,
        Edit,
        Arrow,
        None
    };

    // A single state dragged alone lands on the grid's points.
    SelectTool(Selection* selection, const Grid* grid, QObject* parent = nullptr);
    ~SelectTool() override;

    // A left press. Shift comes from the event.
    void press(Machine* machine, const QPoint& pixel, double zoom, bool shift);
    // The first move after the press: takes the copy to drag, or puts a
    // single dragged state on course for its grid point.
    void startDrag(Machine* machine);
    Drag dragKind() const;
    // A later move; returns the pixels to repaint.
    QRect drag(Machine* machine, const QPoint& pixel, double zoom);
    // The selection frame was dragged out of the window: the release that
    // follows ends the gesture without moving anything.
    void leaveWindow();
    // The left release; `dragging` tells whether a drag was under way.
    void release(Project* project, Machine* machine, const QPoint& pixel, double zoom, bool shift,
                 bool dragging, bool connectionView);
    // Escape: drops a drag's copies and the group.
    void escape(bool dragging);
    // Forgets the gesture and the group; the objects are not touched.
    void reset();

    bool group() const { return m_group; }
    void setGroup(bool on) { m_group = on; }
    // Select All frames what it selected.
    void setFrame(const DRect& frame) { m_frame = frame; }

    // For the overlay.
    SelectHandle handle() const { return m_handle; }
    bool rubberBand() const { return m_rubberBand; }
    bool pressOnSelected() const { return m_pressOnSelected; }
    bool selfLoopPreview() const { return m_selfLoopPreview; }
    const DRect& frame() const { return m_frame; }
    GTransition* editCopy() const { return m_editCopy; }
    GITransition* arrowCopy() const { return m_arrowCopy; }
    GState* pressedState() const { return m_pressedState; }
    GTransition* grabbedTransition() const { return m_grabbed; }

    // The texts of refused reattachments, exactly as the status bar shows
    // them (the translation mends their spelling).
    static QString eventTakenText();
    static QString connectionTakenText();
    static QString noSignalText();
    static QString noSlotText();

signals:
    // The model needs a canvas of at least this many model units.
    void updateCanvasSize(int width, int height, double zoom);
    // A refusal for the status bar.
    void message(const QString& text, int milliseconds);

private:
    void editTransition(Machine* machine, const QPoint& pixel, const QPointF& m, double zoom);
    void editArrow(Machine* machine, const QPointF& m);
    // Reattaches the grabbed transition to `target` or refuses with a
    // message; true when the edit may be committed.
    bool reattach(Project* project, Machine* machine, GState* target, bool connectionView);
    void dropEdit();
    void takePreviousGeometry();
    void changed(Project* project);

    Selection* m_selection;
    const Grid* m_grid;
    GState* m_pressedState = nullptr;
    GTransition* m_grabbed = nullptr;
    GTransition* m_editCopy = nullptr;
    GITransition* m_arrow = nullptr;
    GITransition* m_arrowCopy = nullptr;
    SelectHandle m_handle = SelectHandle::None;
    bool m_selfLoopPreview = false;
    bool m_rubberBand = false;
    bool m_group = false;
    bool m_pressOnSelected = false;
    bool m_leftWindow = false;
    DRect m_frame;
    QPointF m_press;
    QPointF m_anchor;
    QPointF m_previous;
    QPointF m_last;
    QPointF m_pressC1;
    QPointF m_pressC2;
    // Start, end and both control points as last shown, to repaint what the
    // dragged copy covered.
    QPointF m_shown[4];
};
