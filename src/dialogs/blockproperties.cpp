/*
 * Sets up the shared code entry dialog with no Format button and no rule, so OK accepts any text.
 */
#include "dialogs/blockproperties.h"

#include <QLabel>
#include <QPushButton>

BlockProperties::BlockProperties(QWidget* parent, const CodeEditorMaker& maker)
    : CodeEntryDialog(parent, maker, false, nullptr)
{
    setWindowTitle(tr("Block"));
    TextLabel3->setText(tr("Task Block Code -- variable or private function"));
    PushButton19->setText(tr("OK"));
    PushButton20->setText(tr("Cancel"));
}
