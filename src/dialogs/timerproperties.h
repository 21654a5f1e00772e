#pragma once

#include "dialogs/codeentrydialog.h"

// Edits a task's timer function, shown whole; only one function returning
// void without parameters is accepted.
class TimerProperties : public CodeEntryDialog
{
    Q_OBJECT

public:
    explicit TimerProperties(QWidget* parent, const CodeEditorMaker& maker);
};
