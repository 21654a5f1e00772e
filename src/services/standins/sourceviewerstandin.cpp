/*
 * Answers the SourceViewer interface with an empty page parented to the window; showFileNunmber
 * ignores every location it is given.
 */
#include "services/standins/sourceviewerstandin.h"

#include <QWidget>

SourceViewerStandIn::SourceViewerStandIn(QWidget* window)
    : SourceViewer(window), m_page(new QWidget(window))
{
}

QWidget* SourceViewerStandIn::viewerWidget() const
{
    return m_page;
}

void SourceViewerStandIn::showFileNunmber(const QString&, const QString&, const QString&) {}
