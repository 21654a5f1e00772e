#pragma once

#include "diagram/viewkind.h"

#include <QFont>
#include <QHash>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class CanvasWindow;
class GITransition;
class GState;
class GTransition;
class Grid;
class Machine;
class Options;
class QPaintDevice;
class QPainter;

// The painter of machines: paints a task's states, transitions and initial
// arrow, or the connection view's task boxes and connections, on any
// QPainter (canvas, printer, SVG generator, image).
//
// Shared rules of every operation:
// - Model point (x, y) lands on device point (x * zoom - offsetX,
//   y * zoom - offsetY): each operation sets the painter's viewport from its
//   window, offset and zoom, and leaves the window alone.
// - Model coordinates become ints by truncation toward zero.
// - Selection marks are left off on a printer where the operation says so.
// - An operation leaves pen, brush, font, hints and viewport as it last set
//   them.
// Painting never changes the model.
class Draw : public QObject
{
    Q_OBJECT

public:
    Draw(QObject* parent, Options* options, CanvasWindow* window);

    void drawStates(Machine* machine, QPainter* painter, int offsetX, int offsetY, double zoom);
    void drawTransitions(Machine* machine, QPainter* painter, int offsetX, int offsetY,
                         double zoom);
    // One transition on its own: the immediate redraw, the transition being
    // drawn, and (preview) a dragged copy, dotted and without its label.
    void drawTransition(Machine* machine, GTransition* transition, QPainter* painter, int offsetX,
                        int offsetY, double zoom, bool preview, bool showControlLines);
    void drawTransitionLabel(Machine* machine, GTransition* transition, QPainter* painter,
                             int offsetX, int offsetY, double zoom);
    // Reports the rectangle of the descriptor text in labelRect (empty when
    // no text was drawn); a null or drag-hidden arrow leaves it alone.
    void drawInitialTransition(Machine* machine, GITransition* arrow, QPainter* painter,
                               int offsetX, int offsetY, double zoom, QRect* labelRect,
                               bool noLabel, bool transparentText);

    void drawArrowHead(GTransition* transition, QPainter* painter, const QPen& pen, int type);
    void drawInitialArrowHead(GITransition* arrow, QPainter* painter, const QPen& pen, int type);

    // The back corners p1, p2 and the notch p3 of a head whose tip is
    // (x2, y2), pointing from (x1, y1) to the tip.
    static void arrowHeadPoints(double x1, double y1, double x2, double y2, QPointF& p1,
                                QPointF& p2, QPointF& p3);
    static void initialArrowHeadPoints(const GITransition* arrow, QPointF& p1, QPointF& p2,
                                       QPointF& p3);
    static void transitionArrowHeadPoints(const GTransition* transition, QPointF& p1, QPointF& p2,
                                          QPointF& p3);

    // The rectangle that everything painted for the machine at zoom 1 with
    // no offset occupies, with a margin of 5. Sets the painter's font, pen
    // and brush for measuring and paints nothing.
    QRect drawingBounds(Machine* machine, QPainter* painter);
    // The header line of a printout: name and date at (W/40, W/40) of the
    // painter's window, mapped like the drawing before it.
    void drawHeader(Machine* machine, QPainter* painter);

    // Grid crosses over the painter's window. Nothing calls it.
    void drawGrid(Grid* grid, QPainter* painter, int offsetX, int offsetY, double zoom);
    // A text listing of a task's interface. Nothing calls it.
    void drawTaskListing(Machine* machine, QPainter* painter);

    // The text of a transition's label as painted and as measured for the
    // bounds; empty for a transition without condition.
    QString labelText(const Machine* machine, const GTransition* transition) const;
    // The point the label is centred on.
    static QPointF labelPoint(const GTransition* transition);
    // Half the side of a handle square at the zoom, in model units.
    static int handleHalfSide(double zoom);

    static constexpr int labelFlags = Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextDontClip;
    static constexpr int descriptorFlags = Qt::AlignLeft | Qt::AlignVCenter;

    static QPen solidPen(const QColor& colour);
    static QPen dottedPen(const QColor& colour);
    // The one-pixel line of the bare red colour, the same at every zoom.
    static QPen hairlinePen(const QColor& colour);

private:
    struct DescriptorPlace
    {
        double left;
        double top;
        int width;
        int height;
    };

    bool isPrinter(const QPainter* painter) const;
    ViewKind viewKind() const;
    QString initialDescriptor() const;
    void setViewport(QPainter* painter, int offsetX, int offsetY, double zoom) const;
    void drawCurve(QPainter* painter, const GTransition* transition) const;
    void drawHandle(QPainter* painter, double x, double y, double zoom) const;
    void drawTransitionHandles(QPainter* painter, const GTransition* transition, double zoom,
                               bool controlLines) const;
    void drawHead(QPainter* painter, const QPointF& p1, const QPointF& tip, const QPointF& p2,
                  const QPointF& p3, const QPen& pen, int type) const;
    DescriptorPlace placeDescriptor(const GITransition* arrow, QPainter* painter,
                                    int measureWidth) const;
    bool endsAtPlaceholder(const Machine* machine, const GTransition* transition) const;
    QString frameworkOf(const GState* node) const;
    void drawCentredName(QPainter* painter, const QRect& rect, const QString& text) const;
    // The painter's clip in model units, null when it has none: a canvas
    // repainting part of itself paints only what reaches that part.
    QRectF visibleArea(QPainter* painter, int offsetX, int offsetY, double zoom) const;
    // Whether anything painted for the transition can reach the area.
    // labelFont: the labels' font as the painter holds it on the device.
    bool reaches(const Machine* machine, const GTransition* transition, const QFont& labelFont,
                 const QPaintDevice* device, const QRectF& visible, double zoom) const;
    // The size of a transition label's text in the font on the device.
    QSize labelSize(const QFont& font, const QPaintDevice* device, const QString& text) const;

    Options* m_options;
    CanvasWindow* m_window;
    // Label sizes by text, for one font on one resolution: a label's text
    // is laid out once to be painted, not a second time to be measured. An
    // edited label has a text of its own. The font and resolution are kept
    // as they are, not as a text: a large task looks every label up on
    // every paint.
    mutable QHash<QString, QSize> m_labelSizes;
    mutable QFont m_labelSizesFont;
    mutable int m_labelSizesDpiX = 0;
    mutable int m_labelSizesDpiY = 0;
};
