#pragma once

#include "dialogs/interfacelistdialog.h"

// Edits the interface functions of one task of a kind: its slots, the functions it provides.
class ProviderProperties : public InterfaceListDialog
{
    Q_OBJECT

public:
    explicit ProviderProperties(QWidget* parent, const CodeEditorMaker& maker);
};
