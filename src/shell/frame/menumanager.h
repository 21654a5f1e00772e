#pragma once

#include <QList>
#include <QObject>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

// Keeps the main tool bar and its actions together for the window. The menu
// list and the extra action list are kept for view-dependent arrangements
// that the window does itself today; the view slots therefore do nothing.
class MenuManager : public QObject
{
    Q_OBJECT

public:
    explicit MenuManager(QMainWindow* window, const char* name = nullptr);
    ~MenuManager() override;

    QMainWindow* window() const { return m_window; }

    QList<QMenu*> menus;
    QList<QToolBar*> toolBars;
    QList<QAction*> actions;
    QList<QAction*> viewActions;

public slots:
    void connectionView();
    void transitionView();
    void updateView();

private:
    QMainWindow* m_window;
};
