#pragma once

#include "dialogs/boardsettingdlgimpl.h"
#include "dialogs/codeeditormaker.h"

class BoardCommands;
class Project;
class QWidget;

// The window's commands for what a project keeps beside its tasks: the
// global types, the include folders and the PlatformIO settings. Each runs
// its dialog over the window; a dialog confirmed without a change marks
// nothing.
class SettingCommands
{
public:
    SettingCommands(QWidget* window, CodeEditorMaker editorMaker);

    // The project's global types, held by the connection machine, from
    // either view.
    void globalType(Project* project);
    void includeSettingAction(Project* project);
    // After a change the board commands rebuild the PlatformIO project file.
    void boardSettingAction(Project* project, BoardCommands* board);

    // The machine's serial ports for the upload port list; none when empty.
    BoardSettingDlgImpl::PortLister serialPorts;

private:
    QWidget* m_window;
    CodeEditorMaker m_editorMaker;
};
