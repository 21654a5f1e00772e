#pragma once

#include "dialogs/interfacelistdialog.h"

// Edits the interface functions of one task of a kind: its signals, the functions it uses.
class UserProperties : public InterfaceListDialog
{
    Q_OBJECT

public:
    explicit UserProperties(QWidget* parent, const CodeEditorMaker& maker);
};
