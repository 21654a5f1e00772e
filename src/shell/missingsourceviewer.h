#pragma once

#include "services/sourceviewer.h"

class QLabel;

// Stands in for a debug session's source viewer when its module cannot be opened: its page
// says why and where the board stopped; the session runs on without marks.
class MissingSourceViewer : public SourceViewer
{
    Q_OBJECT

public:
    MissingSourceViewer(QWidget* window, const QString& reason);

    QWidget* viewerWidget() const override;

public slots:
    void showFileNunmber(const QString& file, const QString& line, const QString& address) override;

private:
    void showStop(const QString& stop);

    QLabel* m_page;
    QString m_reason;
};
