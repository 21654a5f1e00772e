#pragma once

#include <QPlainTextEdit>
#include <QTextCharFormat>

class QContextMenuEvent;
class SteadyScrollBar;

// The trace session's log: a board at full rate writes hundreds of lines a
// second into it, so it lays out and paints only the lines in sight and
// keeps the newest KeptLines of them. Plain lines are grey, errors red,
// important lines bold green; lines are shown as written, never as markup.
class TraceLogView : public QPlainTextEdit
{
    Q_OBJECT

public:
    static constexpr int KeptLines = 10000;

    explicit TraceLogView(QWidget* parent = nullptr);

public slots:
    // One line, or several separated by '\n'.
    void log(const QString& text);
    void logImportant(const QString& text);
    void logError(const QString& text);
    void onClear();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void write(const QTextCharFormat& format, const QString& text);

    SteadyScrollBar* m_bar;
    QTextCharFormat m_plain;
    QTextCharFormat m_important;
    QTextCharFormat m_error;
};
