/*
 * Builds the Printing page on a given dialog: one header checkbox in a horizontal layout with
 * 11-pixel margins and 6-pixel spacing. It then sets the texts, which needs the checkbox to exist
 * already.
 */
#include "dialogs/optprintingdlg.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>

void OptPrintingDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("OptPrintingDlg"));
    dialog->resize(405, 282);

    // With the dialog as its parent, this layout becomes the dialog's top layout.
    hboxLayout = new QHBoxLayout(dialog);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(6);
    hboxLayout->setContentsMargins(11, 11, 11, 11);
    cb_print_header = new QCheckBox(dialog);
    cb_print_header->setObjectName(QStringLiteral("cb_print_header"));
    hboxLayout->addWidget(cb_print_header);

    retranslateUi(dialog);
}

void OptPrintingDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("OptPrintingDlg", "Printing"));
    cb_print_header->setText(QCoreApplication::translate("OptPrintingDlg", "Print header"));
}
