#pragma once

class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The form of the state dialog: name, radius, line width, colour and
// description. Its texts are translated in the context "StatePropertiesDlg".
class StatePropertiesDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* TextLabel1 = nullptr;
    QLineEdit* le_name = nullptr;
    QLabel* TextLabel3 = nullptr;
    QLineEdit* le_radius = nullptr;
    QLabel* TextLabel4 = nullptr;
    QLineEdit* le_linewidth = nullptr;
    QPushButton* PushButton1 = nullptr;
    QLabel* lb_colorpreview = nullptr;
    QLabel* TextLabel1_2 = nullptr;
    QTextEdit* te_description = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* PushButton2 = nullptr;
    QPushButton* PushButton3 = nullptr;
};
