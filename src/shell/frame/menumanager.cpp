/*
 * Makes the window's menu manager as a child of the window, named only when a name is given; the
 * view slots do nothing.
 */
#include "shell/frame/menumanager.h"

#include <QMainWindow>

MenuManager::MenuManager(QMainWindow* window, const char* name) : QObject(window), m_window(window)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

MenuManager::~MenuManager() = default;

void MenuManager::connectionView() {}

void MenuManager::transitionView() {}

void MenuManager::updateView() {}
