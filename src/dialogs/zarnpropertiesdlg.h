#pragma once

class QDialog;
class QHBoxLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The form of the connection dialog: the source task's signals beside the
// target task's fitting slots. Its texts are translated in the context
// "ZarnPropertiesDlg".
class ZarnPropertiesDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QLabel* label = nullptr;
    QListWidget* sourceList = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QLabel* label_2 = nullptr;
    QListWidget* targetList = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* PushButton19 = nullptr;
    QPushButton* PushButton20 = nullptr;
};
