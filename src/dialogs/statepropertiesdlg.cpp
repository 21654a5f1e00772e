/*
 * Builds the state form on a given dialog: a grid with the name, radius and line width fields and
 * a colour button with its preview, the description below, and an OK/Cancel row at the bottom. The
 * form helpers create each widget under its object name. setupUi then places the widgets, calls
 * retranslateUi for the texts and sets the tab order. Only Cancel is wired here, to reject; OK is
 * left for the dialog class to connect, so that it can check the fields before accepting.
 */
#include "dialogs/statepropertiesdlg.h"

#include "dialogs/formparts.h"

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

void StatePropertiesDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("StatePropertiesDlg"));
    dialog->resize(314, 410);

    // This is the dialog's top vertical layout; the grid, the description and the button row stack
    // in it in that order.
    vboxLayout = formMainLayout(dialog);

    gridLayout = new QGridLayout();
    gridLayout->setSpacing(6);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    TextLabel1 = formLabel(dialog, "TextLabel1");
    le_name = formLineEdit(dialog, "le_name");
    TextLabel3 = formLabel(dialog, "TextLabel3");
    le_radius = formLineEdit(dialog, "le_radius");
    TextLabel4 = formLabel(dialog, "TextLabel4");
    le_linewidth = formLineEdit(dialog, "le_linewidth");
    PushButton1 = formButton(dialog, "PushButton1");
    lb_colorpreview = formSampleLabel(dialog, "lb_colorpreview");
    // Numbers, not words: they stay as they are in every language.
    le_radius->setText(QStringLiteral("40"));
    le_linewidth->setText(QStringLiteral("1"));
    // Labels go in column 0 and fields in column 1. Rows 0 to 2 hold name, radius and line width,
    // and row 3 holds the colour button with the preview to its right.
    gridLayout->addWidget(TextLabel1, 0, 0);
    gridLayout->addWidget(le_name, 0, 1);
    gridLayout->addWidget(TextLabel3, 1, 0);
    gridLayout->addWidget(le_radius, 1, 1);
    gridLayout->addWidget(TextLabel4, 2, 0);
    gridLayout->addWidget(le_linewidth, 2, 1);
    gridLayout->addWidget(PushButton1, 3, 0);
    gridLayout->addWidget(lb_colorpreview, 3, 1);
    vboxLayout->addLayout(gridLayout);

    TextLabel1_2 = formLabel(dialog, "TextLabel1_2");
    vboxLayout->addWidget(TextLabel1_2);
    te_description = formDescription(dialog, "te_description");
    vboxLayout->addWidget(te_description);

    PushButton2 = formButton(dialog, "PushButton2");
    PushButton3 = formButton(dialog, "PushButton3");
    hboxLayout = formOkCancelRow(PushButton2, PushButton3);
    vboxLayout->addLayout(hboxLayout);

    retranslateUi(dialog);

    // Cancel closes at once with reject, since there is nothing to check.
    QObject::connect(PushButton3, &QPushButton::clicked, dialog, &QDialog::reject);

    // Tab moves through the inputs from top to bottom and then to OK and Cancel; the labels are
    // not in the order.
    formTabOrder(
        {le_name, le_radius, le_linewidth, PushButton1, te_description, PushButton2, PushButton3});
}

void StatePropertiesDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("StatePropertiesDlg", "State Properties"));
    TextLabel1->setText(QCoreApplication::translate("StatePropertiesDlg", "Name:"));
    TextLabel3->setText(QCoreApplication::translate("StatePropertiesDlg", "Radius:"));
    TextLabel4->setText(QCoreApplication::translate("StatePropertiesDlg", "Line width:"));
    PushButton1->setText(QCoreApplication::translate("StatePropertiesDlg", "Colour"));
    // The preview shows only a colour, so its text is emptied.
    lb_colorpreview->setText(QString());
    TextLabel1_2->setText(QCoreApplication::translate("StatePropertiesDlg", "Description:"));
    PushButton2->setText(QCoreApplication::translate("StatePropertiesDlg", "OK"));
    PushButton3->setText(QCoreApplication::translate("StatePropertiesDlg", "Cancel"));
}
