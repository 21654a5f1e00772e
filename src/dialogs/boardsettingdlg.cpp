/*
 * Builds the board settings form: a grid of fourteen rows, each a label and a field, then the
 * button box. The fields are line edits except the upload port and protocol, which are editable
 * combo boxes. fields() lists them in one fixed order, and setupUi and retranslateUi both walk
 * that order, so row i's label shows the i-th name of BoardSettings::keys(). setupUi creates the
 * labels before it calls retranslateUi.
 */
#include "dialogs/boardsettingdlg.h"

#include "dialogs/boardsettings.h"
#include "dialogs/formparts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Editable, so a value that is not in the list, such as a port typed by hand, can still be
// entered.
QComboBox* editableCombo(QWidget* parent, const char* name)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QString::fromLatin1(name));
    combo->setEditable(true);
    return combo;
}

} // namespace

void BoardSettingDlg::setupUi(QDialog* dialog)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("BoardSettingDlg"));
    dialog->resize(487, 470);
    verticalLayout = new QVBoxLayout(dialog);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));

    le_board = formLineEdit(dialog, "le_board");
    le_board_mcu = formLineEdit(dialog, "le_board_mcu");
    le_board_f_cpu = formLineEdit(dialog, "le_board_f_cpu");
    le_board_f_flash = formLineEdit(dialog, "le_board_f_flash");
    le_board_flash_mode = formLineEdit(dialog, "le_board_flash_mode");
    le_build_flags = formLineEdit(dialog, "le_build_flags");
    le_src_build_flags = formLineEdit(dialog, "le_src_build_flags");
    le_build_unflags = formLineEdit(dialog, "le_build_unflags");
    le_src_filter = formLineEdit(dialog, "le_src_filter");
    cb_upload_port = editableCombo(dialog, "cb_upload_port");
    cb_upload_protocol = editableCombo(dialog, "cb_upload_protocol");
    le_upload_speed = formLineEdit(dialog, "le_upload_speed");
    le_upload_flags = formLineEdit(dialog, "le_upload_flags");
    le_upload_resetmethod = formLineEdit(dialog, "le_upload_resetmethod");

    // The string splits at every ",": a value holding one would become two
    // items, the second read as a malformed one.
    static const QRegularExpression noComma(QStringLiteral("[^,]*"));
    // Row i of the grid holds label i and field i, and the labels list grows in the same order so
    // that retranslateUi can pair it with the keys.
    const QList<QWidget*> all = fields();
    for (int row = 0; row < all.size(); ++row) {
        QLabel* label = formLabel(dialog, "label");
        labels.append(label);
        gridLayout->addWidget(label, row, 0);
        gridLayout->addWidget(all.at(row), row, 1);
        // The validator gets the field as its parent, so it is deleted with the field. A field
        // that is not a line edit is taken to be one of the two combo boxes, whose validator
        // guards their edit text.
        auto* validator = new QRegularExpressionValidator(noComma, all.at(row));
        if (auto* edit = qobject_cast<QLineEdit*>(all.at(row)))
            edit->setValidator(validator);
        else
            static_cast<QComboBox*>(all.at(row))->setValidator(validator);
    }
    verticalLayout->addLayout(gridLayout);

    buttonBox = formButtonBox(dialog);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(dialog);
}

void BoardSettingDlg::retranslateUi(QDialog* dialog)
{
    dialog->setWindowTitle(QCoreApplication::translate("BoardSettingDlg", "Configure"));
    // Label i shows the translated option name at position i, which holds only while fields() and
    // keys() list the same fourteen options in step.
    const QStringList& keys = BoardSettings::keys();
    for (int row = 0; row < labels.size(); ++row)
        labels.at(row)->setText(
            QCoreApplication::translate("BoardSettingDlg", keys.at(row).toLatin1().constData()));
}

QList<QWidget*> BoardSettingDlg::fields() const
{
    return {le_board,           le_board_mcu,         le_board_f_cpu,
            le_board_f_flash,   le_board_flash_mode,  le_build_flags,
            le_src_build_flags, le_build_unflags,     le_src_filter,
            cb_upload_port,     cb_upload_protocol,   le_upload_speed,
            le_upload_flags,    le_upload_resetmethod};
}
