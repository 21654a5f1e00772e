#include "shell/docks/tracelogview.h"

#include "shell/docks/steadyscrollbar.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTextCursor>

TraceLogView::TraceLogView(QWidget* parent)
    : QPlainTextEdit(parent), m_bar(new SteadyScrollBar(Qt::Vertical, this))
{
    // No style sheet: it would make the viewport let its parents show
    // through, and every frame would paint the dock under the lines.
    setVerticalScrollBar(m_bar);
    setReadOnly(true);
    // As the rich-text log it replaces: selectable by mouse, no caret.
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    setUndoRedoEnabled(false);
    setMaximumBlockCount(KeptLines);
    m_plain.setForeground(QColor(Qt::gray));
    m_important.setForeground(QColor(0, 255, 0));
    m_important.setFontWeight(QFont::Bold);
    m_error.setForeground(QColor(255, 0, 0));
}

void TraceLogView::log(const QString& text)
{
    write(m_plain, text);
}

void TraceLogView::logImportant(const QString& text)
{
    write(m_important, text);
}

void TraceLogView::logError(const QString& text)
{
    write(m_error, text);
}

// A reader who scrolled up to read keeps his place; at the end, the log
// follows the new lines. A full log drops a line at the top for each one
// it takes: its range moves and comes back, its bar need not be painted.
void TraceLogView::write(const QTextCharFormat& format, const QString& text)
{
    if (text.isEmpty())
        return;
    const bool atBottom = m_bar->value() >= m_bar->maximum();
    m_bar->holdChanges();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), format);
    cursor.insertText(text, format);
    cursor.endEditBlock();
    if (atBottom)
        m_bar->setValue(m_bar->maximum());
    m_bar->releaseChanges();
}

void TraceLogView::onClear()
{
    clear();
}

void TraceLogView::contextMenuEvent(QContextMenuEvent* event)
{
    QPointer<QMenu> menu = createStandardContextMenu(event->pos());
    menu->addAction(tr("Clear"), this, &TraceLogView::onClear);
    menu->exec(event->globalPos());
    delete menu;
}
