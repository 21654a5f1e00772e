#pragma once

class QComboBox;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The form of the task box dialog: the state dialog's fields plus the
// series the task is built for. Its texts are translated in the context
// "ComponentPropertiesDlg".
class ComponentPropertiesDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label_3 = nullptr;
    QHBoxLayout* nameLayout = nullptr;
    QLineEdit* le_name = nullptr;
    QLabel* label = nullptr;
    QComboBox* framework_cbox = nullptr;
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
