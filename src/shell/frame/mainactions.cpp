/*
 * Builds the main window's own actions, tool bars, menus and context menus, then keeps their
 * visibility, enabled state and texts in step with a WindowState snapshot. createActions must run
 * before createMenus and createContextMenus, since the menus reuse its actions, and
 * createContextMenus points canvasMenu at the Edit menu that createMenus makes. updateMenuBar
 * swaps the two views' entry sets only when the view kind changes and then refreshes the enabled
 * states for the current view, while updateToolStatus handles tool bars, docks and the debug
 * controls. Changes go through setShown and setEnabled, which skip writes that would change
 * nothing.
 */
#include "shell/frame/mainactions.h"

#include "shell/frame/icons.h"
#include "shell/frame/menumanager.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QToolBar>

namespace {

// The window's texts are translated in the window's context.
QString text(const char* source)
{
    return QCoreApplication::translate("MainWindow", source);
}

// The format of diagram objects on the clipboard.
const char* const diagramFormat = "text/corvane-task";

// The refresh runs after every user action: a state is set only when it
// differs, since a change re-lays out the menus and tool bars that show it.
void setShown(QAction* action, bool shown)
{
    // A null action is ignored, so a refresh may name entries that are still unset and do nothing
    // for them.
    if (action && action->isVisible() != shown)
        action->setVisible(shown);
}

void setEnabled(QAction* action, bool enabled)
{
    if (action && action->isEnabled() != enabled)
        action->setEnabled(enabled);
}

void setShown(QWidget* widget, bool shown)
{
    // Compared with isHidden, the widget's own hidden flag, rather than isVisible, which is also
    // false while an ancestor is hidden; a widget inside a hidden dock or bar would otherwise be
    // set again on every refresh.
    if (widget && widget->isHidden() == shown)
        widget->setVisible(shown);
}

void setTexts(QAction* action, const char* source)
{
    // Both text and tool tip are set, since newAction gave these actions a tool tip of their own
    // that would otherwise keep the other view's wording.
    action->setText(text(source));
    action->setToolTip(text(source));
}

} // namespace

MainActions::MainActions(QMainWindow* window, MenuManager* menuManager)
    : QObject(window), m_window(window), m_menuManager(menuManager)
{
    setObjectName(QStringLiteral("mainActions"));
}

MainActions::~MainActions() = default;

QAction* MainActions::newAction(const char* source, const char* icon, const char* toolTip)
{
    // Each action is a child of the window, which owns and deletes it; without a toolTip argument
    // QAction shows its text as the tip.
    auto* action = new QAction(text(source), m_window);
    if (icon)
        action->setIcon(Icons::icon(QString::fromLatin1(icon)));
    if (toolTip)
        action->setToolTip(text(toolTip));
    return action;
}

QMenu* MainActions::newMenu()
{
    // A child of the window, not of the menu bar: a shortcut then reaches the
    // action alone and never passes through the menu bar.
    auto* menu = new QMenu(m_window);
    menu->setMouseTracking(true);
    return menu;
}

QToolBar* MainActions::newToolBar(const char* title)
{
    auto* bar = new QToolBar(text(title), m_window);
    // The untranslated title becomes the object name, which stays the same in every language while
    // the shown title is translated.
    bar->setObjectName(QString::fromLatin1(title));
    m_window->addToolBar(Qt::TopToolBarArea, bar);
    return bar;
}

QProgressBar* MainActions::newProgressBar(QToolBar* bar, QAction** place)
{
    // The tool bar owns the widget; addWidget's returned action is stored through place, and
    // updateToolStatus shows or hides the widget through that action, as Qt requires for widgets
    // in a tool bar.
    auto* progress = new QProgressBar(bar);
    progress->setRange(0, 100);
    progress->setTextVisible(false);
    progress->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    *place = bar->addWidget(progress);
    return progress;
}

void MainActions::addEntries(QToolBar* bar, const QList<QAction*>& actions)
{
    // A null entry stands for a separator, so one list can mix actions and separators.
    for (QAction* action : actions) {
        if (action)
            bar->addAction(action);
        else
            bar->addSeparator();
    }
}

void MainActions::createActions()
{
    // Every shared action is made here before any menu; createMenus and createContextMenus add
    // these same QAction objects, so an action in a tool bar and several menus keeps a single text
    // and enabled state.
    newAct = newAction("New Project", "filenew", "Creates a new project");
    newAct->setShortcut(QKeySequence::New);
    openAct = newAction("Open Project...", "fileopen", "Open a project");
    openAct->setShortcut(QKeySequence::Open);
    saveAct = newAction("Save File...", "filesave", "Save this file");
    saveAct->setShortcut(QKeySequence::Save);
    printAct = newAction("Print", "fileprint", "Print this file");
    printAct->setShortcut(QKeySequence::Print);
    undoAct = newAction("Undo", "editundo", "Undo last action");
    undoAct->setShortcut(QKeySequence::Undo);
    copyAct = newAction("Copy", "editcopy", "Copies Selection");
    copyAct->setShortcut(QKeySequence::Copy);
    pasteAct = newAction("Paste", "editpaste", "Pastes the clipboard");
    pasteAct->setShortcut(QKeySequence::Paste);
    selectAct = newAction("Select", "edit-select", "Select objects");
    panAct = newAction("Pan", "transform-move", "Pan view");
    zoomAct = newAction("Zoom", "zoom", "Zoom view mode");
    zoom100Act = newAction("Zoom 100%", "zoomfit", "Zoom 100% view");
    zoomInAct = newAction("Zoom In", "zoom-in-3", "Zooms into the view");
    zoomOutAct = newAction("Zoom out", "zoom-out-3", "Zoom out of the view");
    // Their texts follow the view kind; the first refresh sets them.
    newObjectAct = newAction("New task", "drawtask", "New task");
    newLinkAct = newAction("New connection", "drawconnection", "New connection");
    straightenAct = newAction("Strengten connection", "formatline", "Strengten connection");

    mainToolBar = newToolBar("Toolbar");
    // Kept as a named list because it feeds both the tool bar and the menu manager below.
    const QList<QAction*> mainActions = {
        newAct,     openAct, saveAct,      printAct,   nullptr,       undoAct,    copyAct,
        pasteAct,   nullptr, selectAct,    panAct,     zoomAct,       zoom100Act, zoomInAct,
        zoomOutAct, nullptr, newObjectAct, newLinkAct, straightenAct, nullptr};
    addEntries(mainToolBar, mainActions);
    // Without a menu manager the tool bar is still built; only handing the bar and its actions
    // over is skipped, and nulls are left out because they are separators, not actions.
    if (m_menuManager) {
        m_menuManager->toolBars.append(mainToolBar);
        for (QAction* action : mainActions) {
            if (action)
                m_menuManager->actions.append(action);
        }
    }

    monitorToolBar = newToolBar("Monitor Toolbar");
    // Trace starts checkable and disabled; the refresh methods enable it and applyMode keeps its
    // check mark in step with the canvas mode.
    traceAct = newAction("Start Trace", "monitor");
    traceAct->setCheckable(true);
    traceAct->setEnabled(false);
    monitorToolBar->addAction(traceAct);
    // The progress bar's action lands in m_traceProgressPlace, which updateToolStatus shows only
    // in the state view while a session runs without debugging.
    traceProgress = newProgressBar(monitorToolBar, &m_traceProgressPlace);

    codeToolBar = newToolBar("Code Toolbar");
    codeViewAct = newAction("Code View", "C++");
    // The code view toggle starts unchecked.
    codeViewAct->setCheckable(true);
    codeViewAct->setChecked(false);
    formatCodeAct = newAction("Format Code", "codeformat");
    checkCodeAct = newAction("Check Code", "checkerror");
    timerAct = newAction("Timer Service Route", "timer");
    addEntries(codeToolBar, {codeViewAct, formatCodeAct, checkCodeAct, timerAct});

    debugToolBar = newToolBar("Debug Toolbar");
    debugAct = newAction("Start Debug", "debug");
    debugAct->setCheckable(true);
    gdbLoadAct = newAction("Load the firmware", "load");
    gdbResumeAct = newAction("Start/Contiue", "start");
    gdbPauseAct = newAction("Pause", "pause");
    gdbNextAct = newAction("Next", "next");
    gdbNextInstructionAct = newAction("Next Instruction", "nextinstruction");
    gdbStepIntoAct = newAction("Step Into", "stepinto");
    gdbStepOutAct = newAction("Step Out", "stepout");
    gdbResetAct = newAction("Reset Target", "reset");
    const QList<QAction*> debugActions = {debugAct,       gdbLoadAct,    gdbResumeAct,
                                          gdbPauseAct,    gdbNextAct,    gdbNextInstructionAct,
                                          gdbStepIntoAct, gdbStepOutAct, gdbResetAct};
    // Every debug control starts disabled and stays so until a refresh decides from the window
    // state.
    for (QAction* action : debugActions)
        action->setEnabled(false);
    addEntries(debugToolBar, debugActions);
    // Its action lands in m_debugProgressPlace, shown by updateToolStatus only during a debug
    // session in the state view.
    debugProgress = newProgressBar(debugToolBar, &m_debugProgressPlace);
}

void MainActions::createMenus()
{
    // File, with its Recent and Export submenus.
    fileMenu = newMenu();
    fileMenu->addAction(newAct);
    fileMenu->addAction(openAct);
    recentMenu = newMenu();
    // addMenu returns the submenu's entry in the parent menu; that entry carries the text and is
    // what showConnectionViewMenus hides.
    recentEntry = fileMenu->addMenu(recentMenu);
    recentEntry->setText(text("Open &Recent"));
    connectionViewAct = newAction("Connection Veiw", nullptr, "Back to connection view.");
    fileMenu->addAction(connectionViewAct);
    fileMenu->addSeparator();
    fileMenu->addAction(saveAct);
    saveAsAct = newAction("Save &As...");
    saveAsAct->setShortcut(QKeySequence::SaveAs);
    fileMenu->addAction(saveAsAct);
    exportMenu = newMenu();
    // Entries made by addAction with a text are owned by their menu, not the window, and are kept
    // as plain pointers for the refresh.
    exportSvgEntry = exportMenu->addAction(text("&SVG..."));
    exportPngEntry = exportMenu->addAction(text("&PNG..."));
    exportMenu->addSeparator();
    // exportEntry is the submenu's entry, so disabling it in the refresh disables the whole Export
    // submenu.
    exportEntry = fileMenu->addMenu(exportMenu);
    exportEntry->setText(text("&Export"));
    fileMenu->addSeparator();
    fileMenu->addAction(printAct);
    fileMenu->addSeparator();
    closeAct = newAction("&Close", nullptr, "close the corvane project.");
    fileMenu->addAction(closeAct);
    quitAct = newAction("&Quit", nullptr, "quit corvane.");
    fileMenu->addAction(quitAct);

    editMenu = newMenu();
    editMenu->addAction(undoAct);
    editMenu->addSeparator();
    editMenu->addAction(copyAct);
    editMenu->addAction(pasteAct);
    deleteEntry = editMenu->addAction(text("De&lete"));
    deleteEntry->setShortcut(QKeySequence(Qt::Key_Delete));
    editMenu->addSeparator();
    editMenu->addAction(selectAct);
    selectAllEntry = editMenu->addAction(text("Select &All"));
    selectAllEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    deselectAllEntry = editMenu->addAction(text("&Deselect All"));
    deselectAllEntry->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    editMenu->addSeparator();
    optionsEntry = editMenu->addAction(text("&Options"));

    viewMenu = newMenu();
    callTipAct = newAction("Call Tip", nullptr, "Show Call Tip");
    callTipAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    viewDefineAct = newAction("View Define", nullptr, "Show Variable Define");
    viewDefineAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // The View menu reuses the tool bar's pan and zoom actions, so the two always agree on their
    // enabled state.
    for (QAction* action :
         {panAct, zoomAct, zoom100Act, zoomInAct, zoomOutAct, callTipAct, viewDefineAct})
        viewMenu->addAction(action);

    projectMenu = newMenu();
    projectPropertiesAct =
        newAction("Project properties...", nullptr, "corvane project properties setting.");
    editConnectionAct =
        newAction("&Edit Connectoin...", nullptr, "edict connection between signal and slot.");
    initOrderAct = newAction("Task init order...", nullptr, "Task init order.");
    projectTraceAct = newAction("Enable Trace", nullptr, "Enable project status trace.");
    projectMenu->addAction(projectPropertiesAct);
    projectMenu->addSeparator();
    // The three drawing actions sit in both the Project and Task menus; only one of those menus is
    // shown at a time, and setTexts renames the shared actions for the current view.
    projectMenu->addAction(newObjectAct);
    projectMenu->addAction(newLinkAct);
    projectMenu->addAction(editConnectionAct);
    projectMenu->addAction(straightenAct);
    projectMenu->addSeparator();
    projectMenu->addAction(initOrderAct);
    projectMenu->addAction(projectTraceAct);

    taskMenu = newMenu();
    taskPropertyEntry = taskMenu->addAction(text("&Task Property..."));
    // The same trace action as the monitor tool bar's, so the menu entry shares its check mark.
    taskMenu->addAction(traceAct);
    taskMenu->addSeparator();
    taskMenu->addAction(newObjectAct);
    editStateEntry = taskMenu->addAction(text("&Edit State..."));
    taskMenu->addSeparator();
    setInitialEntry = taskMenu->addAction(text("Set &Initial State"));
    taskMenu->addSeparator();
    entryActionEntry = taskMenu->addAction(text("&Entry Action"));
    exitActionEntry = taskMenu->addAction(text("&Exit Action"));
    eventsEntry = taskMenu->addAction(text("E&vents..."));
    signalsEntry = taskMenu->addAction(text("Si&gnals..."));
    slotsEntry = taskMenu->addAction(text("S&lots..."));
    timerEntry = taskMenu->addAction(text("Ti&mer..."));
    blockEntry = taskMenu->addAction(text("&Block..."));
    taskMenu->addSeparator();
    taskMenu->addAction(newLinkAct);
    editTransitionEntry = taskMenu->addAction(text("&Edit Transition..."));
    taskMenu->addAction(straightenAct);

    boardMenu = newMenu();
    traceConfigureAct = newAction("Trace Configure...", nullptr, "Trace Serial Port Configure");
    jlinkConfigureAct = newAction("Jlink Configure...", nullptr, "jlink gdb debugger setting.");
    openCubeAct = newAction("Open STM32CubeMX", nullptr, "open STM32CubeMX for current project");
    loadCubeAct =
        newAction("Load STM32CubeMX Makefile", nullptr, "Load stm32cube project export makefile");
    buildAct = newAction("Build", "build", "build the zarn project.");
    exploreAct = newAction("Explore Source ...", "explore", "explore the corvane work folder.");
    boardMenu->addAction(traceConfigureAct);
    boardMenu->addAction(jlinkConfigureAct);
    boardMenu->addSeparator();
    for (QAction* action : {openCubeAct, loadCubeAct, buildAct, exploreAct})
        boardMenu->addAction(action);

    helpMenu = newMenu();
    manualEntry = helpMenu->addAction(text("Corvane &Manual..."));
    manualEntry->setShortcut(QKeySequence(Qt::Key_F1));
    aboutEntry = helpMenu->addAction(text("&About Corvane..."));
    aboutQtEntry = helpMenu->addAction(text("About &Qt..."));

    // QMenuBar does not take ownership of an added menu; the menus stay children of the window.
    QMenuBar* bar = m_window->menuBar();
    const QList<QPair<QMenu*, const char*>> titled = {
        {fileMenu, "&File"}, {editMenu, "&Edit"},   {viewMenu, "&View"}, {projectMenu, "&Project"},
        {taskMenu, "&Task"}, {boardMenu, "&Board"}, {helpMenu, "&Help"}};
    // Each menu gets its translated title and goes into the bar in the list's order.
    for (const auto& [menu, title] : titled) {
        menu->setTitle(text(title));
        bar->addMenu(menu);
    }
}

void MainActions::createContextMenus()
{
    // The context menus' Delete entries show the key and act while their
    // menu is open; otherwise the Edit menu's entry takes the key.
    const QKeySequence deleteKey(Qt::Key_Delete);

    stateMenu = newMenu();
    stateDeleteEntry = stateMenu->addAction(text("De&lete"));
    stateDeleteEntry->setShortcut(deleteKey);
    stateMenu->addSeparator();
    statePropertyEntry = stateMenu->addAction(text("&Property..."));
    stateInitialEntry = stateMenu->addAction(text("Set &Initial State"));
    // No key here: Ctrl+E belongs to "Call Tip".
    stateEntryActionEntry = stateMenu->addAction(text("&Entry Action"));
    stateExitActionEntry = stateMenu->addAction(text("&Exit Action"));

    transitionMenu = newMenu();
    // The transition menu reuses the shared Undo and Straighten actions.
    transitionMenu->addAction(undoAct);
    transDeleteEntry = transitionMenu->addAction(text("De&lete"));
    transDeleteEntry->setShortcut(deleteKey);
    transitionMenu->addAction(straightenAct);
    transitionMenu->addSeparator();
    transEventEntry = transitionMenu->addAction(text("Event..."));
    transActionEntry = transitionMenu->addAction(text("Action..."));

    taskBoxMenu = newMenu();
    boxViewEntry = taskBoxMenu->addAction(text("Transition View"));
    boxConfigureEntry = taskBoxMenu->addAction(text("Task Configure"));
    boxPropertyEntry = taskBoxMenu->addAction(text("&Property..."));
    taskBoxMenu->addSeparator();
    // Copy in the box menu is the shared action, enabled by selection in the refresh.
    taskBoxMenu->addAction(copyAct);
    boxSaveEntry = taskBoxMenu->addAction(text("&Save..."));
    boxDeleteEntry = taskBoxMenu->addAction(text("De&lete"));
    boxDeleteEntry->setShortcut(deleteKey);
    taskBoxMenu->addSeparator();
    taskHighAct = newAction("High Priority", nullptr, "High Priority");
    taskTraceAct = newAction("Enable Trace", nullptr, "Enable trace.");
    taskBoxMenu->addAction(taskHighAct);
    taskBoxMenu->addAction(taskTraceAct);

    connectionMenu = newMenu();
    connConnectEntry = connectionMenu->addAction(text("Connect..."));
    connStraightenEntry = connectionMenu->addAction(text("&Straighten"));
    connDeleteEntry = connectionMenu->addAction(text("De&lete"));
    connDeleteEntry->setShortcut(deleteKey);

    // The canvas's general menu is the Edit menu itself, so it shares the Edit menu's entries and
    // their enabled states.
    canvasMenu = editMenu;
    // With this filter installed, a key pressed while one of these menus is open triggers that
    // menu's entry bound to the key.
    for (QMenu* menu : {stateMenu, transitionMenu, taskBoxMenu, connectionMenu, editMenu})
        menu->installEventFilter(this);
}

bool MainActions::eventFilter(QObject* watched, QEvent* event)
{
    auto* menu = qobject_cast<QMenu*>(watched);
    // Only key presses on a QMenu are handled; every other event passes to the base filter.
    if (!menu || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // keyCombination carries the key with its modifiers, so Shift+Delete does not match an entry
    // bound to plain Delete.
    const QKeySequence pressed(key->keyCombination());
    const QList<QAction*> inMenu = menu->actions();
    // The first visible, enabled entry bound to the pressed key wins; the menu is hidden first, so
    // the action runs with the popup already closed, and returning true stops the menu from also
    // handling the key.
    for (QAction* action : inMenu) {
        if (action->isVisible() && action->isEnabled() && !action->shortcut().isEmpty() &&
            action->shortcut() == pressed) {
            menu->hide();
            action->trigger();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QDockWidget* MainActions::dock(const char* title) const
{
    // Found once: the refresh asks for the same docks every time.
    QPointer<QDockWidget>& kept = m_docks[title];
    // A QPointer is kept per title, so a deleted dock makes the next call search again.
    if (kept)
        return kept;
    // Docks are matched by translated title, so the title passed in must be the untranslated
    // source text in the window's context.
    const QString wanted = text(title);
    // Docks are the window's direct children; a deep search would walk
    // every widget of the window.
    const QList<QDockWidget*> docks =
        m_window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly);
    for (QDockWidget* dock : docks) {
        if (dock->windowTitle() == wanted) {
            kept = dock;
            return dock;
        }
    }
    // A title with no matching dock is not remembered, so each refresh searches for it again.
    return nullptr;
}

void MainActions::setDockShown(const char* title, bool shown)
{
    // An unknown title does nothing, since dock returns null and setShown skips it.
    setShown(dock(title), shown);
}

// The halves of the visibility set: the entries that belong to one view.
void MainActions::showConnectionViewMenus(bool shown)
{
    // A whole menu is hidden through its menu-bar entry, which removes its title from the bar.
    for (QMenu* menu : {projectMenu, boardMenu, helpMenu}) {
        if (menu)
            setShown(menu->menuAction(), shown);
    }
    for (QAction* action : {newAct, openAct, recentEntry, saveAsAct, closeAct, quitAct})
        setShown(action, shown);
    // F1 must not reach the manual while the Help menu is away.
    setShown(manualEntry, shown);
    // Init order belongs to the connection view only.
    setShown(initOrderAct, shown);
    if (projectTraceAct)
        projectTraceAct->setCheckable(shown);
    // Copy is disabled as well as hidden; updateConnectionViewActions enables it again from the
    // selection.
    setShown(copyAct, shown);
    setEnabled(copyAct, shown);
    setShown(pasteAct, shown);
    // The Task dock follows the connection view.
    setDockShown("Task", shown);
    // Only the half being shown sets the shared actions' texts, so hiding a view leaves them as
    // they are.
    if (shown) {
        setTexts(newObjectAct, "New task");
        setTexts(newLinkAct, "New connection");
        setTexts(straightenAct, "Strengten connection");
    }
}

void MainActions::showStateViewMenus(bool shown)
{
    if (taskMenu)
        setShown(taskMenu->menuAction(), shown);
    // Back to connection view is only offered from the state view.
    setShown(connectionViewAct, shown);
    for (QAction* action : {traceAct, debugAct, codeViewAct, formatCodeAct, checkCodeAct, timerAct})
        setShown(action, shown);
    if (shown) {
        setTexts(newObjectAct, "New state");
        setTexts(newLinkAct, "New transition");
        setTexts(straightenAct, "Strengten transition");
    }
}

void MainActions::updateMenuBar(const WindowState& state)
{
    // Visibility and texts change only when the view kind differs from the one last applied; the
    // enabled states below are refreshed on every call.
    if (state.viewKind != m_menuViewKind) {
        if (state.viewKind == ViewKind::Connections) {
            showStateViewMenus(false);
            showConnectionViewMenus(true);
        } else {
            showConnectionViewMenus(false);
            showStateViewMenus(true);
        }
        m_menuViewKind = state.viewKind;
    }
    if (state.viewKind == ViewKind::Connections)
        updateConnectionViewActions(state);
    else
        updateStateViewActions(state);
}

void MainActions::updateConnectionViewActions(const WindowState& state)
{
    // p is the project-open flag, m5 what sessionRunning reports for the canvas mode, nS and nT
    // the selected states and transitions, n their sum; every rule below combines these.
    const bool p = state.projectOpen;
    const bool m5 = sessionRunning(state.canvasMode);
    const int nS = state.selectedStates;
    const int nT = state.selectedTransitions;
    const int n = nS + nT;

    // These need only an open project, whatever the selection or session.
    for (QAction* action : {saveAct, saveAsAct, printAct, exportEntry, closeAct,
                            projectPropertiesAct, initOrderAct, projectTraceAct, traceConfigureAct,
                            loadCubeAct, buildAct, exploreAct, zoom100Act, zoomInAct, zoomOutAct})
        setEnabled(action, p);
    // The check mark is only synced while a project is open; otherwise it keeps its last value.
    if (p && projectTraceAct)
        projectTraceAct->setChecked(state.projectTrace);
    // Tools that change the canvas also need that no session runs.
    for (QAction* action :
         {selectAct, panAct, zoomAct, selectAllEntry, deselectAllEntry, newObjectAct, newLinkAct})
        setEnabled(action, p && !m5);
    // Connection entries follow the selected transitions: editing needs exactly one, straightening
    // and the context entries at least one.
    setEnabled(straightenAct, nT > 0 && !m5);
    setEnabled(connConnectEntry, nT > 0);
    setEnabled(connStraightenEntry, nT > 0);
    setEnabled(editConnectionAct, nT == 1);
    setEnabled(deleteEntry, n > 0 && !m5);
    // Deleting a box takes its whole task: Undo follows the log here too.
    setEnabled(undoAct, p && state.undoAvailable && !m5);
    setEnabled(copyAct, n > 0 && !m5);
    // The context Delete entries are always enabled in this view, unlike the state view, where
    // they follow the selection.
    setEnabled(boxDeleteEntry, true);
    setEnabled(connDeleteEntry, true);
    // Task Configure writes the task's block over the raw text kept for it.
    setEnabled(boxConfigureEntry, !state.boxTaskDirty);
    setDirtyTip(boxConfigureEntry, state.boxTaskDirty);
    // Paste is re-read from the clipboard on every refresh, since the clipboard changes with no
    // action here.
    updatePaste(p);
    // The box menu's Priority and Trace can hold a check only while something is selected.
    for (QAction* action : {taskHighAct, taskTraceAct}) {
        if (action)
            action->setCheckable(n > 0);
    }
}

void MainActions::updateStateViewActions(const WindowState& state)
{
    const bool p = state.projectOpen;
    const bool m5 = sessionRunning(state.canvasMode);
    const bool d = state.debugRunning;
    const int nS = state.selectedStates;
    const int nT = state.selectedTransitions;
    const int n = nS + nT;

    // Connection View and Options are left as they are while no project is open.
    if (p) {
        setEnabled(connectionViewAct, !m5);
        setEnabled(optionsEntry, !m5);
    }
    for (QAction* action :
         {saveAct, printAct, exportEntry, selectAllEntry, deselectAllEntry, selectAct, panAct,
          zoomAct, taskPropertyEntry, newObjectAct, newLinkAct})
        setEnabled(action, p && !m5);
    // Zooming needs only an open project, even during a session.
    for (QAction* action : {zoom100Act, zoomInAct, zoomOutAct})
        setEnabled(action, p);
    // Trace and Debug exclude each other during a session: with p and m5 true and d false, Trace
    // is enabled and Debug disabled; with d also true, the reverse.
    setEnabled(traceAct, p && !(m5 && d));
    setEnabled(debugAct, p && (!m5 || d));
    setEnabled(straightenAct, nT > 0 && !m5);
    setEnabled(transEventEntry, nT > 0 && !m5);
    // Editing a state or making it the initial one needs exactly one selected state.
    setEnabled(editStateEntry, nS == 1 && !m5);
    setEnabled(setInitialEntry, nS == 1 && !m5);
    // Entry and Exit lead into the code view; during a session neither it nor
    // the dialogs that would stand in for it may change the task's code.
    setEnabled(entryActionEntry, nS == 1 && !m5 && !d);
    setEnabled(exitActionEntry, nS == 1 && !m5 && !d);
    // The code view reads its text back over an edit made here, and a dirty
    // task's raw source is the only copy of its code.
    const bool interfaceEditable = p && !m5 && !d && !state.codeViewShown && !state.taskDirty;
    // A dirty task both disables these entries and swaps their status tip for the warning.
    for (QAction* action : {eventsEntry, signalsEntry, slotsEntry, timerEntry, blockEntry}) {
        setEnabled(action, interfaceEditable);
        setDirtyTip(action, state.taskDirty);
    }
    setEnabled(editTransitionEntry, nT == 1 && !m5);
    // All three Delete entries follow the selection and are off during a session.
    for (QAction* action : {deleteEntry, stateDeleteEntry, transDeleteEntry})
        setEnabled(action, n > 0 && !m5);
    setEnabled(undoAct, p && state.undoAvailable && !m5);
    // These context entries ignore the project flag and the selection counts; only the session and
    // debug flags limit them.
    setEnabled(statePropertyEntry, !m5);
    setEnabled(stateInitialEntry, !m5);
    for (QAction* action : {stateEntryActionEntry, stateExitActionEntry})
        setEnabled(action, !m5 && !d);
    setEnabled(transActionEntry, true);
}

void MainActions::setDirtyTip(QAction* action, bool dirty)
{
    if (!action)
        return;
    // The entry's own tip comes back once the text reads back.
    static const char* const ownTip = "corvaneOwnStatusTip";
    // The first call stores the entry's own status tip in a dynamic property; isValid tells a
    // stored empty tip from none stored, so a later clean call restores the original.
    if (!action->property(ownTip).isValid())
        action->setProperty(ownTip, action->statusTip());
    action->setStatusTip(dirty ? tr("The task's code does not read back: fix it in the code "
                                    "view first.")
                               : action->property(ownTip).toString());
}

void MainActions::updatePaste(bool projectOpen)
{
    if (!pasteAct)
        return;
    // mimeData may be null; Paste is enabled only when the clipboard holds the diagram format,
    // whatever else it carries.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard);
    pasteAct->setEnabled(projectOpen && data &&
                         data->hasFormat(QString::fromLatin1(diagramFormat)));
}

void MainActions::updateToolStatus(const WindowState& state)
{
    const bool states = state.viewKind == ViewKind::States;
    const bool connections = state.viewKind == ViewKind::Connections;
    const bool m5 = sessionRunning(state.canvasMode);
    const bool d = state.debugRunning;
    const bool c = state.codeViewShown;
    // ds means a debug session in the state view; stopped and running further need gdbState to
    // read exactly "stopped" or "running", so any other string leaves both false and every
    // stepping control disabled.
    const bool ds = states && m5 && d;
    const bool stopped = ds && state.gdbState == QLatin1String("stopped");
    const bool running = ds && state.gdbState == QLatin1String("running");

    // This dock is always hidden.
    setDockShown("Var\\Function List", false);
    setDockShown("Driver", connections);
    // The same Trace and Debug exclusion as in updateStateViewActions, now limited to the state
    // view and applied to visibility too.
    const bool trace = states && !(m5 && d);
    setShown(traceAct, trace);
    setEnabled(traceAct, trace);
    // Example: state view, m5 true, d false shows the trace progress and hides the debug progress;
    // with d true it is the other way round.
    setShown(m_traceProgressPlace, states && m5 && !d);
    setShown(m_debugProgressPlace, ds);
    const bool debug = states && (!m5 || d);
    setShown(debugAct, debug);
    setEnabled(debugAct, debug);
    for (QAction* action : {gdbLoadAct, gdbResetAct, gdbResumeAct, gdbPauseAct, gdbStepIntoAct,
                            gdbStepOutAct, gdbNextAct, gdbNextInstructionAct})
        setShown(action, ds);
    // Load, Resume and the step commands need a stopped target, Pause a running one, and Reset any
    // debug session.
    setEnabled(gdbLoadAct, stopped);
    setEnabled(gdbResetAct, ds);
    setEnabled(gdbResumeAct, stopped);
    setEnabled(gdbPauseAct, running);
    for (QAction* action : {gdbStepIntoAct, gdbStepOutAct, gdbNextAct, gdbNextInstructionAct})
        setEnabled(action, stopped);
    // The session's docks stay whatever the view: a user who started on
    // the canvas must see where the board stopped.
    for (const char* title :
         {"Disassembly", "Register", "Local", "breakpoint", "watch", "View Source Files"})
        setDockShown(title, ds);
    setDockShown("Source Files", states && !m5 && !d && c);
    // Until setTraceSelector is called, the selector is left alone.
    if (m_traceSelector)
        setShown(m_traceSelector, states && m5);
    setDockShown("Task Interface", states && !c);
    setDockShown("Find", states && c);
    // The monitor bar is hidden while debugging or while the code view is shown.
    setShown(monitorToolBar, states && !d && !c);
    setShown(debugToolBar, states);
    setShown(codeToolBar, states);
    // The CubeMX and J-Link entries need the connection view and an open project.
    setEnabled(openCubeAct, connections && state.projectOpen);
    setEnabled(jlinkConfigureAct, connections && state.projectOpen);
}

void MainActions::setTraceSelector(QComboBox* selector)
{
    m_traceSelector = selector;
}

QCursor MainActions::applyMode(CanvasMode mode)
{
    const int value = int(mode);
    // Only modes from 0 up to Session set Trace's check mark; any other value leaves it as it was.
    if (traceAct && value >= 0 && value <= int(CanvasMode::Session))
        traceAct->setChecked(sessionRunning(mode));
    // The drawn cursors are made when their mode is first entered.
    const auto drawn = [](QCursor& cursor, const char* icon) {
        // A cursor whose shape is not Qt::BitmapCursor has not been drawn yet; the first call
        // stores the drawn cursor in the member and later calls return that copy.
        if (cursor.shape() != Qt::BitmapCursor)
            cursor = Icons::cursor(QString::fromLatin1(icon));
        return cursor;
    };
    switch (mode) {
    case CanvasMode::Pan:
        return QCursor(Qt::SizeAllCursor);
    case CanvasMode::NewNode:
        return drawn(newObjectCursor, "drawtask");
    case CanvasMode::NewEdge:
        return drawn(newLinkCursor, "drawconnection");
    case CanvasMode::Zoom:
        return drawn(zoomCursor, "zoom");
    // Every mode without a case above gets the arrow.
    default:
        return QCursor(Qt::ArrowCursor);
    }
}
