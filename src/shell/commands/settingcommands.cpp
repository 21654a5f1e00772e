#include "shell/commands/settingcommands.h"

#include "dialogs/dialogrunner.h"
#include "dialogs/globaltypedefine.h"
#include "dialogs/includesettingdlgimpl.h"
#include "model/machine.h"
#include "model/project.h"
#include "services/boardcommands.h"

#include <utility>

SettingCommands::SettingCommands(QWidget* window, CodeEditorMaker editorMaker)
    : m_window(window), m_editorMaker(std::move(editorMaker))
{
}

void SettingCommands::globalType(Project* project)
{
    // The project's global types live in the connection machine, whichever
    // view is shown: a task's block is its own code, not globaltype.h.
    Machine* machine = project ? project->zarnMachine : nullptr;
    if (!machine)
        return;
    GlobalTypeDefine dialog(m_window, m_editorMaker);
    dialog.setCode(machine->block);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    const QString code = dialog.getCode();
    if (code == machine->block)
        return;
    machine->block = code;
    project->markChanged();
}

void SettingCommands::includeSettingAction(Project* project)
{
    if (!project)
        return;
    IncludeSettingDlgImpl dialog(m_window);
    dialog.setText(project->includesetting);
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    const QString text = dialog.getText();
    // Marked, or closing the project would drop the new folders without
    // the save question.
    if (text == project->includesetting)
        return;
    project->includesetting = text;
    project->markChanged();
}

void SettingCommands::boardSettingAction(Project* project, BoardCommands* board)
{
    if (!project)
        return;
    BoardSettingDlgImpl dialog(m_window, nullptr, false, {}, serialPorts);
    dialog.setSettings(project->projectsetting);
    // The fields as filled: a stored string in another order, or with
    // skipped items, is no change.
    const QString shown = dialog.getSettings();
    if (DialogRunner::exec(&dialog) != QDialog::Accepted)
        return;
    const QString settings = dialog.getSettings();
    if (settings == shown)
        return;
    project->projectsetting = settings;
    project->markChanged();
    if (board)
        board->genProjectIni(project);
}
