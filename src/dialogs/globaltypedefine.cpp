/*
 * Sets the title, the prompt and the two button texts of the shared code entry dialog for the
 * project's global type definitions, all translatable.
 */
#include "dialogs/globaltypedefine.h"

#include <QLabel>
#include <QPushButton>

GlobalTypeDefine::GlobalTypeDefine(QWidget* parent, const CodeEditorMaker& maker)
    : CodeEntryDialog(parent, maker, true, nullptr)
{
    setWindowTitle(tr("Global type define"));
    TextLabel3->setText(tr("Project global type define, or BSP header"));
    PushButton19->setText(tr("OK"));
    PushButton20->setText(tr("Cancel"));
}
