#include "shell/docks/outputview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

OutputView::OutputView(QWidget* parent) : QTextBrowser(parent)
{
    const QColor colours[Kinds] = {QColor(Qt::gray), QColor(0, 255, 0), QColor(255, 0, 0),
                                   QColor(Qt::black)};
    for (int kind = 0; kind < Kinds; ++kind) {
        m_formats[kind].setForeground(colours[kind]);
        m_formats[kind].setFontWeight(kind == Important ? QFont::Bold : QFont::Normal);
    }
    setTextColor(colours[Plain]);
    setStyleSheet(QStringLiteral("margin: 0px"));
    // Read-only: every line written would otherwise stay on an undo stack
    // that no one can use, and a trace writes millions of them.
    document()->setUndoRedoEnabled(false);
}

void OutputView::log(const QString& text)
{
    write(Plain, text);
}

void OutputView::logImportant(const QString& text)
{
    write(Important, text);
}

void OutputView::logError(const QString& text)
{
    write(Error, text);
}

void OutputView::logCommand(const QString& command)
{
    static const QString pattern = tr(">>>> %0");
    write(Command, pattern.arg(command));
}

// Lines are plain text: a board's trace value "<b>1</b>" is shown as written,
// not as a bold 1 (append() would take it for markup).
void OutputView::write(Kind kind, const QString& text)
{
    if (text.isEmpty())
        return;
    QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (!document()->isEmpty())
        cursor.insertBlock(QTextBlockFormat(), m_formats[kind]);
    cursor.insertText(text, m_formats[kind]);
    cursor.endEditBlock();
    if (atBottom)
        bar->setValue(bar->maximum());
    moveCursor(QTextCursor::End);
}

void OutputView::logCommand(const QStringList& command)
{
    logCommand(command.join(QLatin1Char(' ')));
}

void OutputView::onClear()
{
    clear();
}

void OutputView::contextMenuEvent(QContextMenuEvent* event)
{
    QPointer<QMenu> menu = createStandardContextMenu(event->pos());
    menu->addAction(tr("Clear"), this, &OutputView::onClear);
    menu->exec(event->globalPos());
    delete menu;
}
