#pragma once

class QButtonGroup;
class QCheckBox;
class QDialog;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QVBoxLayout;

// The form of the options dialog's Display page: how connections are
// labelled, the frame around labels, tool tips and the initial descriptor.
// Its texts are translated in the context "OptDisplayDlg".
class OptDisplayDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* vboxLayout = nullptr;
    QGroupBox* groupBox3 = nullptr;
    QVBoxLayout* vboxLayout1 = nullptr;
    QRadioButton* rbUser = nullptr;
    QRadioButton* rbProvider = nullptr;
    QRadioButton* rbUserProvider = nullptr;
    // A titled frame around the two check boxes; the button group beside it
    // only groups them and lets each be ticked on its own.
    QGroupBox* bg_transitions = nullptr;
    QButtonGroup* bg_transitionsButtons = nullptr;
    QVBoxLayout* vboxLayout2 = nullptr;
    QCheckBox* cb_drawbox = nullptr;
    QCheckBox* cb_tooltips = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* lb_start = nullptr;
    QLineEdit* le_start = nullptr;
};
