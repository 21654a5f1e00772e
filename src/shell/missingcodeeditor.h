#pragma once

#include "services/codeeditor.h"

class QLabel;

// Stands in for the code editor when its module cannot be opened: its page says why, and it
// keeps the text it is given unchanged and read-only, so a code view or a code dialog shown
// with it hands back what it was given and nothing the user made is lost.
class MissingCodeEditor : public CodeEditor
{
    Q_OBJECT

public:
    MissingCodeEditor(QWidget* parent, const QString& reason);

    QWidget* editorWidget() const override;
    void setText(const QString& text) override { m_text = text; }
    QString text() const override { return m_text; }
    bool isReadOnly() const override { return true; }

private:
    QLabel* m_page;
    QString m_text;
};
