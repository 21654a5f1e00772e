#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QString>
#include <QTextCharFormat>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

class QTextLayout;
class SteadyScrollBar;

// The trace session's log: a board at full rate writes hundreds of lines a
// second into it. It keeps the newest KeptLines lines in a ring, gives every
// line the same height and lays a line out only when it is painted; lines
// written at the end move the pixels already shown and paint only the rows
// that are new. Plain lines are grey, errors red, important lines bold
// green; lines are shown as written, never as markup, one row each.
class TraceLogView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int KeptLines = 10000;

    explicit TraceLogView(QWidget* parent = nullptr);
    ~TraceLogView() override;

    // The kept lines, oldest first.
    int lineCount() const;
    QString lineText(int line) const;
    // The colour and weight a line is painted in.
    QTextCharFormat lineFormat(int line) const;
    QString toPlainText() const;
    QString selectedText() const;
    // The kept line shown at a point of the viewport, -1 for none; the
    // place of a kept line's row in the viewport.
    int lineAt(const QPoint& point) const;
    QRect lineRect(int line) const;

public slots:
    // One line, or several separated by line breaks.
    void log(const QString& text);
    void logImportant(const QString& text);
    void logError(const QString& text);
    void clear();
    void onClear();
    void copy();
    void selectAll();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    enum Kind
    {
        Plain,
        Important,
        Error,
        Kinds
    };
    struct Line
    {
        QString text;
        Kind kind = Plain;
        std::unique_ptr<QTextLayout> layout;
    };
    // A place in the log: lines are counted since the view was made, so a
    // place stays on its line while lines come in and leave the top.
    struct Place
    {
        quint64 line = 0;
        int column = 0;
        bool operator==(const Place& other) const
        {
            return line == other.line && column == other.column;
        }
        bool operator<(const Place& other) const
        {
            return line < other.line || (line == other.line && column < other.column);
        }
    };

    void write(Kind kind, const QString& text);
    void keep(Kind kind, QString text);
    Line& lineAtIndex(int index);
    const Line& lineAtIndex(int index) const;
    QTextLayout* layoutOf(int index);
    void forgetLayouts();
    void takeFonts();

    int contentTop() const;
    int fullRows() const;
    int rowsInSight() const;
    QRect rowsRect(qint64 firstRow, qint64 rows) const;
    bool following() const;
    int endTop() const;
    void setBars(bool follow);
    void scrollRows(qint64 rows, int dx);

    Place placeAt(const QPoint& point);
    Place clamped(Place place) const;
    void setSelection(const Place& anchor, const Place& cursor);
    void dragScroll();
    void offerSelection();

    SteadyScrollBar* m_bar;
    std::vector<Line> m_lines; // a ring once full
    int m_head = 0;            // the oldest line's slot
    quint64 m_first = 0;       // the oldest line's number
    quint64 m_top = 0;         // the number of the line in the top row
    int m_x = 0;               // the horizontal scroll, in pixels
    std::deque<quint64> m_laidOut;
    int m_lineHeight = 1;
    int m_widest = 0;
    bool m_writing = false;
    bool m_resized = false;
    bool m_barsDue = false;
    QTextCharFormat m_formats[Kinds];
    QFont m_fonts[Kinds];
    int m_charWidth = 1;

    Place m_anchor;
    Place m_cursor;
    bool m_selecting = false;
    QPoint m_dragPoint;
    QTimer m_dragTimer;
    QTimer m_tripleClick;
};
