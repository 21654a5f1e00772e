/*
 * Builds the include folders form on a given dialog. A caption and a plain text editor sit side by
 * side in a grid, with the standard OK and Cancel box below them. The box accepts or rejects the
 * dialog.
 */
#include "dialogs/includesettingdlg.h"

#include "dialogs/formparts.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

void IncludeSettingDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("IncludeSettingDlg"));
    dialog->resize(487, 470);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    label = formLabel(dialog, "label");
    // Both widgets share row 1, the caption to the left of the editor.
    gridLayout->addWidget(label, 1, 0);
    textEditor = new QPlainTextEdit(dialog);
    textEditor->setObjectName(QStringLiteral("textEditor"));
    gridLayout->addWidget(textEditor, 1, 1);
    verticalLayout->addLayout(gridLayout);
    buttonBox = formButtonBox(dialog);
    verticalLayout->addWidget(buttonBox);

    // The caption and title are set once the label exists.
    retranslateUi(dialog);
}

void IncludeSettingDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("IncludeSettingDlg", "Configure"));
    label->setText(QCoreApplication::translate("IncludeSettingDlg", "Folder"));
}
