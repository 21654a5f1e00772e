/*
 * Builds a component's properties form into a dialog: a five-row grid of name, series combo box,
 * radius, line width, and colour button with its preview, then a description box, then OK and
 * Cancel. setupUi creates every widget before retranslateUi sets all the texts, and only Cancel is
 * connected here, to reject. Radius and line width start at 40 and 1.
 */
#include "dialogs/componentpropertiesdlg.h"

#include "dialogs/formparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

void ComponentPropertiesDlg::setupUi(QDialog* dialog)
{
    // A name already set on the dialog is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("ComponentPropertiesDlg"));
    dialog->resize(480, 606);

    vboxLayout = formMainLayout(dialog);

    gridLayout = new QGridLayout();
    gridLayout->setSpacing(6);
    // Rows are spaced 20 pixels apart while the columns keep 6.
    gridLayout->setVerticalSpacing(20);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    label_3 = formLabel(dialog, "label_3");
    nameLayout = new QHBoxLayout();
    nameLayout->setObjectName(QStringLiteral("nameLayout"));
    le_name = formLineEdit(dialog, "le_name");
    le_name->setMinimumWidth(200);
    nameLayout->addWidget(le_name);
    // An expanding spacer follows the name field in the same row and takes part of the spare
    // width.
    nameLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));

    label = formLabel(dialog, "label");
    framework_cbox = new QComboBox(dialog);
    framework_cbox->setObjectName(QStringLiteral("framework_cbox"));
    framework_cbox->setMinimumWidth(200);

    TextLabel3 = formLabel(dialog, "TextLabel3");
    le_radius = formLineEdit(dialog, "le_radius");
    TextLabel4 = formLabel(dialog, "TextLabel4");
    le_linewidth = formLineEdit(dialog, "le_linewidth");
    le_linewidth->setMinimumWidth(60);
    PushButton1 = formButton(dialog, "PushButton1");
    lb_colorpreview = formSampleLabel(dialog, "lb_colorpreview");
    lb_colorpreview->setMinimumWidth(133);
    // Numbers, not words: they stay as they are in every language.
    le_radius->setText(QStringLiteral("40"));
    le_linewidth->setText(QStringLiteral("1"));

    gridLayout->addWidget(label_3, 0, 0);
    gridLayout->addLayout(nameLayout, 0, 1);
    gridLayout->addWidget(label, 1, 0);
    // Left alignment keeps the combo box at its own width instead of stretching it across column
    // 1; the line width field and the preview are placed the same way.
    gridLayout->addWidget(framework_cbox, 1, 1, Qt::AlignLeft);
    gridLayout->addWidget(TextLabel3, 2, 0);
    gridLayout->addWidget(le_radius, 2, 1);
    gridLayout->addWidget(TextLabel4, 3, 0);
    gridLayout->addWidget(le_linewidth, 3, 1, Qt::AlignLeft);
    gridLayout->addWidget(PushButton1, 4, 0);
    gridLayout->addWidget(lb_colorpreview, 4, 1, Qt::AlignLeft);
    vboxLayout->addLayout(gridLayout);

    // A fixed 40-pixel gap separates the grid from the description.
    vboxLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Fixed));
    TextLabel1_2 = formLabel(dialog, "TextLabel1_2");
    vboxLayout->addWidget(TextLabel1_2);
    te_description = formDescription(dialog, "te_description");
    vboxLayout->addWidget(te_description);

    PushButton2 = formButton(dialog, "PushButton2");
    PushButton3 = formButton(dialog, "PushButton3");
    hboxLayout = formOkCancelRow(PushButton2, PushButton3);
    vboxLayout->addLayout(hboxLayout);

    // Every label and button must exist before this call, because it sets their texts.
    retranslateUi(dialog);

    QObject::connect(PushButton3, &QPushButton::clicked, dialog, &QDialog::reject);

    formTabOrder({le_radius, le_linewidth, PushButton1, te_description, PushButton2, PushButton3});
}

void ComponentPropertiesDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(
        QCoreApplication::translate("ComponentPropertiesDlg", "State Properties"));
    label_3->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Name:"));
    label->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Series"));
    TextLabel3->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Radius:"));
    TextLabel4->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Line width:"));
    PushButton1->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Colour"));
    // The preview shows only its colour, so its text is emptied.
    lb_colorpreview->setText(QString());
    TextLabel1_2->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Description:"));
    PushButton2->setText(QCoreApplication::translate("ComponentPropertiesDlg", "OK"));
    PushButton3->setText(QCoreApplication::translate("ComponentPropertiesDlg", "Cancel"));
}
