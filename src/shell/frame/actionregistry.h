#pragma once

#include <QHash>
#include <QPointer>
#include <QString>

class QAction;
class QMenu;
class QToolBar;

// The window's commands registered by their owners. A subsystem that brings
// commands (the editor, the build, the debugger, the trace display) makes
// its actions itself and registers each by a command id, naming the menu and
// the tool bar it goes into by their ids; the window thereby grows no field
// per command. The window's own actions stay in MainActions.
//
// Menu ids: "file", "edit", "view", "project", "task", "board", "help".
// Tool bar ids: "main", "monitor", "code", "debug". An empty id places the
// action nowhere. The owner keeps its action; a deleted action frees its id.
class ActionRegistry
{
public:
    void addMenu(const QString& id, QMenu* menu);
    void addToolBar(const QString& id, QToolBar* bar);

    // False, and nothing placed, for a null action, an empty or taken command
    // id, or a menu or tool bar id that names none.
    bool registerAction(const QString& id, QAction* action, const QString& menuId,
                        const QString& toolBarId);
    // The live action registered under the id, else null.
    QAction* action(const QString& id) const;

private:
    QHash<QString, QPointer<QAction>> m_actions;
    QHash<QString, QPointer<QMenu>> m_menus;
    QHash<QString, QPointer<QToolBar>> m_toolBars;
};
