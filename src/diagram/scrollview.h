#pragma once

#include <QPoint>
#include <QScrollArea>

class CanvasWindow;
class DrawArea;
class QContextMenuEvent;
class QKeyEvent;
class QResizeEvent;

// The scroll area around the canvas, page 0 of a main window's central
// view. It keeps the canvas at least as large as what it can show.
class ScrollView : public QScrollArea
{
    Q_OBJECT

public:
    ScrollView(QWidget* parent, CanvasWindow* window);

    DrawArea* drawArea() const { return m_drawArea; }
    // Fits the canvas to the shown machine's canvas size at the zoom, never
    // smaller than the viewport. Does nothing while no machine is shown.
    void resizeCanvas(QResizeEvent* event = nullptr);
    // White while a machine is shown, grey otherwise; the canvas follows.
    void updateBackground();
    // The canvas point under the centre of the view, in canvas pixels: the
    // point the zoom commands zoom about.
    QPoint viewCentre() const;

public slots:
    void scrollContents(int dx, int dy);
    // Brings the canvas point (x, y) to the centre of the view.
    void scrollContentsTo(int x, int y);

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The Menu key, Shift+F10 and the platform's menu request from the
    // keyboard open the canvas's context menu for the selection. They
    // arrive here whether the view or the canvas inside it has the focus.
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showKeyboardMenu();

    DrawArea* m_drawArea;
    CanvasWindow* m_window;
};
