/*
 * Builds the code entry form into a dialog: row 0 holds a label and a spacer, row 1 the code
 * editor, and row 2 the buttons. newEditor makes the editor for this form and also serves other
 * dialogs that need one.
 */
#include "dialogs/codeentryform.h"

#include "dialogs/formparts.h"
#include "services/codeeditor.h"

#include <QDialog>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CodeEditor* CodeEntryForm::newEditor(QDialog* dialog, const CodeEditorMaker& maker,
                                     const char* name)
{
    // Q_ASSERT is compiled out of release builds, so the maker must be given there regardless.
    Q_ASSERT(maker);
    CodeEditor* editor = maker(dialog);
    // Both the editor object and its widget get the dialog as parent, so both are deleted with it.
    editor->setParent(dialog);
    editor->editorWidget()->setParent(dialog);
    editor->editorWidget()->setObjectName(QString::fromLatin1(name));
    return editor;
}

void CodeEntryForm::setupUi(QDialog* dialog, const CodeEditorMaker& maker, bool withFormat)
{
    const QFont calibri(QStringLiteral("Calibri"), 12);
    dialog->resize(800, 480);

    gridLayout = new QGridLayout(dialog);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    horizontalLayout_2 = new QHBoxLayout();
    horizontalLayout_2->setObjectName(QStringLiteral("horizontalLayout_2"));
    TextLabel3 = formLabel(dialog, "TextLabel3");
    TextLabel3->setFont(calibri);
    horizontalLayout_2->addWidget(TextLabel3);
    horizontalLayout_2->addItem(formSpacer());
    gridLayout->addLayout(horizontalLayout_2, 0, 0);

    te_description = newEditor(dialog, maker, "te_description");
    gridLayout->addWidget(te_description->editorWidget(), 1, 0);

    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // Without Format the row reads spacer, spacer, OK, spacer, Cancel, spacer; with it, Format and
    // one more spacer come before OK.
    horizontalLayout->addItem(formSpacer());
    horizontalLayout->addItem(formSpacer());
    if (withFormat) {
        PushButtonFomart = formButton(dialog, "PushButtonFomart");
        PushButtonFomart->setFont(calibri);
        // A tool's name, the same in every language.
        PushButtonFomart->setText(QStringLiteral("Format"));
        horizontalLayout->addWidget(PushButtonFomart);
        horizontalLayout->addItem(formSpacer());
    }
    PushButton19 = formButton(dialog, "PushButton19");
    PushButton19->setFont(calibri);
    horizontalLayout->addWidget(PushButton19);
    horizontalLayout->addItem(formSpacer());
    PushButton20 = formButton(dialog, "PushButton20");
    PushButton20->setFont(calibri);
    horizontalLayout->addWidget(PushButton20);
    horizontalLayout->addItem(formSpacer());
    gridLayout->addLayout(horizontalLayout, 2, 0);

    // prepareDialog gets no name and keeps the modality the dialog already has.
    prepareDialog(dialog, nullptr, dialog->isModal());
    formTabOrder({PushButton19, PushButton20});
}
