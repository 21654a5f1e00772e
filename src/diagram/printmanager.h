#pragma once

#include <QObject>
#include <QRect>
#include <QSize>

class CanvasWindow;
class Draw;
class Machine;
class QPainter;
class QPrinter;
class QWidget;

// Prints the shown machine of a main window on one page. The printer is
// made at the first printout (it loads the print system, which the start of
// the window need not wait for) and then lives as long as the window, so the
// settings chosen in the print dialog are offered again at the next one.
class PrintManager : public QObject
{
    Q_OBJECT

public:
    // window is the parent and the dialog's owner; canvasWindow supplies the
    // project, the options and the painting rules (usually the same window).
    PrintManager(QWidget* window, CanvasWindow* canvasWindow);
    ~PrintManager() override;

    // Asks for the printer (through the dialog seam) and prints the current
    // machine. A cancelled dialog prints nothing; a printer with neither a
    // name nor an output file, or one that cannot start, gets a box.
    void print();

    // The scale at which a canvas of that size fills the page, keeping its
    // proportions: the width fills the page unless the height would then
    // overflow it. Zero for an empty page or canvas.
    static double pageScale(const QSize& page, const QSize& canvas);
    // The canvas size that print scales to: the machine's stored one, or,
    // while that is unset, the extent of its drawing (at least 100 by 100,
    // the smallest canvas a machine keeps).
    QSize printedCanvas(Machine* machine, QPainter* painter) const;
    // Paints the machine and, when the options ask for it, the header line
    // onto a page of that size, the drawing 10 device units in from its top
    // left corner.
    void paintPage(Machine* machine, QPainter* painter, const QSize& page);

    QWidget* window;
    // Null until the first printout.
    QPrinter* printer = nullptr;
    Draw* draw;

private:
    CanvasWindow* m_canvasWindow;
};
