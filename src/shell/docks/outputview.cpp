#include "shell/docks/outputview.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTextCursor>

OutputView::OutputView(QWidget* parent) : QTextBrowser(parent)
{
    setTextColor(QColor(Qt::gray));
    setStyleSheet(QStringLiteral("margin: 0px"));
    // Read-only: every line written would otherwise stay on an undo stack
    // that no one can use, and a trace writes millions of them.
    document()->setUndoRedoEnabled(false);
}

// Lines are plain text: a board's trace value "<b>1</b>" is shown as written,
// not as a bold 1 (append() would take it for markup).
void OutputView::log(const QString& text)
{
    if (text.isEmpty())
        return;
    QScrollBar* bar = verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    const QTextCursor current = textCursor();
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    if (document()->isEmpty())
        cursor.setCharFormat(current.charFormat());
    else
        cursor.insertBlock(current.blockFormat(), current.charFormat());
    cursor.insertText(text);
    cursor.endEditBlock();
    if (atBottom)
        bar->setValue(bar->maximum());
    moveCursor(QTextCursor::End);
}

// Every coloured line puts the colour back, so that the next plain line is
// not painted as an error or a command by accident.
void OutputView::logIn(const QColor& colour, const QString& text)
{
    const QColor kept = textColor();
    setTextColor(colour);
    log(text);
    setTextColor(kept);
}

void OutputView::logImportant(const QString& text)
{
    const int keptWeight = fontWeight();
    setFontWeight(QFont::Bold);
    logIn(QColor(0, 255, 0), text);
    setFontWeight(keptWeight);
}

void OutputView::logError(const QString& text)
{
    logIn(QColor(255, 0, 0), text);
}

void OutputView::logCommand(const QString& command)
{
    static const QString pattern = tr(">>>> %0");
    logIn(QColor(Qt::black), pattern.arg(command));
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
