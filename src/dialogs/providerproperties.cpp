/*
 * Gives the shared interface list dialog its slot wording. The base class builds the list and the
 * buttons, and this constructor only sets titles and button texts.
 */
#include "dialogs/providerproperties.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

ProviderProperties::ProviderProperties(QWidget* parent, const CodeEditorMaker& maker)
    : InterfaceListDialog(parent, maker, true, "providerList")
{
    setWindowTitle(tr("Slot"));
    groupBox->setTitle(tr("Task Interface Slot"));
    TextLabel3->setText(tr("Interface Slot Code"));
    PB_Add->setText(tr("Add"));
    PB_Edit->setText(tr("Edit"));
    PB_Remove->setText(tr("Remove"));
    PB_OK->setText(tr("OK"));
    PB_Cancel->setText(tr("Cancel"));
}
