/*
 * Keeps menus and tool bars by id and places registered actions into them. Every map holds
 * QPointers, so a deleted action, menu or tool bar reads as absent and its id can be registered
 * again.
 */
#include "shell/frame/actionregistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

void ActionRegistry::addMenu(const QString& id, QMenu* menu)
{
    m_menus.insert(id, menu);
}

void ActionRegistry::addToolBar(const QString& id, QToolBar* bar)
{
    m_toolBars.insert(id, bar);
}

bool ActionRegistry::registerAction(const QString& id, QAction* action, const QString& menuId,
                                    const QString& toolBarId)
{
    if (!action || id.isEmpty() || this->action(id)) {
        return false;
    }
    QMenu* menu = menuId.isEmpty() ? nullptr : m_menus.value(menuId).data();
    QToolBar* bar = toolBarId.isEmpty() ? nullptr : m_toolBars.value(toolBarId).data();
    // Both lookups are checked before anything is inserted, so a failed call leaves the registry,
    // the menu and the tool bar untouched.
    if ((!menuId.isEmpty() && !menu) || (!toolBarId.isEmpty() && !bar)) {
        return false;
    }
    m_actions.insert(id, action);
    if (menu) {
        menu->addAction(action);
    }
    if (bar) {
        bar->addAction(action);
    }
    return true;
}

QAction* ActionRegistry::action(const QString& id) const
{
    return m_actions.value(id).data();
}
