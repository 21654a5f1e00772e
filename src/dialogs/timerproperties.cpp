/*
 * Sets the timer wording on the shared code entry dialog, and passes FunctionText::isAction to the
 * base as its check of the text.
 */
#include "dialogs/timerproperties.h"

#include "dialogs/functiontext.h"

#include <QLabel>
#include <QPushButton>

TimerProperties::TimerProperties(QWidget* parent, const CodeEditorMaker& maker)
    : CodeEntryDialog(parent, maker, false, &FunctionText::isAction)
{
    setWindowTitle(tr("Timer"));
    TextLabel3->setText(tr("Task Timer Code"));
    PushButton19->setText(tr("OK"));
    PushButton20->setText(tr("Cancel"));
}
