/*
 * Wires the shared code form into a dialog: OK goes through validate, Cancel rejects, and Format,
 * when the form has it, calls the editor's startFomart.
 */
#include "dialogs/codeentrydialog.h"

#include "services/codeeditor.h"

#include <QPushButton>

CodeEntryDialog::CodeEntryDialog(QWidget* parent, const CodeEditorMaker& maker, bool withFormat,
                                 bool (*admits)(const QString& text))
    : QDialog(parent), m_admits(admits)
{
    setupUi(this, maker, withFormat);
    connect(PushButton19, &QPushButton::clicked, this, &CodeEntryDialog::validate);
    connect(PushButton20, &QPushButton::clicked, this, &QDialog::reject);
    if (PushButtonFomart)
        connect(PushButtonFomart, &QPushButton::clicked, te_description, &CodeEditor::startFomart);
}

void CodeEntryDialog::setCode(const QString& code)
{
    te_description->setText(code);
}

QString CodeEntryDialog::getCode() const
{
    return te_description->text();
}

void CodeEntryDialog::setCompletionWords(const QStringList& words)
{
    te_description->setCompletionWords(words);
}

void CodeEntryDialog::validate()
{
    // A null rule, which the block dialog passes, admits every text; otherwise the rule sees the
    // editor's whole text.
    if (!m_admits || m_admits(getCode()))
        accept();
}
