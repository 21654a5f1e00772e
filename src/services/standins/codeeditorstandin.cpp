#include "services/standins/codeeditorstandin.h"

#include <QPlainTextEdit>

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
