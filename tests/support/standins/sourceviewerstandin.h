#pragma once

#include "services/sourceviewer.h"

class QPlainTextEdit;

// Takes the source viewer's place until the real one is built: a read-only
// plain text page that puts the cursor on the stop line of the stopped file.
class SourceViewerStandIn : public SourceViewer
{
    Q_OBJECT

public:
    explicit SourceViewerStandIn(QWidget* window);

    QWidget* viewerWidget() const override;
    void showSource(const QString& path, const QString& text) override;

    // What a test reads: the shown file and where the board stopped.
    QString shownFile;
    QString stopFile;
    int stopLine = 0;

public slots:
    void showFileNunmber(const QString& file, const QString& line, const QString& address) override;

private:
    QPlainTextEdit* m_page;
};
