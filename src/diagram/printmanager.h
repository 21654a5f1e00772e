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

    // The scale at which a drawing of that size fills the area, keeping its
    // proportions: the width fills the area unless the height would then
    // overflow it. Zero for an empty area or drawing.
    static double pageScale(const QSize& page, const QSize& canvas);
    // The part of the machine that is printed, in model units: the rectangle
    // the picture export takes, every label, arrow and box inside it
    // wherever it lies on the canvas.
    QRect printedRect(Machine* machine, QPainter* painter) const;
    // Where the drawing goes on a page of that size: below the header line
    // when the options ask for one, 10 device units in from every edge.
    QRect drawingArea(Machine* machine, QPainter* painter, const QSize& page) const;
    // Paints the header line, when the options ask for it, and the printed
    // rectangle of the machine scaled into the drawing area, onto a page of
    // that size (the printable area of the printer).
    void paintPage(Machine* machine, QPainter* painter, const QSize& page);

    QWidget* window;
    // Null until the first printout.
    QPrinter* printer = nullptr;
    Draw* draw;

private:
    bool printsHeader() const;

    CanvasWindow* m_canvasWindow;
};
