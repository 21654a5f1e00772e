/*
 * Shows a log in a QAbstractScrollArea, painting its lines itself. Lines sit in a ring of
 * KeptLines slots: m_head is the oldest slot once the ring is full, and m_first counts every line
 * dropped so far. A line's number, m_first plus its index, therefore stays fixed while it is kept,
 * and m_top, the selection and the layout queue all use numbers. Each write appends lines, clamps
 * the selection, sets the bars, then moves the viewport's pixels and paints only the new rows.
 * Layouts are made lazily and freed again after LaidOutLines more.
 */
#include "shell/docks/tracelogview.h"

#include "shell/docks/steadyscrollbar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QTextLayout>
#include <QWheelEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// Space left of the text and above the first row, as a text document has.
constexpr int Margin = 4;
// Lines laid out and kept so: what a few screens of rows need.
constexpr std::size_t LaidOutLines = 1024;
// A drag above or below the rows scrolls a row this often.
constexpr int DragScrollMs = 50;

bool isBreak(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
           c == QChar::ParagraphSeparator;
}

// The lines of a text as a text edit takes them: "\r\n", '\n', '\r' and
// the Unicode separators each end a line.
std::vector<QStringView> linesOf(const QString& text)
{
    std::vector<QStringView> lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!isBreak(all[i]))
            continue;
        lines.push_back(all.mid(start, i - start));
        // "\r\n" is one break: the '\n' is stepped over, so no empty line appears between them.
        if (all[i] == QLatin1Char('\r') && i + 1 < all.size() && all[i + 1] == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    // The text after the last break is always added, so "a\r\nb\n" gives "a", "b" and an empty
    // line, and a text with no break gives one line.
    lines.push_back(all.mid(start));
    return lines;
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

TraceLogView::TraceLogView(QWidget* parent)
    : QAbstractScrollArea(parent), m_bar(new SteadyScrollBar(Qt::Vertical, this))
{
    // No style sheet: it would make the viewport let its parents show
    // through, every frame would paint the dock under the lines, and the
    // pixels could not be moved.
    setVerticalScrollBar(m_bar);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    m_formats[Plain].setForeground(QColor(Qt::gray));
    m_formats[Important].setForeground(QColor(0, 255, 0));
    m_formats[Important].setFontWeight(QFont::Bold);
    m_formats[Error].setForeground(QColor(255, 0, 0));
    // Fonts come after the formats, since each kind's weight is read from its format.
    takeFonts();
    m_dragTimer.setInterval(DragScrollMs);
    connect(&m_dragTimer, &QTimer::timeout, this, &TraceLogView::dragScroll);
    m_tripleClick.setSingleShot(true);
    // The view starts out following the end.
    setBars(true);
}

TraceLogView::~TraceLogView() = default;

int TraceLogView::lineCount() const
{
    return int(m_lines.size());
}

TraceLogView::Line& TraceLogView::lineAtIndex(int index)
{
    // Index 0 is the oldest kept line. Before the ring fills, m_head is 0 and index equals slot.
    // When it is full with m_head 3, index 0 is slot 3 and index KeptLines - 3 wraps to slot 0.
    return m_lines[std::size_t((m_head + index) % KeptLines)];
}

const TraceLogView::Line& TraceLogView::lineAtIndex(int index) const
{
    return m_lines[std::size_t((m_head + index) % KeptLines)];
}

QString TraceLogView::lineText(int line) const
{
    // An index out of range gives an empty string rather than a bad access.
    return line >= 0 && line < lineCount() ? lineAtIndex(line).text : QString();
}

QTextCharFormat TraceLogView::lineFormat(int line) const
{
    return line >= 0 && line < lineCount() ? m_formats[lineAtIndex(line).kind] : QTextCharFormat();
}

QString TraceLogView::toPlainText() const
{
    QString text;
    // Lines are joined with '\n', with none after the last.
    for (int i = 0; i < lineCount(); ++i) {
        if (i > 0)
            text += QLatin1Char('\n');
        text += lineAtIndex(i).text;
    }
    return text;
}

void TraceLogView::log(const QString& text)
{
    write(Plain, text);
}

void TraceLogView::logImportant(const QString& text)
{
    write(Important, text);
}

void TraceLogView::logError(const QString& text)
{
    write(Error, text);
}

void TraceLogView::keep(Kind kind, QString text)
{
    // Until the ring is full, lines are appended; after that the oldest slot is overwritten,
    // m_head moves on and m_first grows by one, so the kept lines' numbers do not change.
    if (m_lines.size() < std::size_t(KeptLines)) {
        if (m_lines.empty())
            m_lines.reserve(KeptLines);
        m_lines.push_back(Line{std::move(text), kind, nullptr});
        return;
    }
    // Overwriting a slot also drops that line's layout.
    m_lines[std::size_t(m_head)] = Line{std::move(text), kind, nullptr};
    m_head = (m_head + 1) % KeptLines;
    ++m_first;
}

// A reader who scrolled up to read keeps his place and nothing he sees
// moves; at the end, the log follows the new lines: the rows shown move up
// by their pixels and only the new rows are painted.
void TraceLogView::write(Kind kind, const QString& text)
{
    if (text.isEmpty())
        return;
    // Whether to follow is read before the new lines change the range.
    const bool follow = following();
    // The old top, offset and end are kept to tell how far to scroll and which rows are new.
    const quint64 oldTop = m_top;
    const int oldX = m_x;
    const quint64 oldEnd = m_first + m_lines.size();

    const std::vector<QStringView> lines = linesOf(text);
    if (lines.size() == 1) {
        keep(kind, text);
    } else {
        // Of a write longer than the log, only its end is kept.
        const std::size_t from =
            lines.size() > std::size_t(KeptLines) ? lines.size() - KeptLines : 0;
        for (std::size_t i = from; i < lines.size(); ++i)
            keep(kind, lines[i].toString());
    }
    // Dropped lines may have held the selection's ends, so both are pulled back into the kept
    // lines.
    m_anchor = clamped(m_anchor);
    m_cursor = clamped(m_cursor);
    setBars(follow);

    // A changed horizontal offset makes moved pixels wrong across the row, so the whole view is
    // painted.
    if (m_x != oldX) {
        viewport()->update();
        return;
    }
    // When following with 40 full rows, one new line raises m_top by 1: the rows shift up one row
    // height, firstNewRow is 39 and endRow is 40, so only row 39 is painted.
    scrollRows(qint64(m_top - oldTop), 0);
    // When the reader has scrolled up, firstNewRow lies below the view and nothing is painted.
    const qint64 firstNewRow = std::max<qint64>(0, qint64(oldEnd) - qint64(m_top));
    const qint64 endRow = std::min<qint64>(rowsInSight(), qint64(m_first + m_lines.size() - m_top));
    if (firstNewRow < endRow)
        viewport()->update(rowsRect(firstNewRow, endRow - firstNewRow));
}

void TraceLogView::clear()
{
    // m_first moves past the cleared lines, so numbers keep rising and any old numbers left in a
    // queue fall outside the kept range.
    m_first += m_lines.size();
    m_lines.clear();
    m_head = 0;
    m_laidOut.clear();
    m_top = m_first;
    m_x = 0;
    m_widest = 0;
    m_anchor = m_cursor = Place{m_first, 0};
    m_selecting = false;
    m_dragTimer.stop();
    setBars(true);
    viewport()->update();
}

void TraceLogView::onClear()
{
    clear();
}

int TraceLogView::contentTop() const
{
    return Margin;
}

// Rows wholly in sight, and rows in sight at all.
int TraceLogView::fullRows() const
{
    // With 204 pixels of viewport, the 4-pixel margin and 20-pixel rows, both counts are 10; at
    // 210 pixels, 10 rows are whole and 11 are in sight. Each is at least 1.
    return std::max(1, (viewport()->height() - contentTop()) / m_lineHeight);
}

int TraceLogView::rowsInSight() const
{
    const int height = std::max(0, viewport()->height() - contentTop());
    return std::max(1, (height + m_lineHeight - 1) / m_lineHeight);
}

QRect TraceLogView::rowsRect(qint64 firstRow, qint64 rows) const
{
    const int top = contentTop() + int(firstRow) * m_lineHeight;
    // The height is cut at the viewport's bottom and never goes below zero.
    const int height = std::min<qint64>(rows * m_lineHeight, viewport()->height() - top);
    return QRect(0, top, viewport()->width(), std::max(0, height));
}

bool TraceLogView::following() const
{
    // True also when the range is empty, as when all lines fit.
    return m_bar->value() >= m_bar->maximum();
}

int TraceLogView::endTop() const
{
    // The top index that puts the last line on the last whole row: 25 lines with 10 whole rows
    // give 15.
    return std::max(0, lineCount() - fullRows());
}

// Sets both bars for the lines and the view; a bar that comes or goes
// resizes the view, which changes how many rows are in sight, so it is
// done again then. The bars' own scrolls are not taken for the reader's.
void TraceLogView::setBars(bool follow)
{
    // m_writing keeps scrollContentsBy from treating values set here as the reader's scroll, and
    // turns resizes into a flag; its earlier value is restored so nested calls are harmless.
    QScrollBar* across = horizontalScrollBar();
    const bool writing = m_writing;
    m_writing = true;
    m_bar->holdChanges();
    // A bar that appears or goes resizes the viewport and changes the whole-row count, so the
    // settings are redone at most three times until a pass causes no resize.
    for (int pass = 0; pass < 3; ++pass) {
        m_resized = false;
        const int last = endTop();
        if (follow)
            m_top = m_first + quint64(last);
        // A top pushed below m_first by dropped lines is brought back into range.
        m_top = std::clamp(m_top, m_first, m_first + quint64(last));
        m_bar->setRange(0, last);
        m_bar->setPageStep(fullRows());
        m_bar->setSingleStep(1);
        m_bar->setValue(int(m_top - m_first));
        const int width = viewport()->width();
        // The horizontal range is the widest line laid out so far, plus a margin on each side,
        // less the view's width.
        across->setRange(0, std::max(0, m_widest + 2 * Margin - width));
        across->setPageStep(std::max(1, width));
        across->setSingleStep(2 * m_charWidth);
        across->setValue(m_x);
        if (!m_resized)
            break;
    }
    m_bar->releaseChanges();
    m_writing = writing;
    // The horizontal bar may have clamped m_x to a shorter range; then the whole view is painted
    // at the new offset.
    if (across->value() != m_x) {
        m_x = across->value();
        viewport()->update();
    }
}

// Moves the pixels shown by whole rows (and across by pixels); what comes
// into sight is painted, the margin above the rows stays.
void TraceLogView::scrollRows(qint64 rows, int dx)
{
    // A scroll of a full view or more has no pixels worth moving, so everything is painted.
    if (rows == 0 && dx == 0)
        return;
    if (std::abs(rows) >= rowsInSight() || std::abs(dx) >= viewport()->width()) {
        viewport()->update();
        return;
    }
    // A positive row count moves the content up; only the rows' area scrolls, so the top margin
    // stays in place.
    viewport()->scroll(dx, int(-rows * m_lineHeight), rowsRect(0, rowsInSight()));
}

void TraceLogView::scrollContentsBy(int, int)
{
    // The bars' values are read directly instead of the deltas, so m_top and m_x follow the bars
    // exactly.
    if (m_writing)
        return;
    const quint64 top = m_first + quint64(std::max(0, m_bar->value()));
    const int x = horizontalScrollBar()->value();
    const qint64 rows = qint64(top) - qint64(m_top);
    const int dx = m_x - x;
    m_top = top;
    m_x = x;
    scrollRows(rows, dx);
}

void TraceLogView::resizeEvent(QResizeEvent*)
{
    // A resize in the middle of setBars only sets a flag, which makes setBars make another pass.
    if (m_writing) {
        m_resized = true;
        return;
    }
    // Otherwise the bars are set again, keeping the view at the end if it was there.
    setBars(following());
}

// Each kind's font made once for the view's screen: a layout made with
// it finds its glyphs at once, and every row is as high as the highest.
void TraceLogView::takeFonts()
{
    // The height starts at 1, so m_lineHeight, a divisor for rows everywhere, is never zero.
    qreal height = 1;
    for (int kind = 0; kind < Kinds; ++kind) {
        QFont kindFont = font();
        kindFont.setWeight(QFont::Weight(m_formats[kind].fontWeight()));
        m_fonts[kind] = QFont(kindFont, viewport());
        height = std::max(height, QFontMetricsF(m_fonts[kind]).height());
    }
    m_lineHeight = int(std::ceil(height));
    // Kept at least 1; the horizontal bar steps by two of these.
    m_charWidth = std::max(1, QFontMetrics(m_fonts[Plain]).averageCharWidth());
}

void TraceLogView::forgetLayouts()
{
    // Layouts made with the old font are dropped, and m_widest restarts from the lines laid out
    // again.
    for (Line& line : m_lines)
        line.layout.reset();
    m_laidOut.clear();
    m_widest = 0;
}

void TraceLogView::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // Following is read before the fonts change the row count.
        const bool follow = following();
        takeFonts();
        forgetLayouts();
        setBars(follow);
        viewport()->update();
    }
}

QTextLayout* TraceLogView::layoutOf(int index)
{
    Line& line = lineAtIndex(index);
    if (line.layout)
        return line.layout.get();
    line.layout = std::make_unique<QTextLayout>(line.text, m_fonts[line.kind]);
    QTextLayout* layout = line.layout.get();
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine row = layout->createLine();
    if (row.isValid()) {
        // With no wrapping and a very wide line, each text lays out as a single row.
        row.setLineWidth(1e7);
        row.setPosition(QPointF(0, 0));
    }
    layout->endLayout();
    if (row.isValid())
        m_widest = std::max(m_widest, int(std::ceil(row.naturalTextWidth())));

    // The line's number, to let its layout go once many others were made.
    m_laidOut.push_back(m_first + quint64(index));
    // Once more than LaidOutLines numbers are queued, the oldest is freed if that line is still
    // kept; a number already dropped by the ring or by clear is simply discarded.
    if (m_laidOut.size() > LaidOutLines) {
        const quint64 oldest = m_laidOut.front();
        m_laidOut.pop_front();
        if (oldest >= m_first && oldest < m_first + m_lines.size())
            lineAtIndex(int(oldest - m_first)).layout.reset();
    }
    return layout;
}

void TraceLogView::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int top = contentTop();
    // Nothing is painted in the margin above the rows or when the log is empty.
    if (area.bottom() < top || m_lines.empty())
        return;
    // The rows touched by the area: an area starting at y 44 with a 4-pixel margin and 20-pixel
    // rows starts at row 2.
    const int firstRow = std::max(0, (area.top() - top) / m_lineHeight);
    const int lastRow = (area.bottom() - top) / m_lineHeight;
    const Place from = std::min(m_anchor, m_cursor);
    const Place to = std::max(m_anchor, m_cursor);
    const bool selection = !(from == to);
    const int widest = m_widest;
    const qint64 topIndex = qint64(m_top - m_first);
    for (int row = firstRow; row <= lastRow; ++row) {
        const qint64 index = topIndex + row;
        if (index >= lineCount())
            break;
        const Line& line = lineAtIndex(int(index));
        QTextLayout* layout = layoutOf(int(index));
        QList<QTextLayout::FormatRange> selected;
        const quint64 number = m_first + quint64(index);
        if (selection && number >= from.line && number <= to.line) {
            QTextLayout::FormatRange range;
            range.start = number == from.line ? from.column : 0;
            // A selection going on to the next line takes this one's end.
            const int end = number == to.line ? to.column : int(line.text.size()) + 1;
            range.length = end - range.start;
            range.format.setBackground(palette().brush(QPalette::Highlight));
            range.format.setForeground(palette().brush(QPalette::HighlightedText));
            if (range.length > 0)
                selected.append(range);
        }
        // The pen takes the kind's colour; the kind's font is already set in the layout.
        painter.setPen(m_formats[line.kind].foreground().color());
        layout->draw(&painter, QPointF(Margin - m_x, top + row * m_lineHeight), selected);
    }
    // A wider line came into sight: the bar across is set after the paint.
    if (m_widest > widest && !m_barsDue) {
        m_barsDue = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_barsDue = false;
                setBars(following());
            },
            Qt::QueuedConnection);
    }
}

int TraceLogView::lineAt(const QPoint& point) const
{
    // -1 is returned above the rows and below the last line.
    if (point.y() < contentTop())
        return -1;
    const qint64 index = qint64(m_top - m_first) + (point.y() - contentTop()) / m_lineHeight;
    return index < lineCount() ? int(index) : -1;
}

QRect TraceLogView::lineRect(int line) const
{
    // A line out of sight gets a rectangle outside the viewport.
    const qint64 row = qint64(line) - qint64(m_top - m_first);
    return QRect(0, contentTop() + int(row) * m_lineHeight, viewport()->width(), m_lineHeight);
}

TraceLogView::Place TraceLogView::clamped(Place place) const
{
    // An empty log or a place before the first line gives the start; a place past the last gives
    // the end of the last line; otherwise the column is kept within the line's length.
    if (m_lines.empty() || place.line < m_first)
        return Place{m_first, 0};
    const quint64 last = m_first + m_lines.size() - 1;
    if (place.line > last)
        return Place{last, int(lineAtIndex(lineCount() - 1).text.size())};
    place.column =
        std::clamp(place.column, 0, int(lineAtIndex(int(place.line - m_first)).text.size()));
    return place;
}

TraceLogView::Place TraceLogView::placeAt(const QPoint& point)
{
    if (m_lines.empty())
        return Place{m_first, 0};
    const int y = point.y() - contentTop();
    // A point above the rows stands for the line just above the top row, so a drag upward can
    // reach it.
    const qint64 row = y < 0 ? -1 : y / m_lineHeight;
    const qint64 index = qint64(m_top - m_first) + row;
    if (index < 0)
        return Place{m_first, 0};
    if (index >= lineCount())
        return clamped(Place{m_first + m_lines.size(), 0});
    // The x is shifted by the margin and the horizontal scroll before asking the layout for a
    // column.
    const int column = layoutOf(int(index))->lineAt(0).xToCursor(point.x() - (Margin - m_x));
    return clamped(Place{m_first + quint64(index), column});
}

QString TraceLogView::selectedText() const
{
    // Both ends are clamped, since lines may have been dropped after the selection was made.
    const Place from = clamped(std::min(m_anchor, m_cursor));
    const Place to = clamped(std::max(m_anchor, m_cursor));
    QString text;
    if (from == to)
        return text;
    // Lines are joined with '\n', and none is added after the last.
    for (quint64 number = from.line; number <= to.line; ++number) {
        const QString& line = lineAtIndex(int(number - m_first)).text;
        const int start = number == from.line ? from.column : 0;
        const int end = number == to.line ? to.column : int(line.size());
        text += line.mid(start, end - start);
        if (number != to.line)
            text += QLatin1Char('\n');
    }
    return text;
}

void TraceLogView::setSelection(const Place& anchor, const Place& cursor)
{
    // An unchanged selection causes no repaint.
    if (anchor == m_anchor && cursor == m_cursor)
        return;
    m_anchor = anchor;
    m_cursor = cursor;
    viewport()->update();
}

void TraceLogView::selectAll()
{
    if (m_lines.empty())
        return;
    // The place past the last line clamps to the last line's end.
    setSelection(Place{m_first, 0}, clamped(Place{m_first + m_lines.size(), 0}));
    offerSelection();
}

void TraceLogView::copy()
{
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

// Where the system has a selection clipboard, what the mouse selected goes
// there, as in any text view.
void TraceLogView::offerSelection()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = selectedText();
    // Only on systems with a selection clipboard, and only when something is selected.
    if (clipboard->supportsSelection() && !text.isEmpty())
        clipboard->setText(text, QClipboard::Selection);
}

void TraceLogView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const Place place = placeAt(event->position().toPoint());
    // A press inside the interval after a double click selects the whole line; INT_MAX clamps to
    // the line's length.
    if (m_tripleClick.isActive()) {
        m_tripleClick.stop();
        setSelection(Place{place.line, 0}, clamped(Place{place.line, INT_MAX}));
        offerSelection();
        return;
    }
    // With Shift the old anchor stays and the selection is extended to the press.
    setSelection(event->modifiers() & Qt::ShiftModifier ? m_anchor : place, place);
    m_selecting = true;
    m_dragPoint = event->position().toPoint();
}

void TraceLogView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton)) {
        QAbstractScrollArea::mouseMoveEvent(event);
        return;
    }
    m_dragPoint = event->position().toPoint();
    setSelection(m_anchor, placeAt(m_dragPoint));
    // Dragging above or below the rows starts a repeating scroll; coming back inside stops it.
    const bool beyond = m_dragPoint.y() < contentTop() || m_dragPoint.y() >= viewport()->height();
    if (beyond && !m_dragTimer.isActive())
        m_dragTimer.start();
    else if (!beyond)
        m_dragTimer.stop();
}

void TraceLogView::dragScroll()
{
    // Moving the bar scrolls the view through scrollContentsBy, then the selection follows the
    // last drag point.
    if (m_dragPoint.y() < contentTop())
        m_bar->setValue(m_bar->value() - 1);
    else if (m_dragPoint.y() >= viewport()->height())
        m_bar->setValue(m_bar->value() + 1);
    setSelection(m_anchor, placeAt(m_dragPoint));
}

void TraceLogView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    m_dragTimer.stop();
    if (m_selecting) {
        m_selecting = false;
        offerSelection();
    }
}

// A double click takes the word under the mouse, a third click its line.
void TraceLogView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_lines.empty()) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    m_selecting = false;
    const Place place = placeAt(event->position().toPoint());
    const QString& text = lineAtIndex(int(place.line - m_first)).text;
    int start = place.column;
    int end = place.column;
    // The word grows in both directions over letters, digits and '_'.
    while (start > 0 && isWordPart(text[start - 1]))
        --start;
    while (end < text.size() && isWordPart(text[end]))
        ++end;
    // When neither side of the place is a word character, the one character after it is taken.
    if (start == end && end < text.size())
        ++end;
    setSelection(Place{place.line, start}, Place{place.line, end});
    offerSelection();
    // The triple click counts only within one double-click interval.
    m_tripleClick.start(QApplication::doubleClickInterval());
}

// With the log in focus, Ctrl+C and Ctrl+A are the log's, not the
// window's (which copy and select on the diagram).
bool TraceLogView::event(QEvent* event)
{
    // The shortcut is taken from the window only when the log has a selection to copy or lines to
    // select; otherwise the window's own shortcut runs.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->matches(QKeySequence::Copy) && !(m_anchor == m_cursor)) ||
            (key->matches(QKeySequence::SelectAll) && !m_lines.empty())) {
            key->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TraceLogView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        copy();
        return;
    }
    if (event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Home:
        // Home and End go to the first and last rows; at the end the view follows new lines again.
        m_bar->triggerAction(QAbstractSlider::SliderToMinimum);
        return;
    case Qt::Key_End:
        m_bar->triggerAction(QAbstractSlider::SliderToMaximum);
        return;
    default:
        // Arrows and pages scroll.
        QAbstractScrollArea::keyPressEvent(event);
    }
}

// Ctrl and the wheel make the text larger or smaller, a point a notch.
void TraceLogView::wheelEvent(QWheelEvent* event)
{
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    QFont larger = font();
    // A notch of 120 in angle delta is one point; a size that would reach zero or less is ignored.
    // setFont leads to changeEvent, which rebuilds fonts and layouts.
    const qreal size = larger.pointSizeF() + event->angleDelta().y() / 120.0;
    if (size > 0) {
        larger.setPointSizeF(size);
        setFont(larger);
    }
    event->accept();
}

void TraceLogView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is held by a QPointer, so the delete after exec does nothing if the menu was
    // destroyed while it ran.
    QPointer<QMenu> menu = new QMenu(this);
    QAction* copying =
        menu->addAction(tr("&Copy") + QLatin1Char('\t') +
                            QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText),
                        this, &TraceLogView::copy);
    // Copy is offered only with a selection, and Select All only when there are lines.
    copying->setEnabled(!(m_anchor == m_cursor));
    QAction* all = menu->addAction(
        tr("Select All") + QLatin1Char('\t') +
            QKeySequence(QKeySequence::SelectAll).toString(QKeySequence::NativeText),
        this, &TraceLogView::selectAll);
    all->setEnabled(!m_lines.empty());
    menu->addSeparator();
    menu->addAction(tr("Clear"), this, &TraceLogView::onClear);
    menu->exec(event->globalPos());
    delete menu;
}
