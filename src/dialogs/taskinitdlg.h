#pragma once

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The form of the task initialisation order dialog: the task boxes in
// order with Up and Down beside them. Its texts are translated in the
// context "TaskInitDlg".
class TaskInitDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* bg_moore = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QListWidget* listWidget = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QPushButton* pbUp = nullptr;
    QPushButton* pbDown = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* pb_ok = nullptr;
    QPushButton* pb_cancel = nullptr;
};
