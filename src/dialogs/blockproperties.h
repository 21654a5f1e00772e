#pragma once

#include "dialogs/codeentrydialog.h"

// Edits a task's block code: its variables and private functions. Any text
// is accepted.
class BlockProperties : public CodeEntryDialog
{
    Q_OBJECT

public:
    explicit BlockProperties(QWidget* parent, const CodeEditorMaker& maker);
};
