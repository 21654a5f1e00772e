#pragma once

class QCheckBox;
class QDialog;
class QHBoxLayout;

// The form of the options dialog's Printing page: the header line of a
// printout. Its texts are translated in the context "OptPrintingDlg".
class OptPrintingDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QHBoxLayout* hboxLayout = nullptr;
    QCheckBox* cb_print_header = nullptr;
};
