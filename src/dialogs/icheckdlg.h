/*
 * Declares the integrity check form as public pointers to its widgets and layouts. They are null
 * until setupUi creates them on the dialog. The dialog is their Qt parent, so it deletes them and
 * this struct never does. retranslateUi assumes setupUi has already run.
 */
#pragma once

class QDialog;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QTextBrowser;
class QVBoxLayout;

// The form of the integrity check's result dialog: five pictures, four
// shares and the protocol. Its texts are translated in the context
// "ICheckDlg".
class ICheckDlg
{
public:
    // Call it once, before retranslateUi and before any pointer below is used.
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* ButtonGroup11 = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QHBoxLayout* hboxLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    // pm_ labels hold the result pictures, lb_ labels hold the captions, and _val labels hold the
    // shares beside their captions.
    QLabel* pm_unambcond = nullptr;
    QLabel* lb_unambcond = nullptr;
    QLabel* pm_startstate = nullptr;
    QLabel* lb_startstate = nullptr;
    QLabel* pm_endstate = nullptr;
    QLabel* lb_endstate = nullptr;
    QLabel* pm_deadlocks = nullptr;
    QLabel* lb_deadlocks = nullptr;
    QLabel* pm_statecodes = nullptr;
    QLabel* lb_statecodes = nullptr;
    QLabel* lb_completeness_val = nullptr;
    QLabel* lb_completeness = nullptr;
    QLabel* lb_statesreachable_val = nullptr;
    QLabel* lb_statesreachable = nullptr;
    QLabel* lb_endstatesreachable_val = nullptr;
    QLabel* lb_endstatesreachable = nullptr;
    QLabel* lb_transconnected_val = nullptr;
    QLabel* lb_transconnected = nullptr;
    QGroupBox* groupBox = nullptr;
    QHBoxLayout* hboxLayout1 = nullptr;
    QTextBrowser* tb_protocol = nullptr;
    QHBoxLayout* hboxLayout2 = nullptr;
    QPushButton* pb_ok = nullptr;
};
