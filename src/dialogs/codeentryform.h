#pragma once

#include "dialogs/codeeditormaker.h"

class CodeEditor;
class QDialog;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The form the block, timer and global-type dialogs share: a label, the
// code editor below it and the button row. Only the global types have
// "Format".
class CodeEntryForm
{
public:
    // The editor is made by the maker with the dialog as its parent, so it
    // goes with the dialog.
    void setupUi(QDialog* dialog, const CodeEditorMaker& maker, bool withFormat);
    // The dialog's code editor, made by the maker (which must be given), its
    // widget named `name`.
    static CodeEditor* newEditor(QDialog* dialog, const CodeEditorMaker& maker, const char* name);

    QGridLayout* gridLayout = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* TextLabel3 = nullptr;
    CodeEditor* te_description = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* PushButtonFomart = nullptr;
    QPushButton* PushButton19 = nullptr;
    QPushButton* PushButton20 = nullptr;
};
