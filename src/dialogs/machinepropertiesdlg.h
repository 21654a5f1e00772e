#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;
class QVBoxLayout;

// The form of the drawing settings dialog: the two fonts, the arrow type
// list and the description. Its texts are translated in the context
// "MachinePropertiesDlg".
class MachinePropertiesDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QPushButton* pb_statefont = nullptr;
    QLabel* lb_statefont = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* pb_transfont = nullptr;
    QLabel* lb_transfont = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QLabel* TextLabel11 = nullptr;
    QListWidget* lbox_arrowtype = nullptr;
    QLabel* label_2 = nullptr;
    QTextEdit* te_description = nullptr;
    QHBoxLayout* hboxLayout3 = nullptr;
    QPushButton* pb_ok = nullptr;
    QPushButton* pb_cancel = nullptr;
};
