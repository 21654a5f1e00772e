#pragma once

#include <QList>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

// The form of the board settings dialog: one labelled field per PlatformIO
// option, OK and Cancel below. Its texts are translated in the context
// "BoardSettingDlg".
class BoardSettingDlg
{
public:
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);

    // The field of each option, in the order of BoardSettings::keys().
    QList<QWidget*> fields() const;

    QVBoxLayout* verticalLayout = nullptr;
    QGridLayout* gridLayout = nullptr;
    QList<QLabel*> labels;
    QLineEdit* le_board = nullptr;
    QLineEdit* le_board_mcu = nullptr;
    QLineEdit* le_board_f_cpu = nullptr;
    QLineEdit* le_board_f_flash = nullptr;
    QLineEdit* le_board_flash_mode = nullptr;
    QLineEdit* le_build_flags = nullptr;
    QLineEdit* le_src_build_flags = nullptr;
    QLineEdit* le_build_unflags = nullptr;
    QLineEdit* le_src_filter = nullptr;
    QComboBox* cb_upload_port = nullptr;
    QComboBox* cb_upload_protocol = nullptr;
    QLineEdit* le_upload_speed = nullptr;
    QLineEdit* le_upload_flags = nullptr;
    QLineEdit* le_upload_resetmethod = nullptr;
    QDialogButtonBox* buttonBox = nullptr;
};
