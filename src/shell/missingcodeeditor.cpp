#include "shell/missingcodeeditor.h"

#include <QLabel>

MissingCodeEditor::MissingCodeEditor(QWidget* parent, const QString& reason)
    : CodeEditor(parent), m_page(new QLabel(parent))
{
    m_page->setWordWrap(true);
    m_page->setAlignment(Qt::AlignCenter);
    // Plain text shows any markup in the reason literally.
    m_page->setTextFormat(Qt::PlainText);
    m_page->setText(tr("The code editor could not be loaded, so code cannot be shown or "
                       "edited here.\n%1")
                        .arg(reason));
}

QWidget* MissingCodeEditor::editorWidget() const
{
    return m_page;
}
