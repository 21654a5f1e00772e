/*
 * Builds the widgets of the options dialog's General page on a given dialog: a row with the
 * language label and box, an expanding spacer, then a wrapped note, all inside one container
 * widget. setupUi creates and places every widget and ends by calling retranslateUi, which sets
 * the texts. retranslateUi writes through the label pointers, so it needs setupUi to have run
 * first.
 */
#include "dialogs/optgeneraldlg.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QVBoxLayout>

void OptGeneralDlg::setupUi(QDialog* dialog)
{
    // The name is set only when the caller gave none, so a name chosen before setupUi stays.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("OptGeneralDlg"));
    dialog->resize(336, 234);

    Layout3 = new QWidget(dialog);
    Layout3->setObjectName(QStringLiteral("Layout3"));
    // The form's place (70 from the top, 10 from the left), held by a layout
    // rather than a fixed frame: a fixed 199-high frame reaches below the
    // page of the options dialog and cuts off the wrapped note.
    auto* pageLayout = new QVBoxLayout(dialog);
    pageLayout->setContentsMargins(10, 70, 11, 11);
    pageLayout->addWidget(Layout3);
    vboxLayout = new QVBoxLayout(Layout3);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    // The container's own layout has no margins, so the page layout's margins alone decide where
    // the form sits.
    vboxLayout->setContentsMargins(0, 0, 0, 0);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    TextLabel12 = new QLabel(Layout3);
    TextLabel12->setObjectName(QStringLiteral("TextLabel12"));
    hboxLayout->addWidget(TextLabel12);
    cmb_language = new QComboBox(Layout3);
    cmb_language->setObjectName(QStringLiteral("cmb_language"));
    hboxLayout->addWidget(cmb_language);
    vboxLayout->addLayout(hboxLayout);

    // The spacer takes up any height left over, which pushes the note to the bottom of the form.
    spacer = new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
    vboxLayout->addItem(spacer);

    TextLabel1 = new QLabel(Layout3);
    TextLabel1->setObjectName(QStringLiteral("TextLabel1"));
    TextLabel1->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    TextLabel1->setWordWrap(true);
    vboxLayout->addWidget(TextLabel1);

    // The texts come last because they are written into widgets that must already exist.
    retranslateUi(dialog);
}

void OptGeneralDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("OptGeneralDlg", "General"));
    TextLabel12->setText(QCoreApplication::translate("OptGeneralDlg", "Language:"));
    TextLabel1->setText(QCoreApplication::translate(
        "OptGeneralDlg", "Language settings go into effect the next time you start corvane."));
}
