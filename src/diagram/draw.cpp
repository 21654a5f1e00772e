/*
 * Paints the model onto any QPainter: states appear as circles with names, transitions as cubic
 * curves with arrow heads and labels, and the initial arrow carries its descriptor. It also draws
 * a grid, a print header and a task listing, and measures a drawing's bounds for export. Each
 * routine maps model units to device pixels through setViewport, using the same offset and zoom,
 * so positions agree across calls. Items outside the painter's clip are skipped by testing a
 * padded model rectangle against visibleArea. Label sizes are cached per font and DPI in
 * m_labelSizes, so repeated paints measure each text once.
 */
#include "diagram/draw.h"

#include "diagram/canvaswindow.h"
#include "diagram/grid.h"
#include "diagram/pixels.h"
#include "files/options.h"
#include "model/drect.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QTextOption>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

// The fixed colours the routines use by name.
const QColor black(0, 0, 0);
const QColor white(255, 255, 255);
const QColor red(255, 0, 0);
const QColor green(0, 255, 0);

constexpr double pi = 3.14159265358979323846;
// Half the opening of an arrow head: 20 degrees.
constexpr double headAngle = pi / 9.0;
// Distance in model units from the tip back to each barb; notchDepth is how far back along the
// shaft the notch point of head types 3 and 4 lies.
constexpr double headLength = 15.0;
constexpr double notchDepth = 9.9;
// A handle square never grows past this half side, however small the scale.
constexpr int largestHandle = 1 << 20;

// Rejects zero, negative, NaN and infinite zoom; each painting routine returns early on such a
// value rather than divide by it or scale by it.
bool usableZoom(double zoom)
{
    return zoom > 0.0 && std::isfinite(zoom);
}

// Each coordinate goes through truncToInt.
QPoint truncPoint(double x, double y)
{
    return QPoint(truncToInt(x), truncToInt(y));
}

QPoint truncPoint(const QPointF& p)
{
    return truncPoint(p.x(), p.y());
}

// True only for the machine's phantomState; a null machine or a machine without a phantom gives
// false.
bool isPlaceholder(const Machine* machine, const State* state)
{
    return machine && machine->phantomState && state == machine->phantomState;
}

// The current date and time in the system locale's short format; the header and the task listing
// print it.
QString currentDateText()
{
    return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat);
}

// The running bounds of a measurement, in model units. The maxima start at
// the lowest double so a drawing that lies wholly at negative coordinates is
// bounded by itself, not stretched to 0.
class Bounds
{
public:
    // False until the first add, because each minimum starts at the largest double and each
    // maximum at the lowest.
    bool isSet() const { return m_minX <= m_maxX && m_minY <= m_maxY; }

    void add(double x, double y)
    {
        m_minX = std::min(m_minX, x);
        m_maxX = std::max(m_maxX, x);
        m_minY = std::min(m_minY, y);
        m_maxY = std::max(m_maxY, y);
    }

    // The bounds are rounded to ints and united with the box. An unset bound
    // is never turned into an int: the box alone starts it. The union is
    // taken edge by edge, as QRect's would overflow on a drawing wider than
    // an int.
    void addBox(const QRect& box)
    {
        if (!isSet()) {
            m_minX = box.left();
            m_minY = box.top();
            m_maxX = box.right();
            m_maxY = box.bottom();
            return;
        }
        // For example, a minimum x of 12.4 becomes 12, and a box whose left edge is 10 then makes
        // it 10.
        m_minX = std::min(roundToInt(m_minX), box.left());
        m_minY = std::min(roundToInt(m_minY), box.top());
        m_maxX = std::max(roundToInt(m_maxX), box.right());
        m_maxY = std::max(roundToInt(m_maxY), box.bottom());
    }

    // With a margin of 5, each edge then taken 0.5 in and truncated. A
    // drawing of nothing is bounded like the point (0, 0).
    QRect result() const
    {
        if (!isSet())
            return QRect(QPoint(truncToInt(-5.5), truncToInt(-5.5)),
                         QPoint(truncToInt(4.5), truncToInt(4.5)));
        // For example, x bounds of 10 and 110 give the edges truncToInt(4.5) and
        // truncToInt(114.5).
        return QRect(QPoint(truncToInt(m_minX - 5.5), truncToInt(m_minY - 5.5)),
                     QPoint(truncToInt(m_maxX + 4.5), truncToInt(m_maxY + 4.5)));
    }

private:
    double m_minX = std::numeric_limits<double>::max();
    double m_minY = std::numeric_limits<double>::max();
    double m_maxX = std::numeric_limits<double>::lowest();
    double m_maxY = std::numeric_limits<double>::lowest();
};

} // namespace

Draw::Draw(QObject* parent, Options* options, CanvasWindow* window)
    : QObject(parent), m_options(options), m_window(window)
{
}

// One model unit wide and not cosmetic, so the line widens with zoom; square caps and bevel joins.
QPen Draw::solidPen(const QColor& colour)
{
    QPen pen(QBrush(colour, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    pen.setCosmetic(false);
    return pen;
}

QPen Draw::dottedPen(const QColor& colour)
{
    QPen pen = solidPen(colour);
    pen.setStyle(Qt::DotLine);
    return pen;
}

// Cosmetic, so it stays one device pixel wide at any zoom; drawTransitions uses it for loose
// edges.
QPen Draw::hairlinePen(const QColor& colour)
{
    QPen pen = solidPen(colour);
    pen.setCosmetic(true);
    return pen;
}

// Selection frames and handles are left off when this is true.
bool Draw::isPrinter(const QPainter* painter) const
{
    return painter->device() && painter->device()->devType() == QInternal::Printer;
}

// Without a window, the painter behaves as in the state view.
ViewKind Draw::viewKind() const
{
    return m_window ? m_window->canvasViewKind() : ViewKind::States;
}

QString Draw::initialDescriptor() const
{
    return m_options ? m_options->initialDescriptor : QString();
}

// The painter's window is kept and the viewport is scaled by zoom and shifted by the offset. For
// example, with a window of 800×600 at origin 0, zoom 2 and offset (100, 50), the viewport becomes
// (-100, -50, 1600, 1200), and the model point (60, 40) lands at device (20, 30). The clamp keeps
// the negation from overflowing on INT_MIN.
void Draw::setViewport(QPainter* painter, int offsetX, int offsetY, double zoom) const
{
    const QRect window = painter->window();
    const int left = -std::clamp(offsetX, -INT_MAX, INT_MAX);
    const int top = -std::clamp(offsetY, -INT_MAX, INT_MAX);
    // Not a widget size: clamping it to one would change the scale.
    painter->setViewport(left, top, truncToInt(zoom * window.width()),
                         truncToInt(zoom * window.height()));
}

// About 4 device pixels expressed in model units. For example, zoom 0.5 gives truncToInt(8.5). An
// unusable zoom gives 1, and the clamp stops a tiny zoom from producing a huge square.
int Draw::handleHalfSide(double zoom)
{
    if (!usableZoom(zoom))
        return 1;
    const int half = truncToInt(4.0 / zoom + 0.5);
    return std::clamp(half, 1, largestHandle);
}

// A square of side 2t centred on the point, filled with the painter's current brush.
void Draw::drawHandle(QPainter* painter, double x, double y, double zoom) const
{
    const int t = handleHalfSide(zoom);
    painter->drawRect(QRect(truncToInt(x - t), truncToInt(y - t), 2 * t, 2 * t));
}

// Finds the task machine through the box's index in the zarnMachine and returns its board text;
// the result is empty without a project or without a task at that index.
QString Draw::frameworkOf(const GState* node) const
{
    Project* project = m_window ? m_window->canvasProject() : nullptr;
    if (!project || !project->zarnMachine)
        return QString();
    const Machine* task =
        project->machineAt(project->zarnMachine->indexOfState(const_cast<GState*>(node)));
    return task ? task->board : QString();
}

void Draw::drawCentredName(QPainter* painter, const QRect& rect, const QString& text) const
{
    // Broken at word boundaries first and inside a word only when the word
    // alone is too wide; the text flags alone would break anywhere.
    QTextOption option(Qt::AlignHCenter | Qt::AlignVCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    painter->drawText(QRectF(rect), text, option);
}

// Draws the states from the last to the first. Each one gets an outline circle in the state's
// brush and pen (red when marked) and an inner circle when it is final. Its name is wrapped in its
// text rectangle, and in the connection view the board is shown under a dividing line. A selected
// state also gets a red frame, except on a printer. States outside the clip are skipped.
void Draw::drawStates(Machine* machine, QPainter* painter, int offsetX, int offsetY, double zoom)
{
    if (!machine || !painter || !usableZoom(zoom))
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const bool printer = isPrinter(painter);
    const bool connectionView = viewKind() == ViewKind::Connections;

    const QRectF visible = visibleArea(painter, offsetX, offsetY, zoom);
    // A name is wrapped within its circle's width, but as many lines as it
    // has characters may stand above and below.
    const double lineHeight =
        visible.isNull() ? 0.0 : QFontMetricsF(machine->stateFont, painter->device()).height();
    // For example, zoom 0.5 with a line height of 10 gives 3/0.5 + 20 + 2 = 28 model units.
    const double frameMargin = 3.0 / std::min(zoom, 1.0) + 2.0 * lineHeight + 2.0;

    // Backwards, so that a state earlier in the list lies over a later one.
    for (qsizetype i = machine->states.size() - 1; i >= 0; --i) {
        const GState* state = machine->states.at(i);
        if (!state || state->deleted)
            continue;
        const double x = state->xpos;
        const double y = state->ypos;
        const int r = state->radius;
        // A null visible area means the painter has no clipping, and then every state is drawn.
        if (!visible.isNull()) {
            // For example, radius 30, margin 28 and a pen width of 1 give a half width of 59.
            const double across = r + frameMargin + state->pen.widthF();
            const double down = std::max(across, lineHeight * (state->name.size() + 4));
            if (!visible.intersects(QRectF(x - across, y - down, 2 * across, 2 * down)))
                continue;
        }

        painter->setFont(machine->stateFont);
        setViewport(painter, offsetX, offsetY, zoom);
        // Restored after the circles, so that the name and the selection frame are drawn without
        // the state's fill.
        const QBrush remembered = painter->brush();
        painter->setBrush(state->brush);
        QPen outline = state->pen;
        // Made non-cosmetic, so the outline scales with zoom like the other pens.
        outline.setCosmetic(false);
        if (state->marked)
            outline = solidPen(red);
        painter->setPen(outline);
        painter->drawEllipse(QRect(truncToInt(x - r), truncToInt(y - r), 2 * r, 2 * r));
        // The inner circle is inset 4 model units on each side.
        if (state->finalstate)
            painter->drawEllipse(
                QRect(truncToInt(x - r + 4), truncToInt(y - r + 4), 2 * r - 8, 2 * r - 8));
        painter->setBrush(remembered);

        const DRect square = state->textRect();
        QRect nameRect(truncPoint(square.x1, square.y1), truncPoint(square.x2, square.y2));
        if (connectionView) {
            const QString framework = frameworkOf(state);
            // When the board is "All" or empty, only the name is drawn. Otherwise the name takes
            // the upper half of the text square, the board the lower half, and a line across the
            // circle separates them.
            if (!framework.isEmpty() && framework != QLatin1String("All")) {
                const double top = square.y1;
                const double bottom = square.y2;
                const double mid = top + (bottom - top) * 0.5;
                nameRect = QRect(truncPoint(square.x1, top), truncPoint(square.x2, mid - 2));
                const QRect frameworkRect(truncPoint(square.x1, mid + 2),
                                          truncPoint(square.x2, bottom));
                // The line is kept further inside the circle when the inner circle of a final
                // state is drawn.
                const int k = state->finalstate ? 7 : 5;
                painter->drawLine(truncPoint(x - r + k, y), truncPoint(x + r - k, y));
                drawCentredName(painter, frameworkRect, framework);
            }
        }
        painter->setPen(solidPen(black));
        drawCentredName(painter, nameRect, state->name);

        if (state->selected && !printer) {
            // At zoom 1 or more the frame keeps 3 model units off the
            // circle's square; below, 3 device pixels.
            const double s = std::min(zoom, 1.0);
            painter->setPen(solidPen(red));
            // For example, at zoom 0.5, 3/s is 6 model units, which is 3 device pixels; the side
            // becomes 2r + 12.
            const int side = truncToInt(2 * r + 6 / s);
            painter->drawRect(QRect(truncToInt(truncToInt(x - r) - 3 / s),
                                    truncToInt(truncToInt(y - r) - 3 / s), side, side));
        }
    }
}

// A single cubic from the start through both control points to the end, with every point truncated
// to ints.
void Draw::drawCurve(QPainter* painter, const GTransition* transition) const
{
    QPainterPath path(truncPoint(transition->xpos, transition->ypos));
    path.cubicTo(truncPoint(transition->c1x, transition->c1y),
                 truncPoint(transition->c2x, transition->c2y),
                 truncPoint(transition->endx, transition->endy));
    // A curve is a line: a brush left by a head or a label must not fill it.
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
}

// Green squares mark the two ends and red squares the two control points. The outline uses the
// caller's pen. With controlLines, each end is also joined to its control point by a red dotted
// line.
void Draw::drawTransitionHandles(QPainter* painter, const GTransition* transition, double zoom,
                                 bool controlLines) const
{
    painter->setBrush(QBrush(green, Qt::SolidPattern));
    drawHandle(painter, transition->xpos, transition->ypos, zoom);
    drawHandle(painter, transition->endx, transition->endy, zoom);
    painter->setBrush(QBrush(red, Qt::SolidPattern));
    drawHandle(painter, transition->c1x, transition->c1y, zoom);
    drawHandle(painter, transition->c2x, transition->c2y, zoom);
    if (!controlLines)
        return;
    painter->setPen(dottedPen(red));
    painter->drawLine(truncPoint(transition->xpos, transition->ypos),
                      truncPoint(transition->c1x, transition->c1y));
    painter->drawLine(truncPoint(transition->endx, transition->endy),
                      truncPoint(transition->c2x, transition->c2y));
}

// Walks every state's outgoing transitions and then the phantom's outgoing ones. Each visible edge
// gets a curve, a black arrow head and a label. Edges with a missing or phantom end are drawn with
// the red hairline.
void Draw::drawTransitions(Machine* machine, QPainter* painter, int offsetX, int offsetY,
                           double zoom)
{
    if (!machine || !painter || !usableZoom(zoom))
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPen blackPen = solidPen(black);
    const QPen redPen = hairlinePen(red);
    setViewport(painter, offsetX, offsetY, zoom);
    const bool printer = isPrinter(painter);

    const QRectF visible = visibleArea(painter, offsetX, offsetY, zoom);
    // The labels' font as the painter holds it on this device.
    const QFont painterFont = painter->font();
    painter->setFont(machine->transFont);
    const QFont labelFont = painter->font();
    painter->setFont(painterFont);
    // red selects the curve pen and handles selects whether handles are drawn. The head is always
    // drawn with the black pen, even when the curve is red.
    auto paintOne = [&](GTransition* transition, bool red, bool handles) {
        if (!visible.isNull() &&
            !reaches(machine, transition, labelFont, painter->device(), visible, zoom))
            return;
        painter->setPen(red ? redPen : blackPen);
        drawCurve(painter, transition);
        drawArrowHead(transition, painter, blackPen, machine->arrowtype);
        drawTransitionLabel(machine, transition, painter, offsetX, offsetY, zoom);
        if (handles) {
            // Outlined in the black pen the label left.
            painter->setPen(blackPen);
            drawTransitionHandles(painter, transition, zoom, true);
        }
    };

    // Deleted states keep their transitions in the walk; the transitions'
    // own flags decide.
    for (const GState* state : std::as_const(machine->states)) {
        if (!state)
            continue;
        for (GTransition* transition : state->outgoing) {
            // Deleted and dragged transitions are skipped in this walk.
            if (!transition || transition->deleted || transition->dragged)
                continue;
            const bool loose = !transition->start || !transition->end ||
                               isPlaceholder(machine, transition->start) ||
                               isPlaceholder(machine, transition->end);
            paintOne(transition, loose, transition->selected && !printer);
        }
    }
    // Edges without a real start: their handles show on a printout too.
    if (const GState* placeholder = machine->phantomState) {
        for (GTransition* transition : placeholder->outgoing) {
            if (!transition || transition->deleted)
                continue;
            // Every phantom edge is drawn red. Its handles are suppressed while it is dragged, but
            // the curve is still drawn.
            paintOne(transition, true, transition->selected && !transition->dragged);
        }
    }
}

// Draws one transition with antialiasing off. A preview gets a dotted black curve and no label,
// while a red pen marks an edge at the phantom. Control lines are shown for a curved edge, or for
// a straight one when showControlLines is set.
void Draw::drawTransition(Machine* machine, GTransition* transition, QPainter* painter, int offsetX,
                          int offsetY, double zoom, bool preview, bool showControlLines)
{
    if (!machine || !transition || transition->deleted || !painter || !usableZoom(zoom))
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    const bool atPlaceholder =
        isPlaceholder(machine, transition->start) || isPlaceholder(machine, transition->end);
    const QPen curvePen = solidPen(atPlaceholder ? red : black);
    setViewport(painter, offsetX, offsetY, zoom);
    painter->setPen(preview ? dottedPen(black) : curvePen);
    drawCurve(painter, transition);
    drawArrowHead(transition, painter, curvePen, machine->arrowtype);
    if (!preview)
        drawTransitionLabel(machine, transition, painter, offsetX, offsetY, zoom);
    if (transition->selected) {
        painter->setPen(curvePen);
        drawTransitionHandles(painter, transition, zoom, !transition->straight || showControlLines);
    }
}

// A straight edge between two different states uses the midpoint of its ends; for example, (0, 0)
// and (100, 40) give (50, 20). Other edges use the Bezier point at t = 0.5.
QPointF Draw::labelPoint(const GTransition* transition)
{
    if (transition->straight && transition->start != transition->end)
        return QPointF((transition->xpos + transition->endx) / 2.0,
                       (transition->ypos + transition->endy) / 2.0);
    double x = 0.0;
    double y = 0.0;
    transition->bezierPoint(0.5, x, y);
    return QPointF(x, y);
}

// Builds the label text from the info's input and output texts. With no input the text is "/" plus
// the output. With both, connectionShow picks the form: 0 gives the output, 1 gives "<in>", and 2
// gives "out\n<in>"; any other value leaves the text empty. With only an input, its index in
// inputNames is appended, as in "go(2)". Each "|" then becomes " | ".
QString Draw::labelText(const Machine* machine, const GTransition* transition) const
{
    if (!transition || !transition->info)
        return QString();
    const QString in = transition->info->inputText(machine, m_options);
    const QString out = transition->info->outputText(machine, m_options);
    QString text;
    if (in.isEmpty()) {
        text = QLatin1Char('/') + out;
    } else if (!out.isEmpty()) {
        switch (m_options ? m_options->connectionShow : 0) {
        case 0:
            text = out;
            break;
        case 1:
            text = QLatin1Char('<') + in + QLatin1Char('>');
            break;
        case 2:
            text = out + QLatin1String("\n<") + in + QLatin1Char('>');
            break;
        default:
            break;
        }
    } else {
        text = in;
        // The task's events one by one: the compressed list text would
        // hide numbered events inside a range.
        const qsizetype index = machine ? machine->inputNames.indexOf(in) : -1;
        if (index >= 0)
            text += QLatin1Char('(') + QString::number(index) + QLatin1Char(')');
    }
    text.replace(QLatin1String("|"), QLatin1String(" | "));
    return text;
}

void Draw::drawTransitionLabel(Machine* machine, GTransition* transition, QPainter* painter,
                               int offsetX, int offsetY, double zoom)
{
    if (!machine || !transition || transition->deleted || !painter || !usableZoom(zoom))
        return;
    painter->setBrush(QBrush(white, Qt::SolidPattern));
    painter->setPen(solidPen(black));
    setViewport(painter, offsetX, offsetY, zoom);
    painter->setFont(machine->transFont);
    painter->setRenderHint(QPainter::Antialiasing, true);
    if (!transition->info)
        return;

    const QPointF point = labelPoint(transition);
    const QString text = labelText(machine, transition);
    // With both texts empty the label would be "/" alone, and nothing is drawn.
    const bool hasValue = !transition->info->inputText(machine, m_options).isEmpty() ||
                          !transition->info->outputText(machine, m_options).isEmpty();
    if (text.isEmpty() || !hasValue)
        return;
    const QSize measured = labelSize(painter->font(), painter->device(), text);
    const int w = measured.width();
    const int h = measured.height();

    // Without a frame the box is white on white and only hides the curve
    // behind the text.
    painter->setPen(m_options && m_options->drawBox ? dottedPen(black) : solidPen(white));
    // The box is centred on the label point with 5 model units of padding around the text.
    const double tx = point.x() - w / 2.0;
    const double ty = point.y() - h / 2.0;
    painter->drawRect(QRect(truncToInt(tx - 5), truncToInt(ty - 5), w + 10, h + 10));
    painter->setPen(solidPen(black));
    painter->drawText(QRect(truncToInt(tx), truncToInt(ty), w, h), labelFlags, text);
}

// Returns the clip's bounding rectangle in model units and leaves the painter's viewport set by
// the call. An empty clip is swapped for a tiny rectangle near -1e300 that no item intersects.
QRectF Draw::visibleArea(QPainter* painter, int offsetX, int offsetY, double zoom) const
{
    if (!painter->hasClipping())
        return QRectF();
    // The clip in model units: the mapping is the one every routine sets.
    setViewport(painter, offsetX, offsetY, zoom);
    const QRectF area = painter->clipBoundingRect();
    // An empty clip shows nothing, but a null rectangle stands for all.
    return area.isNull() ? QRectF(-1e300, -1e300, 0.5, 0.5) : area;
}

// First tests the bounding box of the four curve points, padded by out; at zoom 1 the padding is
// 30 + handleHalfSide(1) + 4. When that misses, it tests the label box, which is padded 8 units
// against the 5 used when painting.
bool Draw::reaches(const Machine* machine, const GTransition* transition, const QFont& labelFont,
                   const QPaintDevice* device, const QRectF& visible, double zoom) const
{
    // The curve lies within its control points; the head, the line and the
    // handles stand out of them by a few units.
    const double out = 2.0 * headLength + handleHalfSide(zoom) + 4.0;
    double left = std::min({transition->xpos, transition->c1x, transition->c2x, transition->endx});
    double right = std::max({transition->xpos, transition->c1x, transition->c2x, transition->endx});
    double top = std::min({transition->ypos, transition->c1y, transition->c2y, transition->endy});
    double bottom =
        std::max({transition->ypos, transition->c1y, transition->c2y, transition->endy});
    if (visible.intersects(
            QRectF(left - out, top - out, right - left + 2 * out, bottom - top + 2 * out)))
        return true;
    const QString text = labelText(machine, transition);
    if (text.isEmpty())
        return false;
    const QSize size = labelSize(labelFont, device, text);
    const QPointF point = labelPoint(transition);
    const QRectF box(point.x() - size.width() / 2.0 - 8, point.y() - size.height() / 2.0 - 8,
                     size.width() + 16, size.height() + 16);
    return visible.intersects(box);
}

// The cache is keyed by text. It is cleared when the font or either DPI changes, or when it holds
// more than 20000 entries. A null device counts as DPI 0. Sizes are measured inside a 1000×100
// rectangle with labelFlags.
QSize Draw::labelSize(const QFont& font, const QPaintDevice* device, const QString& text) const
{
    const int dpiX = device ? device->logicalDpiX() : 0;
    const int dpiY = device ? device->logicalDpiY() : 0;
    // A few thousand labels at the most on any task; a table grown past
    // that holds texts long edited away.
    if (font != m_labelSizesFont || dpiX != m_labelSizesDpiX || dpiY != m_labelSizesDpiY ||
        m_labelSizes.size() > 20000) {
        m_labelSizes.clear();
        m_labelSizesFont = font;
        m_labelSizesDpiX = dpiX;
        m_labelSizesDpiY = dpiY;
    }
    const auto known = m_labelSizes.constFind(text);
    if (known != m_labelSizes.constEnd())
        return *known;
    // The width and height do not depend on where the box stands.
    const QFontMetrics metrics(font, device);
    const QSize size = metrics.boundingRect(QRect(0, 0, 1000, 100), labelFlags, text).size();
    m_labelSizes.insert(text, size);
    return size;
}

// Places the initial descriptor on the side of the start away from the arrow, 20 units back. (cx,
// cy) are unsigned parts of that distance. For example, dx 3 and dy 4 give m = 4/3, cx 12 and cy
// 16. A vertical arrow uses m = 1000000, so cx is near 0 and cy near 20. A horizontal one keeps cx
// 20 and cy 0.
Draw::DescriptorPlace Draw::placeDescriptor(const GITransition* arrow, QPainter* painter,
                                            int measureWidth) const
{
    const double x = arrow->xpos;
    const double y = arrow->ypos;
    const double dx = arrow->endx - x;
    const double dy = arrow->endy - y;
    // (cx, cy): the parts of a distance of 20 along the arrow.
    double cx = 20.0;
    double cy = 0.0;
    const double m = dx == 0.0 ? 1000000.0 : dy / dx;
    const double m2 = m * m;
    if (dy != 0.0 && m2 != 0.0) {
        cx = 20.0 / std::sqrt(m2 + 1.0);
        cy = 20.0 / std::sqrt(1.0 / m2 + 1.0);
    }
    const QFontMetrics metrics(painter->font(), painter->device());
    const QRect measured =
        metrics.boundingRect(QRect(0, 0, measureWidth, 100), descriptorFlags, initialDescriptor());
    DescriptorPlace place;
    place.width = measured.width();
    place.height = measured.height();
    // An arrow pointing right puts the text to the left of the start, using its full width; one
    // pointing left or straight up or down puts it to the right.
    place.left = dx > 0.0 ? x - place.width - cx : x + cx;
    // The text is centred vertically on the start, with the integer half height, and shifted by cy
    // against the arrow's vertical direction.
    place.top = dy > 0.0 ? y - place.height / 2 - cy : y - place.height / 2 + cy;
    return place;
}

// Draws the initial arrow as a straight line with a head. Unless noLabel is set, it draws the
// descriptor with an opaque background (transparent when transparentText is set). When selected
// and not printing, it adds green handles at both ends.
void Draw::drawInitialTransition(Machine* machine, GITransition* arrow, QPainter* painter,
                                 int offsetX, int offsetY, double zoom, QRect* labelRect,
                                 bool noLabel, bool transparentText)
{
    if (!machine || !arrow || arrow->dragged || !painter || !usableZoom(zoom))
        return;
    // Cleared once the arrow is drawn, so a call with noLabel reports an empty rectangle; the
    // early return above leaves the caller's value as it was.
    if (labelRect)
        *labelRect = QRect();
    setViewport(painter, offsetX, offsetY, zoom);
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QPen blackPen = solidPen(black);
    painter->setPen(blackPen);
    painter->drawLine(truncPoint(arrow->xpos, arrow->ypos), truncPoint(arrow->endx, arrow->endy));
    drawInitialArrowHead(arrow, painter, blackPen, machine->arrowtype);

    if (!noLabel) {
        painter->setFont(machine->transFont);
        const Qt::BGMode mode = painter->backgroundMode();
        if (!transparentText)
            painter->setBackgroundMode(Qt::OpaqueMode);
        const DescriptorPlace place = placeDescriptor(arrow, painter, 1000);
        const QRect rect(truncToInt(place.left), truncToInt(place.top), place.width, place.height);
        painter->drawText(rect, descriptorFlags, initialDescriptor());
        // The background mode is restored, so later text keeps the caller's setting.
        painter->setBackgroundMode(mode);
        if (labelRect)
            *labelRect = rect;
    }

    if (arrow->selected && !isPrinter(painter)) {
        painter->setPen(blackPen);
        painter->setBrush(QBrush(green, Qt::SolidPattern));
        drawHandle(painter, arrow->xpos, arrow->ypos, zoom);
        drawHandle(painter, arrow->endx, arrow->endy, zoom);
    }
}

// The angle a is measured with y pointing up, so the screen's downward y is added through the sine
// terms. p1 and p2 are the barbs, 15 units back at ±20° from the shaft; p3 is the notch, 9.9 units
// back on the shaft. For example, from (0, 0) to (100, 0): a = 0, p3 = (90.1, 0), p1 ≈ (85.9,
// -5.13) and p2 ≈ (85.9, 5.13).
void Draw::arrowHeadPoints(double x1, double y1, double x2, double y2, QPointF& p1, QPointF& p2,
                           QPointF& p3)
{
    // Angle of the shaft with the y axis pointing up.
    double a = 0.0;
    if (x2 != x1) {
        a = std::atan((y1 - y2) / (x2 - x1));
        if (x2 < x1)
            a += pi;
    } else {
        // With no horizontal run, an end above the start points up (π/2) and any other end points
        // down.
        a = y2 < y1 ? pi / 2.0 : -pi / 2.0;
    }
    p1 = QPointF(x2 - headLength * std::cos(a - headAngle),
                 y2 + headLength * std::sin(a - headAngle));
    p2 = QPointF(x2 - headLength * std::cos(a + headAngle),
                 y2 + headLength * std::sin(a + headAngle));
    p3 = QPointF(x2 - notchDepth * std::cos(a), y2 + notchDepth * std::sin(a));
}

void Draw::initialArrowHeadPoints(const GITransition* arrow, QPointF& p1, QPointF& p2, QPointF& p3)
{
    arrowHeadPoints(arrow->xpos, arrow->ypos, arrow->endx, arrow->endy, p1, p2, p3);
}

void Draw::transitionArrowHeadPoints(const GTransition* transition, QPointF& p1, QPointF& p2,
                                     QPointF& p3)
{
    // Along the chord of the last tenth, not the tangent at the end.
    double x = 0.0;
    double y = 0.0;
    transition->bezierPoint(0.9, x, y);
    arrowHeadPoints(x, y, transition->endx, transition->endy, p1, p2, p3);
}

// Draws the head by type. 0 is an open head of two lines, 1 a black triangle and 2 a white
// triangle; 3 and 4 are the notched shape in black and white. Any other type draws nothing. The
// painter keeps the given pen and the fill brush afterwards.
void Draw::drawHead(QPainter* painter, const QPointF& p1, const QPointF& tip, const QPointF& p2,
                    const QPointF& p3, const QPen& pen, int type) const
{
    const QPoint a = truncPoint(p1);
    const QPoint t = truncPoint(tip);
    const QPoint b = truncPoint(p2);
    const QPoint notch = truncPoint(p3);
    const QPolygon triangle({a, t, b});
    const QPolygon notched({a, t, b, notch});
    painter->setPen(pen);
    painter->setBrush(QBrush(black, Qt::SolidPattern));
    switch (type) {
    case 0:
        painter->drawLine(a, t);
        painter->drawLine(t, b);
        break;
    case 1:
        painter->drawPolygon(triangle, Qt::OddEvenFill);
        break;
    case 2:
        painter->setBrush(QBrush(white, Qt::SolidPattern));
        painter->drawPolygon(triangle, Qt::OddEvenFill);
        break;
    case 3:
        painter->drawPolygon(notched, Qt::OddEvenFill);
        break;
    case 4:
        painter->setBrush(QBrush(white, Qt::SolidPattern));
        painter->drawPolygon(notched, Qt::OddEvenFill);
        break;
    default:
        break;
    }
}

void Draw::drawArrowHead(GTransition* transition, QPainter* painter, const QPen& pen, int type)
{
    if (!transition || !painter)
        return;
    QPointF p1;
    QPointF p2;
    QPointF p3;
    transitionArrowHeadPoints(transition, p1, p2, p3);
    drawHead(painter, p1, QPointF(transition->endx, transition->endy), p2, p3, pen, type);
}

// Antialiasing is switched on here because the caller may have left it off.
void Draw::drawInitialArrowHead(GITransition* arrow, QPainter* painter, const QPen& pen, int type)
{
    if (!arrow || !painter)
        return;
    QPointF p1;
    QPointF p2;
    QPointF p3;
    initialArrowHeadPoints(arrow, p1, p2, p3);
    painter->setRenderHint(QPainter::Antialiasing, true);
    drawHead(painter, p1, QPointF(arrow->endx, arrow->endy), p2, p3, pen, type);
}

// Collects the model-unit extent of everything a paint would show. This covers the initial arrow's
// start and its descriptor, each live state's circle square, each transition's ends or sampled
// Bezier points, and each label box padded by 5. The result is then padded by Bounds::result.
QRect Draw::drawingBounds(Machine* machine, QPainter* painter)
{
    Bounds bounds;
    if (!machine || !painter)
        return bounds.result();
    painter->setFont(machine->transFont);
    painter->setPen(solidPen(black));
    painter->setBrush(QBrush(white, Qt::SolidPattern));
    const QFontMetrics metrics(painter->font(), painter->device());

    if (machine->draw_it && machine->initialTransition) {
        const GITransition* arrow = machine->initialTransition;
        // The end lies on the initial state's circle, which counts anyway.
        bounds.add(arrow->xpos, arrow->ypos);
        if (!initialDescriptor().isEmpty()) {
            const DescriptorPlace place = placeDescriptor(arrow, painter, 3000);
            // The descriptor box is grown by 5% on each side; for example, a width of 100 starts 5
            // further left and becomes 110 wide.
            const double lx = truncToInt(place.left);
            const double ly = truncToInt(place.top);
            bounds.addBox(QRect(roundToInt(lx - 0.05 * place.width),
                                roundToInt(ly - 0.05 * place.height), truncToInt(1.1 * place.width),
                                truncToInt(1.1 * place.height)));
        }
    }

    auto addTransition = [&](const GTransition* transition, int samples, double step) {
        if (transition->straight && transition->start != transition->end) {
            bounds.add(transition->xpos, transition->ypos);
            bounds.add(transition->endx, transition->endy);
        } else {
            for (int i = 0; i < samples; ++i) {
                double x = 0.0;
                double y = 0.0;
                transition->bezierPoint(i * step, x, y);
                bounds.add(x, y);
            }
        }
        // Only the size of the measured rectangle is used; its position is taken from the label
        // point.
        if (!transition->info)
            return;
        // The text the label painting builds, so an export never cuts one.
        const QPointF point = labelPoint(transition);
        const QRect measured =
            metrics.boundingRect(QRect(truncToInt(point.x()), truncToInt(point.y()), 1000, 100),
                                 labelFlags, labelText(machine, transition));
        const double tx = point.x() - measured.width() / 2.0;
        const double ty = point.y() - measured.height() / 2.0;
        bounds.addBox(QRect(truncToInt(tx - 5), truncToInt(ty - 5), measured.width() + 10,
                            measured.height() + 10));
    };

    for (const GState* state : std::as_const(machine->states)) {
        if (!state || state->deleted)
            continue;
        bounds.add(state->xpos - state->radius, state->ypos - state->radius);
        bounds.add(state->xpos + state->radius, state->ypos + state->radius);
        // The stretch after t = 0.85 is not sampled: the end lies on a
        // state's circle.
        for (const GTransition* transition : state->outgoing) {
            if (transition && !transition->deleted)
                addTransition(transition, 18, 0.05);
        }
    }
    if (const GState* placeholder = machine->phantomState) {
        for (const GTransition* transition : placeholder->outgoing) {
            if (transition && !transition->deleted)
                addTransition(transition, 10, 0.1);
        }
    }
    return bounds.result();
}

// Prints the task's name and the current date at (d, d), where d is a fortieth of the window
// width; an 800-wide window gives 20. The name comes from the project's taskName when the machine
// has a project.
void Draw::drawHeader(Machine* machine, QPainter* painter)
{
    if (!machine || !painter)
        return;
    const int d = painter->window().width() / 40;
    // Every task's machine carries the same stored name; the box's name
    // tells which task a printout shows.
    const QString name = machine->project ? machine->project->taskName(machine) : machine->name;
    const QString text = name + QLatin1String("  ") + currentDateText();
    painter->setFont(machine->transFont);
    // A selected edge without start leaves a red dotted pen behind on a
    // printout; the header is always black.
    painter->setPen(solidPen(black));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawText(QPoint(d, d), text);
}

// Draws crosses in device pixels after resetting the viewport to the window. The spacing starts at
// pitch × zoom and doubles until it reaches at least 6 pixels, so 2 becomes 4 and then 8. Each arm
// reaches a tenth of the spacing on either side. The first cross is the grid point that snap gives
// for the model point at the view's corner, mapped back to the device.
void Draw::drawGrid(Grid* grid, QPainter* painter, int offsetX, int offsetY, double zoom)
{
    if (!grid || !painter || !usableZoom(zoom))
        return;
    QColor colour = m_options ? m_options->colour : black;
    if (!colour.isValid())
        colour = black;
    // Crosses are placed in device pixels.
    const QRect window = painter->window();
    painter->setViewport(window);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(solidPen(colour));
    double spacing = Grid::pitch * zoom;
    while (spacing < 6.0)
        spacing *= 2.0;
    const double arm = spacing / 10.0;
    double gx = 0.0;
    double gy = 0.0;
    grid->snap(offsetX / zoom, offsetY / zoom, gx, gy);
    const double startX = window.left() + gx * zoom - offsetX;
    const double startY = window.top() + gy * zoom - offsetY;
    for (double y = startY; y <= window.bottom(); y += spacing) {
        for (double x = startX; x <= window.right(); x += spacing) {
            painter->drawLine(QPointF(x - arm, y), QPointF(x + arm, y));
            painter->drawLine(QPointF(x, y - arm), QPointF(x, y + arm));
        }
    }
}

void Draw::drawTaskListing(Machine* machine, QPainter* painter)
{
    if (!machine || !painter)
        return;
    const int x = painter->window().width() / 40;
    int y = x;
    painter->setFont(machine->transFont);
    painter->drawText(QPoint(x, y), currentDateText());
    y += 15;
    painter->drawText(QPoint(x, y),
                      machine->name + QLatin1String(" \tVersion ") + machine->version);
    y += 30;
    painter->drawText(QPoint(x, y), QStringLiteral("timer void mstimerCallback() { ... }"));
    if (!machine->interface)
        return;
    auto list = [&](const QList<Interface*>& functions, const QString& kind) {
        for (const Interface* function : functions) {
            if (!function)
                continue;
            y += 15;
            painter->drawText(QPoint(x, y), kind + function->funType + QLatin1Char(' ') +
                                                function->funName + QLatin1String(" { ... }"));
        }
    };
    list(machine->interface->providers, QStringLiteral("provider "));
    list(machine->interface->users, QStringLiteral("user "));
}
