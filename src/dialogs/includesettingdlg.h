#pragma once

class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QVBoxLayout;

// The form of the include folders dialog: one text of folders, OK and
// Cancel below. Its texts are translated in the context "IncludeSettingDlg".
class IncludeSettingDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QPlainTextEdit* textEditor = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
