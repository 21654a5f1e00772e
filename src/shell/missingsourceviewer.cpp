/*
 * Builds a centred, wrapped plain-text label saying that the viewer could not load, with its
 * reason. showStop rebuilds the whole text each time, adding a stop line only when it is given
 * one, so a new stop replaces the old one.
 */
#include "shell/missingsourceviewer.h"

#include <QDir>
#include <QLabel>

MissingSourceViewer::MissingSourceViewer(QWidget* window, const QString& reason)
    : SourceViewer(window), m_page(new QLabel(window)), m_reason(reason)
{
    m_page->setWordWrap(true);
    m_page->setAlignment(Qt::AlignCenter);
    m_page->setTextFormat(Qt::PlainText);
    showStop(QString());
}

QWidget* MissingSourceViewer::viewerWidget() const
{
    return m_page;
}

void MissingSourceViewer::showFileNunmber(const QString& file, const QString& line, const QString&)
{
    // A line that is not a positive number, such as "" or "0", drops the stop line instead of
    // showing it.
    showStop(line.toInt() > 0
                 ? tr("Stopped at %1, line %2.").arg(QDir::toNativeSeparators(file), line)
                 : QString());
}

void MissingSourceViewer::showStop(const QString& stop)
{
    QString text = tr("The source viewer could not be loaded, so sources cannot be shown "
                      "here.\n%1")
                       .arg(m_reason);
    if (!stop.isEmpty())
        text += QLatin1Char('\n') + stop;
    m_page->setText(text);
}
