#pragma once

#include "services/sourceviewer.h"

// Takes the source viewer's place until the real one is built: an empty page
// that shows nothing.
class SourceViewerStandIn : public SourceViewer
{
    Q_OBJECT

public:
    explicit SourceViewerStandIn(QWidget* window);

    QWidget* viewerWidget() const override;

public slots:
    void showFileNunmber(const QString& file, const QString& line, const QString& address) override;

private:
    QWidget* m_page;
};
