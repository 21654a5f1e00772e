#pragma once

#include "services/codeeditor.h"

class QPlainTextEdit;

// Takes the code editor's place until the real one is built: a plain text
// page whose modification is reported like the real editor's.
class CodeEditorStandIn : public CodeEditor
{
    Q_OBJECT

public:
    explicit CodeEditorStandIn(QWidget* window);

    QWidget* editorWidget() const override;
    void setText(const QString& text) override;
    QString text() const override;
    void setCompletionWords(const QStringList& words) override;
    void formatText() override;

    // What completion was last given; the plain page offers none.
    QStringList completionWords;

private:
    QPlainTextEdit* m_edit;
};
