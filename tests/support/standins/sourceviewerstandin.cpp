/*
 * A read-only plain text page stands in for the source viewer; the stop location set by
 * showFileNunmber decides where showSource puts the cursor.
 */
#include "standins/sourceviewerstandin.h"

#include <QPlainTextEdit>
#include <QTextBlock>

SourceViewerStandIn::SourceViewerStandIn(QWidget* window)
    : SourceViewer(window), m_page(new QPlainTextEdit(window))
{
    m_page->setReadOnly(true);
}

QWidget* SourceViewerStandIn::viewerWidget() const
{
    return m_page;
}

void SourceViewerStandIn::showFileNunmber(const QString& file, const QString& line, const QString&)
{
    stopFile = file;
    // A line that is not a number gives 0, and with 0 no stop line is shown.
    stopLine = line.toInt();
}

void SourceViewerStandIn::showSource(const QString& path, const QString& text)
{
    m_page->setPlainText(text);
    shownFile = path;
    if (!stopFile.isEmpty() && path == stopFile && stopLine > 0) {
        const QTextBlock block = m_page->document()->findBlockByNumber(stopLine - 1);
        if (block.isValid()) {
            m_page->setTextCursor(QTextCursor(block));
        }
    }
    m_page->setReadOnly(true);
}
