/*
 * Builds a dialog that holds one code editor above an OK and Cancel row, and passes code in and
 * out through that editor. OK runs validate, which closes the dialog only when
 * FunctionText::isAction takes the editor's text. Cancel rejects at once.
 */
#include "dialogs/actionproperties.h"

#include "dialogs/codeentryform.h"
#include "dialogs/formparts.h"
#include "dialogs/functiontext.h"
#include "services/codeeditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

ActionProperties::ActionProperties(QWidget* parent, const CodeEditorMaker& maker) : QDialog(parent)
{
    resize(800, 480);
    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    te_description = CodeEntryForm::newEditor(this, maker, "te_description");
    vboxLayout->addWidget(te_description->editorWidget());
    ok = formButton(this, "ok");
    ok->setText(tr("OK"));
    cancel = formButton(this, "cancel");
    cancel->setText(tr("Cancel"));
    hboxLayout = formOkCancelRow(ok, cancel);
    vboxLayout->addLayout(hboxLayout);
    prepareDialog(this, nullptr, isModal());
    formTabOrder({ok, cancel});

    // A click on OK does not accept directly: validate decides, so text that fails the check
    // leaves the dialog open with the text as typed.
    connect(ok, &QPushButton::clicked, this, &ActionProperties::validate);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void ActionProperties::setTitle(const QString& title)
{
    setWindowTitle(title);
}

void ActionProperties::setCode(const QString& code)
{
    te_description->setText(code);
}

QString ActionProperties::getCode() const
{
    return te_description->text();
}

void ActionProperties::setCompletionWords(const QStringList& words)
{
    te_description->setCompletionWords(words);
}

void ActionProperties::validate()
{
    if (FunctionText::isAction(getCode()))
        accept();
}
