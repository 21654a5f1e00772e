#pragma once

#include "diagram/interfacedialogs.h"
#include "dialogs/codeeditormaker.h"

// The interface dialogs as the user sees them: each run makes its dialog
// with an editor from the maker, runs it through the dialog seam and
// destroys it.
class CodeDialogs : public InterfaceDialogs
{
public:
    explicit CodeDialogs(CodeEditorMaker maker);

    bool editEvents(QWidget* parent, QStringList& names, QMap<QString, QString>& renames) override;
    bool editTimer(QWidget* parent, QString& code, const QStringList& words) override;
    bool editBlock(QWidget* parent, QString& code, const QStringList& words) override;
    bool editSignals(QWidget* parent, Machine* machine) override;
    bool editSlots(QWidget* parent, Machine* machine) override;
    bool editAction(QWidget* parent, const QString& title, QString& code,
                    const QStringList& words) override;

private:
    CodeEditorMaker m_maker;
};
