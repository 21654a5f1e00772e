#pragma once

class QDialog;
class QGroupBox;
class QHBoxLayout;
class QListWidget;
class QPushButton;
class QVBoxLayout;

// The form of the event list dialog: the events in order with the buttons
// beside them. Its texts are translated in the context "EventPropertiesDlg".
class EventPropertiesDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* bg_moore = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QListWidget* listWidget = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QPushButton* pbUp = nullptr;
    QPushButton* pbDown = nullptr;
    QPushButton* pb_remove = nullptr;
    QPushButton* pbRename = nullptr;
    QPushButton* pb_add = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QPushButton* pb_ok = nullptr;
    QPushButton* pb_cancel = nullptr;
};
