/*
 * Builds an InterfaceListDialog under the name "userList" and gives its window, group box, code
 * label and five buttons their translated texts.
 */
#include "dialogs/userproperties.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

UserProperties::UserProperties(QWidget* parent, const CodeEditorMaker& maker)
    : InterfaceListDialog(parent, maker, false, "userList")
{
    setWindowTitle(tr("Singal"));
    groupBox->setTitle(tr("Task Interface Signal"));
    TextLabel3->setText(tr("Interface Signal Code"));
    PB_Add->setText(tr("Add"));
    PB_Edit->setText(tr("Edit"));
    PB_Remove->setText(tr("Remove"));
    PB_OK->setText(tr("OK"));
    PB_Cancel->setText(tr("Cancel"));
}
