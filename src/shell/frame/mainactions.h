#pragma once

#include "shell/frame/windowstate.h"

#include <QCursor>
#include <QHash>
#include <QObject>
#include <QPointer>

class MenuManager;
class QAction;
class QComboBox;
class QDockWidget;
class QMainWindow;
class QMenu;
class QProgressBar;
class QToolBar;

// Every command of a main window as an action, with the four tool bars, the
// menus, the context menus and the mode cursors, and the refresh that keeps
// their visibility, enabled and checked states and texts in step with the
// window's state. The actions belong to the window (their parent); the
// window connects them to its commands.
class MainActions : public QObject
{
    Q_OBJECT

public:
    MainActions(QMainWindow* window, MenuManager* menuManager);
    ~MainActions() override;

    // The main tool bar, the mode cursors, then the monitor, code and debug
    // tool bars.
    void createActions();
    // The seven menus of the menu bar with the actions that live only there.
    void createMenus();
    // The state, transition, task-box and connection context menus; the
    // canvas context menu is the Edit menu.
    void createContextMenus();

    // The visibility set when the view kind changed since the last call,
    // then the enable refresh of the current view.
    void updateMenuBar(const WindowState& state);
    void updateToolStatus(const WindowState& state);
    // The trace session's task selector, shown by updateToolStatus once it exists.
    void setTraceSelector(QComboBox* selector);
    // "Paste" follows the clipboard: enabled while a project is open and the
    // clipboard holds diagram objects.
    void updatePaste(bool projectOpen);
    // "Start Trace" shows whether a session runs; the result is the canvas
    // cursor of the mode.
    QCursor applyMode(CanvasMode mode);
    // The view kind the menus were last arranged for; 0 before the first
    // refresh.
    ViewKind menuViewKind() const { return m_menuViewKind; }

    // The main tool bar.
    QAction* newAct = nullptr;
    QAction* openAct = nullptr;
    QAction* saveAct = nullptr;
    QAction* printAct = nullptr;
    QAction* undoAct = nullptr;
    QAction* copyAct = nullptr;
    QAction* pasteAct = nullptr;
    QAction* selectAct = nullptr;
    QAction* panAct = nullptr;
    QAction* zoomAct = nullptr;
    QAction* zoom100Act = nullptr;
    QAction* zoomInAct = nullptr;
    QAction* zoomOutAct = nullptr;
    QAction* newObjectAct = nullptr;
    QAction* newLinkAct = nullptr;
    QAction* straightenAct = nullptr;

    // The monitor, code and debug tool bars.
    QAction* traceAct = nullptr;
    QAction* codeViewAct = nullptr;
    QAction* formatCodeAct = nullptr;
    QAction* checkCodeAct = nullptr;
    QAction* timerAct = nullptr;
    QAction* debugAct = nullptr;
    QAction* gdbLoadAct = nullptr;
    QAction* gdbResumeAct = nullptr;
    QAction* gdbPauseAct = nullptr;
    QAction* gdbNextAct = nullptr;
    QAction* gdbNextInstructionAct = nullptr;
    QAction* gdbStepIntoAct = nullptr;
    QAction* gdbStepOutAct = nullptr;
    QAction* gdbResetAct = nullptr;
    QProgressBar* traceProgress = nullptr;
    QProgressBar* debugProgress = nullptr;

    QToolBar* mainToolBar = nullptr;
    QToolBar* monitorToolBar = nullptr;
    QToolBar* codeToolBar = nullptr;
    QToolBar* debugToolBar = nullptr;

    // Actions that live in the menus only.
    QAction* connectionViewAct = nullptr;
    QAction* saveAsAct = nullptr;
    QAction* closeAct = nullptr;
    QAction* quitAct = nullptr;
    QAction* callTipAct = nullptr;
    QAction* viewDefineAct = nullptr;
    QAction* projectPropertiesAct = nullptr;
    QAction* editConnectionAct = nullptr;
    QAction* initOrderAct = nullptr;
    QAction* projectTraceAct = nullptr;
    QAction* traceConfigureAct = nullptr;
    QAction* jlinkConfigureAct = nullptr;
    QAction* openCubeAct = nullptr;
    QAction* loadCubeAct = nullptr;
    QAction* buildAct = nullptr;
    QAction* exploreAct = nullptr;
    QAction* taskHighAct = nullptr;
    QAction* taskTraceAct = nullptr;

    // Entries made inside the menus.
    QAction* recentEntry = nullptr;
    QAction* exportEntry = nullptr;
    QAction* exportSvgEntry = nullptr;
    QAction* exportPngEntry = nullptr;
    QAction* deleteEntry = nullptr;
    QAction* selectAllEntry = nullptr;
    QAction* deselectAllEntry = nullptr;
    QAction* optionsEntry = nullptr;
    QAction* taskPropertyEntry = nullptr;
    QAction* editStateEntry = nullptr;
    QAction* setInitialEntry = nullptr;
    QAction* entryActionEntry = nullptr;
    QAction* exitActionEntry = nullptr;
    // A task's interface items: the only way a task made here gets events,
    // signals and slots.
    QAction* eventsEntry = nullptr;
    QAction* signalsEntry = nullptr;
    QAction* slotsEntry = nullptr;
    QAction* timerEntry = nullptr;
    QAction* blockEntry = nullptr;
    QAction* editTransitionEntry = nullptr;
    QAction* manualEntry = nullptr;
    QAction* aboutEntry = nullptr;
    QAction* aboutQtEntry = nullptr;
    QAction* stateDeleteEntry = nullptr;
    QAction* statePropertyEntry = nullptr;
    QAction* stateInitialEntry = nullptr;
    QAction* stateEntryActionEntry = nullptr;
    QAction* stateExitActionEntry = nullptr;
    QAction* transDeleteEntry = nullptr;
    QAction* transEventEntry = nullptr;
    QAction* transActionEntry = nullptr;
    QAction* boxViewEntry = nullptr;
    QAction* boxConfigureEntry = nullptr;
    QAction* boxPropertyEntry = nullptr;
    QAction* boxSaveEntry = nullptr;
    QAction* boxDeleteEntry = nullptr;
    QAction* connConnectEntry = nullptr;
    QAction* connStraightenEntry = nullptr;
    QAction* connDeleteEntry = nullptr;

    QMenu* fileMenu = nullptr;
    QMenu* recentMenu = nullptr;
    QMenu* exportMenu = nullptr;
    QMenu* editMenu = nullptr;
    QMenu* viewMenu = nullptr;
    QMenu* projectMenu = nullptr;
    QMenu* taskMenu = nullptr;
    QMenu* boardMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* stateMenu = nullptr;
    QMenu* transitionMenu = nullptr;
    QMenu* taskBoxMenu = nullptr;
    QMenu* connectionMenu = nullptr;
    // The canvas context menu: the Edit menu itself.
    QMenu* canvasMenu = nullptr;

    // Drawn from their icons when applyMode first enters their mode.
    QCursor zoomCursor;
    QCursor newObjectCursor;
    QCursor newLinkCursor;

protected:
    // Keys shown in an open context menu act there: the toolkit matches a
    // menu's shortcuts only through a menu bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAction* newAction(const char* text, const char* icon = nullptr, const char* toolTip = nullptr);
    QMenu* newMenu();
    QToolBar* newToolBar(const char* title);
    QProgressBar* newProgressBar(QToolBar* bar, QAction** place);
    void addEntries(QToolBar* bar, const QList<QAction*>& actions);
    QDockWidget* dock(const char* title) const;
    void setDockShown(const char* title, bool shown);

    void showConnectionViewMenus(bool shown);
    void showStateViewMenus(bool shown);
    void updateConnectionViewActions(const WindowState& state);
    void updateStateViewActions(const WindowState& state);
    // A dialog that writes a task's code is off while the task is dirty; its
    // status tip says where the code is fixed.
    void setDirtyTip(QAction* action, bool dirty);

    QMainWindow* m_window;
    MenuManager* m_menuManager;
    ViewKind m_menuViewKind = ViewKind::None;
    // A widget in a tool bar is shown and hidden through its place there.
    QAction* m_traceProgressPlace = nullptr;
    QAction* m_debugProgressPlace = nullptr;
    // Kept from their first lookup; the refresh shows and hides them often.
    mutable QHash<const char*, QPointer<QDockWidget>> m_docks;
    QPointer<QComboBox> m_traceSelector;
};
