#pragma once

class QComboBox;
class QDialog;
class QHBoxLayout;
class QLabel;
class QSpacerItem;
class QVBoxLayout;
class QWidget;

// The form of the options dialog's General page: the interface language.
// Its texts are translated in the context "OptGeneralDlg".
class OptGeneralDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QWidget* Layout3 = nullptr;
    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QLabel* TextLabel12 = nullptr;
    QComboBox* cmb_language = nullptr;
    QSpacerItem* spacer = nullptr;
    QLabel* TextLabel1 = nullptr;
};
