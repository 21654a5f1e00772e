#pragma once

#include "dialogs/codeentrydialog.h"

// Edits the project's global type definitions, the text of globaltype.h.
// Any text is accepted; "Format" runs clang-format over it.
class GlobalTypeDefine : public CodeEntryDialog
{
    Q_OBJECT

public:
    explicit GlobalTypeDefine(QWidget* parent, const CodeEditorMaker& maker);
};
