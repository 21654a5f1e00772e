#include "services/standins/codeeditorstandin.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>

CodeEditorStandIn::CodeEditorStandIn(QWidget* window)
    : CodeEditor(window), m_edit(new QPlainTextEdit(window))
{
    connect(m_edit->document(), &QTextDocument::modificationChanged, this,
            &CodeEditor::modificationChanged);
}

QWidget* CodeEditorStandIn::editorWidget() const
{
    return m_edit;
}

void CodeEditorStandIn::setText(const QString& text)
{
    // The replacement is no edit of the user's: the window hears nothing.
    const QSignalBlocker quiet(this);
    m_edit->setPlainText(text);
    m_edit->document()->setModified(false);
}

QString CodeEditorStandIn::text() const
{
    return m_edit->toPlainText();
}

void CodeEditorStandIn::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
}

bool CodeEditorStandIn::isReadOnly() const
{
    return m_edit->isReadOnly();
}
