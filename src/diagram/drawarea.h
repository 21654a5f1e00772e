#pragma once

#include <QCursor>
#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>

class CanvasWindow;
class Draw;
class Grid;
class QPainter;
class Selection;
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
    // The rectangle of the initial arrow's descriptor as last painted.
    QRect initialArrowRect() const { return m_initialArrowRect; }
    // Canvas pixels of the last left-button press.
    QPoint pressPosition() const { return QPoint(m_pressX, m_pressY); }

    // White while a machine is shown, grey otherwise.
    void updateBackground();
    // Clears the drag state.
    void resetState();

signals:
    void zoomedToPercentage(int percentage);
    void scrollWidget(int dx, int dy);
    void scrollWidgetTo(int x, int y);
    void updateCanvasSize(int width, int height, double zoom);
    void setMode(int mode);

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

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // The overlay of a left-button drag in progress, painted over the
    // machine at the painter's last mapping. Nothing to paint yet.
    virtual void paintDragOverlay(QPainter* painter);

    QCursor m_savedCursor;
    int m_pressX = 0;
    int m_pressY = 0;
    bool m_leftPressed = false;
    bool m_middlePressed = false;
    bool m_dragging = false;
    bool m_panning = false;
    QRect m_initialArrowRect;

private:
    void zoomAbout(const QPoint& point, bool in);

    CanvasWindow* m_window;
    std::unique_ptr<Zoom> m_zoom;
    Selection* m_selection;
    Draw* m_draw;
    std::unique_ptr<Grid> m_grid;
};
