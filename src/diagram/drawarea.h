#pragma once

#include "diagram/canvasmode.h"
#include "model/objectkind.h"

#include <QList>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <memory>

class CanvasDrop;
class CanvasWindow;
class Draw;
class GObject;
class GTransition;
class Grid;
class Machine;
class PendingTransition;
class SceneCache;
class Project;
class QPainter;
class Selection;
class SelectTool;
class ToolTipSV;
class Zoom;

// The diagram canvas: a plain widget inside the ScrollView that paints the
// current machine of the window's project at the zoom factor. Its size is in
// pixels; the model it shows is in model units (pixel = unit x zoom).
//
// Input (modes, selection, dragging) is layered on top of this class: the
// mouse handlers are the seams for it, and paintDragOverlay() paints a
// left-button drag's overlay last.
class DrawArea : public QWidget
{
    Q_OBJECT

public:
    DrawArea(QWidget* parent, CanvasWindow* window, const QString& name = QString());
    ~DrawArea() override;

    double getZoom() const;
    Zoom* zoom() const { return m_zoom.get(); }
    Selection* selection() const { return m_selection; }
    Draw* draw() const { return m_draw; }
    Grid* grid() const { return m_grid.get(); }
    CanvasWindow* window() const { return m_window; }
    // A selected (lit) state or transition of the shown machine and the
    // pixels its marks cover: a state's frame, a transition's curve and
    // handles, the initial arrow with its descriptor.
    struct Mark
    {
        const void* object = nullptr;
        QRect rect;
        bool operator==(const Mark& other) const
        {
            return object == other.object && rect == other.rect;
        }
    };
    // One mark per selected object; none when nothing is selected.
    QList<Mark> selectionMarks() const;
    // The pixels all marks cover; empty when nothing is selected.
    QRect selectionMarksRect() const;
    // The rectangle of the initial arrow's descriptor as last painted.
    QRect initialArrowRect() const { return m_initialArrowRect; }
    // Canvas pixels of the last left-button press.
    QPoint pressPosition() const { return QPoint(m_pressX, m_pressY); }

    // White while a machine is shown, grey otherwise.
    void updateBackground();
    // Clears the drag state: button flags, the gesture of the select tool,
    // the pending transition, the context object and the group flag.
    void resetState();
    // resetState, the background for what is shown, and nothing selected.
    void reset();

    // The object of the last right click and its kind.
    GObject* getContextObject(ObjectKind& kind) const;
    // The tool-tip text of the object under the pixel (empty when tool tips
    // are off or nothing is there) and that object's rectangle in pixels.
    QRect tipAt(const QPoint& point, QString& text) const;
    // The selection was made as a group: a press on one of its states
    // moves all of it.
    bool group() const;
    void setGroup(bool on);
    SelectTool* selectTool() const { return m_selectTool; }
    // The transition being drawn out of a state in mode 3, or null.
    GTransition* pendingTransition() const;
    // On (the default), a selection frame or rubber band dragged over the
    // canvas is painted over a picture of the scene taken when the drag
    // began; off, every frame paints the whole scene (for comparisons).
    void setSceneCaching(bool on);

signals:
    void zoomedToPercentage(int percentage);
    void scrollWidget(int dx, int dy);
    void scrollWidgetTo(int x, int y);
    void updateCanvasSize(int width, int height, double zoom);
    void setMode(CanvasMode mode);

public slots:
    // About a canvas point in pixels; x = -1 stands for the last press.
    void zoomIn(const QPoint& point);
    void zoomIn();
    void zoomOut(const QPoint& point);
    void zoomOut();
    void zoomReset();
    void resizeContents(int width, int height, bool allowSmaller);
    void resizeContents(int width, int height);
    void resizeContentsNotSmaller(int width, int height);
    // Escape ends the drag of the current mode, and panning.
    void escapePressed();
    void objectsPasted();
    // After Select All: the selection is a group.
    void allSelected();
    void contextMenuHiding();
    // The context menu asked for from the keyboard: the one of the first
    // selected state, else of the first selected transition, else of the
    // canvas. selectionMenuPoint is where it belongs, in canvas pixels (on
    // the object, else in the middle of what the canvas shows);
    // showSelectionMenu opens it there, as a right click would.
    QPoint selectionMenuPoint() const;
    void showSelectionMenu(const QPoint& point);
    // Dropped files: a project opens, a task or driver file is imported.
    void inputZarn(const QString& path);
    void inputTask(const QString& path);
    void inputDriver(const QString& path);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

    // The overlay of a left-button drag in progress, painted over the
    // machine at the painter's last mapping: the transition being drawn in
    // mode 3, the rubber band, selection frame or dragged copy in mode 0.
    virtual void paintDragOverlay(QPainter* painter);

    int m_pressX = 0;
    int m_pressY = 0;
    bool m_leftPressed = false;
    bool m_middlePressed = false;
    bool m_dragging = false;
    bool m_panning = false;
    QRect m_initialArrowRect;

private:
    void zoomAbout(const QPoint& point, bool in);
    // One zoom step about a pixel, with updates switched off; the caller
    // switches them on again.
    void stepZoomAt(const QPoint& point, bool in);
    CanvasMode inputMode() const;
    bool connectionViewShown() const;
    void clearContext();
    void pressLeft(Project* project, Machine* machine, QMouseEvent* event);
    void releasePending(Machine* machine, const QPoint& point, double zoom);
    void showContextMenuAt(const QPoint& point);
    GObject* selectionMenuObject(ObjectKind& kind) const;
    void openContextMenu(GObject* object, ObjectKind kind, const QPoint& globalPos);
    void paintSelectOverlay(QPainter* painter, Machine* machine, double zoom);
    void paintScene(QPainter* painter, Machine* machine, int offsetX, int offsetY, double zoom,
                    QRect* initialArrowRect);
    // A drag under way leaves the scene as it is.
    bool sceneStill() const;

    CanvasWindow* m_window;
    std::unique_ptr<Zoom> m_zoom;
    Selection* m_selection;
    Draw* m_draw;
    std::unique_ptr<Grid> m_grid;
    SelectTool* m_selectTool = nullptr;
    std::unique_ptr<PendingTransition> m_pending;
    std::unique_ptr<CanvasDrop> m_drop;
    GObject* m_contextObject = nullptr;
    // The model point of the last press: panning keeps it under the
    // pointer.
    QPointF m_lastPoint;
    ToolTipSV* m_toolTip = nullptr;
    std::unique_ptr<SceneCache> m_scene;
    bool m_sceneCaching = true;
};
