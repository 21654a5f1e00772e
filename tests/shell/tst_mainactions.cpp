/*
 * Tests MainActions, which builds the window's actions, menus, tool bars and context menus. From a
 * WindowState snapshot, it then shows, hides, enables and checks them. The Window fixture wires a
 * QMainWindow to a MenuManager and MainActions, calling createActions before createMenus and
 * createContextMenus, and adds the docks the refresh toggles. check() reads compact "name:flags"
 * strings against the entries map; state() builds a snapshot from positional arguments; refresh
 * runs updateMenuBar then updateToolStatus. The cases cover the state just after creation, the
 * table of view/mode/selection rows and the round trip between views. They also cover paste, mode
 * cursors, menu contents, shared actions, shortcut uniqueness and when the menu bar's triggered
 * signal fires.
 */
#include "shell/frame/mainactions.h"
#include "shell/frame/menumanager.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QToolBar>
#include <QtTest>

// Registers WindowState with the meta-type system so it can be a QTest data column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(WindowState)

namespace {

// A window with the actions, menus and the docks the refresh shows and hides.
struct Window
{
    Window()
    {
        window.resize(1000, 700);
        // The manager is parented to the window and handed to MainActions; toolBarsAndMenuManager
        // shows the main tool bar and its 16 actions end up registered there.
        manager = new MenuManager(&window);
        actions = new MainActions(&window, manager);
        // The order matters: the menus and context menus insert the actions made here, so these
        // are created first.
        actions->createActions();
        actions->createMenus();
        actions->createContextMenus();
        // The titles must match exactly what the refresh looks up, including the literal backslash
        // in "Var\\Function List"; check() finds the docks by the same titles.
        for (const char* title : {"Task", "Driver", "Var\\Function List", "Disassembly", "Register",
                                  "Local", "breakpoint", "watch", "View Source Files",
                                  "Source Files", "Task Interface", "Find", "xprintf"}) {
            auto* dock = new QDockWidget(QString::fromLatin1(title), &window);
            window.addDockWidget(Qt::BottomDockWidgetArea, dock);
            // Only the xprintf dock carries a widget: the trace selector combo box, which
            // MainActions receives through setTraceSelector and whose visibility check() reads as
            // "selector".
            if (QByteArray(title) == "xprintf") {
                selector = new QComboBox;
                selector->setObjectName("traceSelector");
                dock->setWidget(selector);
                actions->setTraceSelector(selector);
            }
        }
    }
    // Linear search by window title; returns the first dock with that title, or nullptr, which
    // check() reports as a failure naming the dock.
    QDockWidget* dock(const QString& title) const
    {
        for (QDockWidget* d : window.findChildren<QDockWidget*>()) {
            if (d->windowTitle() == title)
                return d;
        }
        return nullptr;
    }
    // Both updates run from the same snapshot, so one call leaves menus and tool bars in step.
    void refresh(const WindowState& state)
    {
        actions->updateMenuBar(state);
        actions->updateToolStatus(state);
    }

    // The window is the Qt parent of the docks and the manager, so they go when the fixture is
    // destroyed.
    QMainWindow window;
    MenuManager* manager = nullptr;
    MainActions* actions = nullptr;
    QComboBox* selector = nullptr;
};

// Every entry the refresh tables name, by a short name.
QMap<QString, QAction*> entries(MainActions* a)
{
    // Keys are the short names used in expectation words; the four top-level menus appear through
    // their menuAction() so their visibility is checked like any entry.
    return {{"new", a->newAct},
            {"open", a->openAct},
            {"recent", a->recentEntry},
            {"connectionView", a->connectionViewAct},
            {"save", a->saveAct},
            {"saveAs", a->saveAsAct},
            {"export", a->exportEntry},
            {"print", a->printAct},
            {"close", a->closeAct},
            {"quit", a->quitAct},
            {"undo", a->undoAct},
            {"copy", a->copyAct},
            {"paste", a->pasteAct},
            {"delete", a->deleteEntry},
            {"select", a->selectAct},
            {"selectAll", a->selectAllEntry},
            {"deselectAll", a->deselectAllEntry},
            {"options", a->optionsEntry},
            {"pan", a->panAct},
            {"zoom", a->zoomAct},
            {"zoom100", a->zoom100Act},
            {"zoomIn", a->zoomInAct},
            {"zoomOut", a->zoomOutAct},
            {"callTip", a->callTipAct},
            {"viewDefine", a->viewDefineAct},
            {"projectProperties", a->projectPropertiesAct},
            {"newObject", a->newObjectAct},
            {"newLink", a->newLinkAct},
            {"editConnection", a->editConnectionAct},
            {"straighten", a->straightenAct},
            {"initOrder", a->initOrderAct},
            {"projectTrace", a->projectTraceAct},
            {"taskProperty", a->taskPropertyEntry},
            {"trace", a->traceAct},
            {"editState", a->editStateEntry},
            {"setInitial", a->setInitialEntry},
            {"entryAction", a->entryActionEntry},
            {"exitAction", a->exitActionEntry},
            {"editTransition", a->editTransitionEntry},
            {"traceConfigure", a->traceConfigureAct},
            {"jlink", a->jlinkConfigureAct},
            {"openCube", a->openCubeAct},
            {"loadCube", a->loadCubeAct},
            {"build", a->buildAct},
            {"explore", a->exploreAct},
            {"manual", a->manualEntry},
            {"about", a->aboutEntry},
            {"aboutQt", a->aboutQtEntry},
            {"stateDelete", a->stateDeleteEntry},
            {"stateProperty", a->statePropertyEntry},
            {"stateInitial", a->stateInitialEntry},
            {"stateEntry", a->stateEntryActionEntry},
            {"stateExit", a->stateExitActionEntry},
            {"transDelete", a->transDeleteEntry},
            {"transEvent", a->transEventEntry},
            {"transAction", a->transActionEntry},
            {"events", a->eventsEntry},
            {"signals", a->signalsEntry},
            {"slots", a->slotsEntry},
            {"timerCode", a->timerEntry},
            {"block", a->blockEntry},
            {"boxDelete", a->boxDeleteEntry},
            {"boxConfigure", a->boxConfigureEntry},
            {"taskHigh", a->taskHighAct},
            {"taskTrace", a->taskTraceAct},
            {"connConnect", a->connConnectEntry},
            {"connStraighten", a->connStraightenEntry},
            {"connDelete", a->connDeleteEntry},
            {"debug", a->debugAct},
            {"codeView", a->codeViewAct},
            {"formatCode", a->formatCodeAct},
            {"checkCode", a->checkCodeAct},
            {"timer", a->timerAct},
            {"gdbLoad", a->gdbLoadAct},
            {"gdbResume", a->gdbResumeAct},
            {"gdbPause", a->gdbPauseAct},
            {"gdbNext", a->gdbNextAct},
            {"gdbNextInstruction", a->gdbNextInstructionAct},
            {"gdbStepInto", a->gdbStepIntoAct},
            {"gdbStepOut", a->gdbStepOutAct},
            {"gdbReset", a->gdbResetAct},
            {"projectMenu", a->projectMenu->menuAction()},
            {"taskMenu", a->taskMenu->menuAction()},
            {"boardMenu", a->boardMenu->menuAction()},
            {"helpMenu", a->helpMenu->menuAction()}};
}

// Expectations as "name:flags" words; in the flags V/v is shown or hidden,
// E/e enabled or disabled, C/c checked or not, K/k checkable or not; a word
// "text=name=Some text" checks a text.
void check(Window& w, const QString& expected)
{
    // The map is rebuilt on every call from the current action pointers.
    const QMap<QString, QAction*> all = entries(w.actions);
    // Empty words are skipped, so the trailing space in connectionSet and stateSet lets row
    // strings be appended directly.
    const QStringList words = expected.split(' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        // For "text=newObject=New_task" the parts are "newObject" and "New_task"; underscores
        // become spaces, so both the text and the tool tip must read "New task".
        if (word.startsWith("text=")) {
            const QStringList parts = word.mid(5).split('=');
            QAction* action = all.value(parts.at(0));
            QVERIFY2(action, qPrintable(word));
            QCOMPARE(action->text(), QString(parts.at(1)).replace('_', ' '));
            QCOMPARE(action->toolTip(), QString(parts.at(1)).replace('_', ' '));
            continue;
        }
        // Splits at the first colon: "projectTrace:EKC" gives name "projectTrace" and flags "EKC".
        // Each word is checked on its own, so a name may appear in a shared set and again in a
        // row, and every word must hold.
        const QString name = word.section(':', 0, 0);
        const QString flags = word.section(':', 1);
        QAction* action = all.value(name);
        // "dock.Var\\Function_List" becomes the title "Var\Function List". isHidden reads the
        // widget's own hidden flag, so it works whether or not the window is on screen.
        if (name.startsWith("dock.")) {
            QDockWidget* dock = w.dock(name.mid(5).replace('_', ' '));
            QVERIFY2(dock, qPrintable(name));
            // Only exactly "V" expects a shown dock; any other flag string expects it hidden.
            QCOMPARE(!dock->isHidden(), flags == "V");
            continue;
        }
        if (name.startsWith("bar.")) {
            // Tool bars are found by object name, with underscores turned into spaces, so
            // "bar.Monitor_Toolbar" needs the object name "Monitor Toolbar".
            QToolBar* bar = w.window.findChild<QToolBar*>(name.mid(4).replace('_', ' '));
            QVERIFY2(bar, qPrintable(name));
            QVERIFY2(!bar->isHidden() == (flags == "V"), qPrintable(word));
            continue;
        }
        // These three are plain widgets, not actions; isVisibleTo the window says whether each
        // would show if the window were shown, so rows that never show the window still get a
        // meaningful answer.
        if (name == "traceProgress" || name == "debugProgress" || name == "selector") {
            QWidget* widget = w.selector;
            if (name == "traceProgress")
                widget = w.actions->traceProgress;
            else if (name == "debugProgress")
                widget = w.actions->debugProgress;
            QVERIFY2(widget->isVisibleTo(&w.window) == (flags == "V"), qPrintable(word));
            continue;
        }
        // An unknown name fails here with the name as the message, before any flag is read.
        QVERIFY2(action, qPrintable(name));
        // Upper case expects the property true and lower case false; e.g. "codeView:KcE" means
        // checkable, unchecked and enabled. The word and the flag letter are printed on failure.
        for (QChar flag : flags) {
            const QString what = word + " (" + flag + ")";
            switch (flag.unicode()) {
            case 'V':
            case 'v':
                QVERIFY2(action->isVisible() == (flag == 'V'), qPrintable(what));
                break;
            case 'E':
            case 'e':
                QVERIFY2(action->isEnabled() == (flag == 'E'), qPrintable(what));
                break;
            case 'C':
            case 'c':
                QVERIFY2(action->isChecked() == (flag == 'C'), qPrintable(what));
                break;
            case 'K':
            case 'k':
                QVERIFY2(action->isCheckable() == (flag == 'K'), qPrintable(what));
                break;
            default:
                // Any letter outside VvEeCcKk fails the row, so a typo in a table cannot pass
                // silently.
                QFAIL(qPrintable("unknown flag in " + word));
            }
        }
    }
}

// view and mode are plain ints cast to the enums; the rows use view 1 for the connection view and
// 2 for the state view, and modes 0 to 5 run select, pan, new object, new link, zoom and session.
WindowState state(bool project, int view, int mode, bool debug, int nS, int nT, bool undo,
                  bool code = false, const QString& gdb = QString(), bool trace = false)
{
    WindowState s;
    s.projectOpen = project;
    s.viewKind = ViewKind(view);
    s.canvasMode = CanvasMode(mode);
    s.debugRunning = debug;
    s.selectedStates = nS;
    s.selectedTransitions = nT;
    s.undoAvailable = undo;
    s.codeViewShown = code;
    s.gdbState = gdb;
    s.projectTrace = trace;
    return s;
}

// A diagram goes under the "text/corvane-task" format, anything else as plain text; the clipboard
// takes ownership of the QMimeData.
void putOnClipboard(bool diagram)
{
    auto* data = new QMimeData;
    if (diagram)
        data->setData("text/corvane-task", "<corvane/>");
    else
        data->setText("plain");
    QGuiApplication::clipboard()->setMimeData(data);
}

// The connection view as its visibility set leaves it (Undo shows in both
// views: deleting a box there takes its whole task).
const char* const connectionSet =
    "projectMenu:V boardMenu:V helpMenu:V taskMenu:v new:V open:V recent:V saveAs:V close:V "
    "quit:V connectionView:v initOrder:V projectTrace:K undo:V copy:V paste:V trace:v debug:v "
    "codeView:v formatCode:v checkCode:v timer:v text=newObject=New_task "
    "text=newLink=New_connection text=straighten=Strengten_connection dock.Task:V dock.Driver:V "
    "bar.Monitor_Toolbar:v bar.Code_Toolbar:v bar.Debug_Toolbar:v dock.Var\\Function_List:v "
    "gdbLoad:v gdbResume:v gdbPause:v gdbNext:v gdbNextInstruction:v gdbStepInto:v gdbStepOut:v "
    "gdbReset:v traceProgress:v debugProgress:v selector:v dock.Task_Interface:v dock.Find:v "
    "dock.Source_Files:v dock.Disassembly:v ";

// The state view as its visibility set leaves it.
const char* const stateSet =
    "projectMenu:v boardMenu:v helpMenu:v taskMenu:V new:v open:v recent:v saveAs:v close:v "
    "quit:v connectionView:V initOrder:v projectTrace:k undo:V copy:ve paste:v codeView:V "
    "formatCode:V checkCode:V timer:V text=newObject=New_state text=newLink=New_transition "
    "text=straighten=Strengten_transition dock.Task:v dock.Driver:v bar.Code_Toolbar:V "
    "bar.Debug_Toolbar:V dock.Var\\Function_List:v ";

} // namespace

class TstMainActions : public QObject
{
    Q_OBJECT

private slots:
    void createdStates();
    void refreshFollowsTheTables_data();
    void refreshFollowsTheTables();
    void viewRoundTripRestoresTheConnectionView();
    void pasteFollowsTheClipboardOnlyWhenAsked();
    void modesSetTheCursorAndTheTraceButton_data();
    void modesSetTheCursorAndTheTraceButton();
    void menusHoldTheirEntriesInOrder_data();
    void menusHoldTheirEntriesInOrder();
    void oneCopyActionServesEveryPlace();
    void toolBarsAndMenuManager();
    void keysReachOneLiveEntry();
    void deleteActsThroughAnOpenContextMenu();
    void onlyChoicesInMenuBarMenusPassTheMenuBar();
};

void TstMainActions::createdStates()
{
    // No refresh has run yet, so this checks what the created actions start out as.
    Window w;
    check(w, "trace:Ke debug:Ke gdbLoad:e gdbResume:e gdbPause:e gdbNext:e gdbNextInstruction:e "
             "gdbStepInto:e gdbStepOut:e gdbReset:e codeView:KcE formatCode:E checkCode:E timer:E "
             "new:kE open:kE save:kE print:kE undo:kE copy:kE paste:kE select:kE pan:kE zoom:kE "
             "zoom100:kE zoomIn:kE zoomOut:kE newObject:kE newLink:kE straighten:kE");
    // Before the first refresh the menus belong to no view.
    QCOMPARE(w.actions->menuViewKind(), ViewKind::None);
    QCOMPARE(w.actions->newAct->shortcut(), QKeySequence(QKeySequence::New));
    QCOMPARE(w.actions->saveAsAct->shortcut(), QKeySequence(QKeySequence::SaveAs));
    QCOMPARE(w.actions->callTipAct->shortcut(), QKeySequence("Ctrl+E"));
    QCOMPARE(w.actions->viewDefineAct->shortcut(), QKeySequence("Ctrl+W"));
    QCOMPARE(w.actions->stateEntryActionEntry->shortcut(), QKeySequence());
    QCOMPARE(w.actions->newAct->toolTip(), QString("Creates a new project"));
    QCOMPARE(w.actions->zoomOutAct->toolTip(), QString("Zoom out of the view"));
    QCOMPARE(w.actions->closeAct->toolTip(), QString("close the corvane project."));
    QVERIFY(!w.actions->newAct->icon().isNull());
    QVERIFY(!w.actions->buildAct->icon().isNull());
    // Save As is the one file entry checked here to have no icon, while New and Build have one.
    QVERIFY(w.actions->saveAsAct->icon().isNull());
    for (QProgressBar* bar : {w.actions->traceProgress, w.actions->debugProgress}) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    }
    // The progress bars live inside the monitor and debug tool bars, so showing or hiding a tool
    // bar also decides whether its bar can be seen.
    QCOMPARE(w.actions->traceProgress->parentWidget(), w.actions->monitorToolBar);
    QCOMPARE(w.actions->debugProgress->parentWidget(), w.actions->debugToolBar);
    // The drawn cursors are made when their mode is first entered.
    w.actions->applyMode(CanvasMode::Zoom);
    // Entering Zoom and then NewNode makes both drawn cursors, since each is only built the first
    // time its mode is entered.
    w.actions->applyMode(CanvasMode::NewNode);
    QCOMPARE(w.actions->zoomCursor.pixmap().size(), QSize(24, 24));
    QCOMPARE(w.actions->newObjectCursor.hotSpot(), QPoint(12, 12));
}

void TstMainActions::refreshFollowsTheTables_data()
{
    // Each row gives the snapshot to refresh to, whether a diagram sits on the clipboard, and the
    // expectation words.
    QTest::addColumn<WindowState>("windowState");
    QTest::addColumn<bool>("diagramOnClipboard");
    QTest::addColumn<QString>("expected");

    // project, view, mode, debug, nS, nT, undo records, code view, gdb state, trace flag
    QTest::newRow("new window")
        << state(false, 1, 0, false, 0, 0, false) << true
        << QString(connectionSet) +
               "new:E open:E recent:E quit:E options:E callTip:E viewDefine:E manual:E about:E "
               "aboutQt:E paste:e save:e saveAs:e print:e export:e close:e copy:e delete:e "
               "select:e pan:e zoom:e zoom100:e zoomIn:e zoomOut:e newObject:e newLink:e "
               "straighten:e selectAll:e deselectAll:e projectProperties:e initOrder:e "
               "projectTrace:e traceConfigure:e jlink:e openCube:e loadCube:e build:e explore:e "
               "editConnection:e";
    // With the trace flag set, projectTrace is enabled, checkable and checked. taskHigh and
    // taskTrace are not checkable while nothing is selected.
    QTest::newRow("connection view, project, nothing selected")
        << state(true, 1, 0, false, 0, 0, false, false, QString(), true) << false
        << QString(connectionSet) +
               "save:E saveAs:E print:E export:E close:E projectProperties:E initOrder:E "
               "projectTrace:EKC traceConfigure:E loadCube:E build:E explore:E zoom100:E "
               "zoomIn:E zoomOut:E select:E pan:E zoom:E selectAll:E deselectAll:E newObject:E "
               "newLink:E straighten:e connConnect:e connStraighten:e editConnection:e delete:e "
               "copy:e boxDelete:E connDelete:E paste:e taskHigh:k taskTrace:k openCube:E jlink:E";
    // Exactly one transition selected enables Edit Connection, and the trace flag being false
    // leaves projectTrace unchecked.
    QTest::newRow("one connection")
        << state(true, 1, 0, false, 0, 1, false) << true
        << QString(connectionSet) +
               "projectTrace:Kc straighten:E connConnect:E connStraighten:E editConnection:E "
               "delete:E copy:E paste:E taskHigh:K taskTrace:K";
    // With two selected Edit Connection is disabled again, while delete and copy stay on.
    QTest::newRow("two connections")
        << state(true, 1, 0, false, 0, 2, false) << true
        << QString(connectionSet) +
               "straighten:E connConnect:E connStraighten:E editConnection:e delete:E copy:E";
    // One selected task box makes High Priority and Enable Trace checkable, but the connection
    // entries stay off.
    QTest::newRow("one task box")
        << state(true, 1, 0, false, 1, 0, false) << true
        << QString(connectionSet) +
               "straighten:e editConnection:e connConnect:e delete:E copy:E taskHigh:K "
               "taskTrace:K";
    // Mode 5 (session) turns off the editing modes and delete/copy, but leaves the zoom steps,
    // save, Edit Connection and both delete entries of the context menus enabled.
    QTest::newRow("connection view, session running")
        << state(true, 1, 5, false, 1, 1, false) << true
        << QString(connectionSet) +
               "select:e pan:e zoom:e selectAll:e deselectAll:e newObject:e newLink:e "
               "straighten:e delete:e copy:e zoom100:E zoomIn:E zoomOut:E save:E "
               "editConnection:E connConnect:E boxDelete:E connDelete:E";
    // One selected state enables the single-state entries and the task interface entries. gdbNext
    // and the other step entries are left to the shared set here.
    QTest::newRow("state view, one state")
        << state(true, 2, 0, false, 1, 0, false) << true
        << QString(stateSet) +
               "connectionView:E save:E print:E export:E selectAll:E deselectAll:E options:E "
               "select:E pan:E zoom:E taskProperty:E newObject:E newLink:E zoom100:E zoomIn:E "
               "zoomOut:E trace:VE debug:VE straighten:e transEvent:e editState:E setInitial:E "
               "entryAction:E exitAction:E editTransition:e delete:E stateDelete:E "
               "transDelete:E undo:e stateProperty:E stateInitial:E stateEntry:E stateExit:E "
               "transAction:E gdbLoad:v gdbResume:v gdbPause:v gdbReset:v traceProgress:v "
               "debugProgress:v bar.Monitor_Toolbar:V dock.Task_Interface:V dock.Find:v "
               "selector:v openCube:e jlink:e events:E signals:E slots:E timerCode:E block:E";
    // A task whose source failed to read back keeps its interface as the
    // raw source has it.
    WindowState dirty = state(true, 2, 0, false, 0, 0, false);
    dirty.taskDirty = true;
    QTest::newRow("state view, dirty task")
        << dirty << true << QString(stateSet) + "events:e signals:e slots:e timerCode:e block:e";
    // Task Configure would write a block over the raw source of the box's task.
    WindowState dirtyBox = state(true, 1, 0, false, 1, 0, false);
    dirtyBox.boxTaskDirty = true;
    QTest::newRow("connection view, box of a dirty task")
        << dirtyBox << true << QString(connectionSet) + "boxConfigure:e";
    QTest::newRow("connection view, box of a clean task")
        << state(true, 1, 0, false, 1, 0, false) << true
        << QString(connectionSet) + "boxConfigure:E";
    // Two selected states disable entries that need one state, while delete stays on; the undo
    // record enables Undo.
    QTest::newRow("state view, two states")
        << state(true, 2, 0, false, 2, 0, true) << true
        << QString(stateSet) +
               "editState:e setInitial:e entryAction:e exitAction:e delete:E undo:E";
    // With no diagram on the clipboard, paste is not listed beyond the hidden state the shared set
    // gives it.
    QTest::newRow("state view, one transition")
        << state(true, 2, 0, false, 0, 1, true) << false
        << QString(stateSet) +
               "straighten:E transEvent:E editTransition:E editState:e entryAction:e delete:E "
               "undo:E";
    // A trace session in the state view shows the trace button, its progress bar, the selector and
    // the monitor tool bar. It hides debug and turns off editing and the task interface entries.
    QTest::newRow("trace session")
        << state(true, 2, 5, false, 1, 0, true) << true
        << QString(stateSet) +
               "trace:VE debug:v gdbLoad:v gdbResume:v gdbPause:v gdbNext:v gdbReset:v "
               "traceProgress:V debugProgress:v selector:V delete:e stateDelete:e undo:e "
               "select:e pan:e zoom:e newObject:e newLink:e zoom100:E zoomIn:E zoomOut:E "
               "entryAction:e exitAction:e editState:e setInitial:e connectionView:e save:e "
               "options:e stateProperty:e stateInitial:e stateEntry:e stateExit:e "
               "bar.Monitor_Toolbar:V "
               "events:e signals:e slots:e timerCode:e block:e";
    // With the debugger stopped, every target command except Pause is enabled, the monitor tool
    // bar hides and the debug docks are shown.
    QTest::newRow("debug session, target stopped")
        << state(true, 2, 5, true, 0, 0, false, false, "stopped") << true
        << QString(stateSet) +
               "trace:v debug:VE gdbLoad:VE gdbResume:VE gdbPause:Ve gdbNext:VE "
               "gdbNextInstruction:VE gdbStepInto:VE gdbStepOut:VE gdbReset:VE traceProgress:v "
               "debugProgress:V selector:V bar.Monitor_Toolbar:v dock.Disassembly:V "
               "dock.Register:V dock.Local:V dock.breakpoint:V dock.watch:V "
               "dock.View_Source_Files:V";
    // While the target runs, only Pause, Reset and the Debug button itself stay enabled.
    QTest::newRow("debug session, target running")
        << state(true, 2, 5, true, 0, 0, false, false, "running") << true
        << QString(stateSet) +
               "trace:v debug:VE gdbLoad:Ve gdbResume:Ve gdbPause:VE gdbNext:Ve "
               "gdbNextInstruction:Ve gdbStepInto:Ve gdbStepOut:Ve gdbReset:VE events:e "
               "signals:e slots:e timerCode:e block:e";
    // Debugging inside the code view shows Find but hides Source Files and Task Interface, unlike
    // the plain code view below.
    QTest::newRow("debug session in the source viewer")
        << state(true, 2, 5, true, 0, 0, false, true, "stopped") << true
        << QString(stateSet) +
               "dock.Disassembly:V dock.Register:V dock.Local:V dock.breakpoint:V dock.watch:V "
               "dock.View_Source_Files:V dock.Source_Files:v dock.Task_Interface:v dock.Find:V "
               "bar.Monitor_Toolbar:v";
    // The code view without a debug session shows Source Files and Find, hides the disassembly,
    // and disables the task interface entries.
    QTest::newRow("code view")
        << state(true, 2, 0, false, 0, 0, false, true) << true
        << QString(stateSet) +
               "dock.Source_Files:V dock.Task_Interface:v dock.Find:V dock.Disassembly:v "
               "bar.Monitor_Toolbar:v trace:VE debug:VE events:e signals:e slots:e timerCode:e "
               "block:e";
}

void TstMainActions::refreshFollowsTheTables()
{
    QFETCH(WindowState, windowState);
    QFETCH(bool, diagramOnClipboard);
    QFETCH(QString, expected);
    // The clipboard is filled before the window exists, so rows with a diagram on it can expect
    // Paste enabled after the refresh reads it.
    putOnClipboard(diagramOnClipboard);
    Window w;
    w.window.show();
    // The window is shown and exposed so dock and tool bar visibility is what a real window would
    // show.
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    // Every row starts from the first refresh of a new window, then goes
    // to its own state.
    w.refresh(state(false, 1, 0, false, 0, 0, false));
    // The mode is applied before the refresh, since the trace button's checked state follows the
    // mode (see modesSetTheCursorAndTheTraceButton).
    w.actions->applyMode(windowState.canvasMode);
    w.refresh(windowState);
    // The view the menus are built for follows the view kind of the last refresh.
    QCOMPARE(w.actions->menuViewKind(), windowState.viewKind);
    check(w, expected);
}

void TstMainActions::viewRoundTripRestoresTheConnectionView()
{
    putOnClipboard(true);
    Window w;
    // A box is selected throughout, so returning to the connection view must bring copy and paste
    // back as visible and enabled.
    w.refresh(state(true, 1, 0, false, 1, 0, false));
    w.refresh(state(true, 2, 0, false, 1, 0, false));
    // The state view set alone holds, so entries the connection view shows are hidden here.
    check(w, QString(stateSet));
    w.refresh(state(true, 1, 0, false, 1, 0, false));
    // Entries hidden by the state view, such as Open Recent and the Help menu, must be shown again
    // on the way back.
    check(w, QString(connectionSet) + "copy:VE paste:VE recent:V helpMenu:V");
}

void TstMainActions::pasteFollowsTheClipboardOnlyWhenAsked()
{
    putOnClipboard(false);
    Window w;
    w.refresh(state(true, 1, 0, false, 0, 0, false));
    // Plain text on the clipboard does not enable Paste.
    QVERIFY(!w.actions->pasteAct->isEnabled());
    // Nothing watches the clipboard.
    putOnClipboard(true);
    // The new diagram on the clipboard is not noticed until updatePaste is called.
    QVERIFY(!w.actions->pasteAct->isEnabled());
    w.actions->updatePaste(true);
    // updatePaste(true) reads the clipboard again and enables Paste because a diagram is now
    // there.
    QVERIFY(w.actions->pasteAct->isEnabled());
    w.actions->updatePaste(false);
    // updatePaste(false) disables Paste even though the clipboard still holds a diagram.
    QVERIFY(!w.actions->pasteAct->isEnabled());
    QGuiApplication::clipboard()->clear();
    w.actions->updatePaste(true);
    // After the clipboard is cleared, updatePaste(true) finds no diagram and leaves Paste
    // disabled, so Paste is enabled only when asked and the diagram format is present.
    QVERIFY(!w.actions->pasteAct->isEnabled());
}

void TstMainActions::modesSetTheCursorAndTheTraceButton_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("shape");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<bool>("traceChecked");
    // Each row gives the mode number, the cursor shape it must give, the icon for bitmap cursors
    // (empty otherwise) and the trace button's checked state afterward.
    QTest::newRow("select") << 0 << int(Qt::ArrowCursor) << "" << false;
    QTest::newRow("pan") << 1 << int(Qt::SizeAllCursor) << "" << false;
    QTest::newRow("new object") << 2 << int(Qt::BitmapCursor) << "drawtask" << false;
    QTest::newRow("new link") << 3 << int(Qt::BitmapCursor) << "drawconnection" << false;
    QTest::newRow("zoom") << 4 << int(Qt::BitmapCursor) << "zoom" << false;
    QTest::newRow("session") << 5 << int(Qt::ArrowCursor) << "" << true;
    // Any other value keeps the button as it was (checked by the session).
    QTest::newRow("unknown") << 9 << int(Qt::ArrowCursor) << "" << true;
}

void TstMainActions::modesSetTheCursorAndTheTraceButton()
{
    QFETCH(int, mode);
    QFETCH(int, shape);
    QFETCH(QString, icon);
    QFETCH(bool, traceChecked);
    Window w;
    // Entering the session first checks the trace button, so each row shows whether its mode
    // unchecks it.
    w.actions->applyMode(CanvasMode::Session);
    // applyMode returns the cursor the canvas should use in that mode.
    const QCursor cursor = w.actions->applyMode(CanvasMode(mode));
    QCOMPARE(int(cursor.shape()), shape);
    if (!icon.isEmpty()) {
        // Picks the cached cursor member that matches the icon name, so the returned cursor must
        // carry the same picture as the one MainActions keeps.
        const QCursor& expected = icon == "zoom"       ? w.actions->zoomCursor
                                  : icon == "drawtask" ? w.actions->newObjectCursor
                                                       : w.actions->newLinkCursor;
        QCOMPARE(cursor.pixmap().toImage(), expected.pixmap().toImage());
    }
    // Modes 0 to 4 uncheck the trace button, mode 5 checks it, and the unknown value 9 leaves it
    // checked from the earlier session.
    QCOMPARE(w.actions->traceAct->isChecked(), traceChecked);
    // The mode buttons never stay pressed.
    for (QAction* a : {w.actions->selectAct, w.actions->panAct, w.actions->zoomAct,
                       w.actions->newObjectAct, w.actions->newLinkAct})
        QVERIFY(!a->isCheckable());
}

void TstMainActions::menusHoldTheirEntriesInOrder_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("entries");
    // Entries read "text|shortcut" and separators "-"; standard keys are written through
    // QKeySequence::toString because their text depends on the platform.
    QTest::newRow("file") << "&File"
                          << QStringList{
                                 "New Project|" + QKeySequence(QKeySequence::New).toString(),
                                 "Open Project...|" + QKeySequence(QKeySequence::Open).toString(),
                                 "Open &Recent|",
                                 "Connection Veiw|",
                                 "-",
                                 "Save File...|" + QKeySequence(QKeySequence::Save).toString(),
                                 "Save &As...|" + QKeySequence(QKeySequence::SaveAs).toString(),
                                 "&Export|",
                                 "-",
                                 "Print|" + QKeySequence(QKeySequence::Print).toString(),
                                 "-",
                                 "&Close|",
                                 "&Quit|"};
    QTest::newRow("export") << "&Export" << QStringList{"&SVG...|", "&PNG...|", "-"};
    QTest::newRow("edit") << "&Edit"
                          << QStringList{"Undo|" + QKeySequence(QKeySequence::Undo).toString(),
                                         "-",
                                         "Copy|" + QKeySequence(QKeySequence::Copy).toString(),
                                         "Paste|" + QKeySequence(QKeySequence::Paste).toString(),
                                         "De&lete|Del",
                                         "-",
                                         "Select|",
                                         "Select &All|Ctrl+A",
                                         "&Deselect All|Ctrl+D",
                                         "-",
                                         "&Options|"};
    QTest::newRow("view") << "&View"
                          << QStringList{
                                 "Pan|",      "Zoom|",           "Zoom 100%|",        "Zoom In|",
                                 "Zoom out|", "Call Tip|Ctrl+E", "View Define|Ctrl+W"};
    QTest::newRow("project") << "&Project" << QStringList{"Project properties...|",
                                                          "-",
                                                          "New task|",
                                                          "New connection|",
                                                          "&Edit Connectoin...|",
                                                          "Strengten connection|",
                                                          "-",
                                                          "Task init order...|",
                                                          "Enable Trace|"};
    QTest::newRow("task") << "&Task"
                          << QStringList{"&Task Property...|", "Start Trace|", "-", "New task|",
                                         "&Edit State...|", "-", "Set &Initial State|", "-",
                                         "&Entry Action|", "&Exit Action|",
                                         // Reached from here, so a new task can get an interface.
                                         "E&vents...|", "Si&gnals...|", "S&lots...|", "Ti&mer...|",
                                         "&Block...|", "-", "New connection|",
                                         "&Edit Transition...|", "Strengten connection|"};
    QTest::newRow("board") << "&Board"
                           << QStringList{
                                  "Trace Configure...|", "Jlink Configure...|",        "-",
                                  "Open STM32CubeMX|",   "Load STM32CubeMX Makefile|", "Build|",
                                  "Explore Source ...|"};
    QTest::newRow("help") << "&Help"
                          << QStringList{"Corvane &Manual...|F1", "&About Corvane...|",
                                         "About &Qt...|"};
    // The four context menus are looked up by these plain names in the same table as the menu bar
    // menus.
    QTest::newRow("state") << "state" << QStringList{"De&lete|Del",    "-",
                                                     "&Property...|",  "Set &Initial State|",
                                                     "&Entry Action|", "&Exit Action|"};
    QTest::newRow("transition") << "transition"
                                << QStringList{"Undo|" +
                                                   QKeySequence(QKeySequence::Undo).toString(),
                                               "De&lete|Del",
                                               "Strengten connection|",
                                               "-",
                                               "Event...|",
                                               "Action...|"};
    QTest::newRow("task box") << "task box"
                              << QStringList{"Transition View|",
                                             "Task Configure|",
                                             "&Property...|",
                                             "-",
                                             "Copy|" + QKeySequence(QKeySequence::Copy).toString(),
                                             "&Save...|",
                                             "De&lete|Del",
                                             "-",
                                             "High Priority|",
                                             "Enable Trace|"};
    QTest::newRow("connection") << "connection"
                                << QStringList{"Connect...|", "&Straighten|", "De&lete|Del"};
}

void TstMainActions::menusHoldTheirEntriesInOrder()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, entries);
    Window w;
    MainActions* a = w.actions;
    const QMap<QString, QMenu*> menus = {
        {"&File", a->fileMenu},       {"&Export", a->exportMenu},
        {"&Edit", a->editMenu},       {"&View", a->viewMenu},
        {"&Project", a->projectMenu}, {"&Task", a->taskMenu},
        {"&Board", a->boardMenu},     {"&Help", a->helpMenu},
        {"state", a->stateMenu},      {"transition", a->transitionMenu},
        {"task box", a->taskBoxMenu}, {"connection", a->connectionMenu}};
    QMenu* shown = menus.value(menu);
    QVERIFY(shown);
    QStringList actual;
    // The whole action list is compared in order, so an added, missing or reordered entry or
    // separator fails the row.
    for (QAction* action : shown->actions()) {
        if (action->isSeparator())
            actual << "-";
        else
            actual << action->text() + "|" + action->shortcut().toString();
    }
    QCOMPARE(actual, entries);
    // Every menu, context menus included, has mouse tracking on and has the main window as its
    // QObject parent.
    QVERIFY(shown->hasMouseTracking());
    QCOMPARE(shown->parent(), &w.window);
}

void TstMainActions::oneCopyActionServesEveryPlace()
{
    Window w;
    QAction* copy = w.actions->copyAct;
    // The tool bar, the Edit menu and the task box context menu all hold the same QAction object,
    // so one enabled state serves every place.
    QVERIFY(w.actions->mainToolBar->actions().contains(copy));
    QVERIFY(w.actions->editMenu->actions().contains(copy));
    QVERIFY(w.actions->taskBoxMenu->actions().contains(copy));
    // The canvas menu is the Edit menu itself, not a copy.
    QCOMPARE(w.actions->canvasMenu, w.actions->editMenu);
    // The Task menu's trace entry is the tool bar's button.
    QVERIFY(w.actions->taskMenu->actions().contains(w.actions->traceAct));
    QVERIFY(w.actions->monitorToolBar->actions().contains(w.actions->traceAct));

    QStringList titles;
    // The menu bar holds exactly the seven menus in this order; the export and context menus are
    // not on it.
    for (QAction* action : w.window.menuBar()->actions())
        titles << action->text();
    QCOMPARE(titles,
             QStringList({"&File", "&Edit", "&View", "&Project", "&Task", "&Board", "&Help"}));
}

void TstMainActions::toolBarsAndMenuManager()
{
    Window w;
    QStringList titles;
    for (QToolBar* bar : w.window.findChildren<QToolBar*>()) {
        titles << bar->windowTitle();
        // All four tool bars sit in the top tool bar area.
        QCOMPARE(w.window.toolBarArea(bar), Qt::TopToolBarArea);
    }
    QCOMPARE(titles, QStringList({"Toolbar", "Monitor Toolbar", "Code Toolbar", "Debug Toolbar"}));
    QStringList main;
    for (QAction* action : w.actions->mainToolBar->actions())
        main << (action->isSeparator() ? QString("-") : action->text());
    QCOMPARE(main, QStringList({"New Project",
                                "Open Project...",
                                "Save File...",
                                "Print",
                                "-",
                                "Undo",
                                "Copy",
                                "Paste",
                                "-",
                                "Select",
                                "Pan",
                                "Zoom",
                                "Zoom 100%",
                                "Zoom In",
                                "Zoom out",
                                "-",
                                "New task",
                                "New connection",
                                "Strengten connection",
                                "-"}));
    // Only the main tool bar is registered with the manager. Its 16 actions are the non-separator
    // entries listed above: 4 file, 3 edit, 6 view and 3 project. No menus or view actions are
    // registered.
    QCOMPARE(w.manager->toolBars, QList<QToolBar*>({w.actions->mainToolBar}));
    QCOMPARE(w.manager->actions.size(), 16);
    QVERIFY(w.manager->menus.isEmpty());
    QVERIFY(w.manager->viewActions.isEmpty());
    QStringList debug;
    for (QAction* action : w.actions->debugToolBar->actions())
        debug << action->text();
    // The debug tool bar holds ten actions, starting with Start Debug, with the resume command
    // third.
    QCOMPARE(debug.size(), 10);
    QCOMPARE(debug.first(), QString("Start Debug"));
    QCOMPARE(debug.at(2), QString("Start/Contiue"));
}

namespace {

// Filled by catchWarnings while it is installed; each test clears it before installing the
// handler.
QStringList g_warnings;

// Keeps warnings and anything worse; Qt reports an ambiguous shortcut as a warning containing
// "Ambiguous" when two enabled actions share a key.
void catchWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings << message;
}

// Counts every trigger of every action of the window by its text.
struct TriggerLog
{
    // findChildren is recursive, so actions held by menus and tool bars under the window are
    // logged too; each connection uses its action as context and ends with it.
    explicit TriggerLog(Window& w)
    {
        for (QAction* action : w.window.findChildren<QAction*>()) {
            QObject::connect(action, &QAction::triggered, action,
                             [this, action] { fired << action; });
        }
    }
    int count(QAction* action) const { return int(fired.count(action)); }
    QList<QAction*> fired;
};

} // namespace

void TstMainActions::keysReachOneLiveEntry()
{
    // A diagram on the clipboard keeps Paste enabled for the Paste key below.
    putOnClipboard(true);
    Window w;
    TriggerLog log(w);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    MainActions* a = w.actions;
    g_warnings.clear();
    // The previous handler is kept so it can be put back once the keys have been sent.
    QtMessageHandler previous = qInstallMessageHandler(catchWarnings);

    // Connection view with a box selected.
    w.refresh(state(true, 1, 0, false, 1, 0, false));
    // Del reaches the Edit menu's delete entry only, not the context menu delete entries that show
    // the same key.
    QTest::keyClick(&w.window, Qt::Key_Delete);
    QCOMPARE(log.fired, QList<QAction*>({a->deleteEntry}));
    log.fired.clear();
    QTest::keyClick(&w.window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(log.fired, QList<QAction*>({a->callTipAct}));
    log.fired.clear();
    QTest::keyClick(&w.window, Qt::Key_F1);
    QCOMPARE(log.fired, QList<QAction*>({a->manualEntry}));
    log.fired.clear();
    QTest::keySequence(&w.window, QKeySequence::Copy);
    // Copy and Paste each fire once, in the order pressed.
    QTest::keySequence(&w.window, QKeySequence::Paste);
    QCOMPARE(log.fired, QList<QAction*>({a->copyAct, a->pasteAct}));
    log.fired.clear();
    // Undo is off while the log holds no record.
    QTest::keySequence(&w.window, QKeySequence::Undo);
    QVERIFY(log.fired.isEmpty());

    // State view with one state selected and an undo record.
    w.refresh(state(true, 2, 0, false, 1, 0, true));
    QTest::keySequence(&w.window, QKeySequence::Copy);
    QTest::keySequence(&w.window, QKeySequence::Paste);
    QTest::keyClick(&w.window, Qt::Key_F1);
    // In the state view Copy is disabled and Paste and Help are hidden, so none of these keys fire
    // anything.
    QVERIFY(log.fired.isEmpty());
    QTest::keyClick(&w.window, Qt::Key_E, Qt::ControlModifier);
    QCOMPARE(log.fired, QList<QAction*>({a->callTipAct}));
    log.fired.clear();
    QTest::keyClick(&w.window, Qt::Key_Delete);
    // With a state selected and an undo record, Del and Undo each reach one entry, in order.
    QTest::keySequence(&w.window, QKeySequence::Undo);
    QCOMPARE(log.fired, QList<QAction*>({a->deleteEntry, a->undoAct}));

    // No key of any entry is bound twice in either view.
    for (int view : {1, 2}) {
        // Every bound key is pressed in both views with one state, one transition and an undo
        // record. Any key held by two enabled actions would log an "Ambiguous" warning, which is
        // checked after the handler is restored.
        w.refresh(state(true, view, 0, false, 1, 1, true));
        for (QAction* action : w.window.findChildren<QAction*>()) {
            if (!action->shortcut().isEmpty())
                QTest::keySequence(&w.window, action->shortcut());
        }
    }
    qInstallMessageHandler(previous);
    for (const QString& warning : std::as_const(g_warnings))
        QVERIFY2(!warning.contains("Ambiguous"), qPrintable(warning));
}

void TstMainActions::deleteActsThroughAnOpenContextMenu()
{
    Window w;
    TriggerLog log(w);
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.refresh(state(true, 2, 0, false, 1, 0, false));
    g_warnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(catchWarnings);

    bool pressed = false;
    // The zero-delay timer runs inside the menu's exec loop once the menu is up. It sends Del to
    // the menu only if it really is the active popup, and closes it so exec returns either way.
    QTimer::singleShot(0, [&] {
        QMenu* menu = w.actions->stateMenu;
        if (QApplication::activePopupWidget() == menu) {
            QTest::keyClick(menu, Qt::Key_Delete);
            pressed = true;
        }
        if (menu->isVisible())
            menu->close();
    });
    w.actions->stateMenu->exec(w.window.mapToGlobal(QPoint(50, 50)));
    qInstallMessageHandler(previous);
    // pressed proves the key went to the open menu, not to the window.
    QVERIFY(pressed);
    // Del inside the open state menu fires the menu's own delete entry, not the Edit menu's entry
    // bound to the same key, and raises no ambiguity warning.
    QCOMPARE(log.fired, QList<QAction*>({w.actions->stateDeleteEntry}));
    QVERIFY2(g_warnings.filter("Ambiguous").isEmpty(), qPrintable(g_warnings.join('\n')));
}

void TstMainActions::onlyChoicesInMenuBarMenusPassTheMenuBar()
{
    Window w;
    w.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.refresh(state(true, 1, 0, false, 1, 0, false));
    QMenuBar* bar = w.window.menuBar();
    QSignalSpy chosen(bar, &QMenuBar::triggered);
    QSignalSpy editOpened(w.actions->editMenu, &QMenu::aboutToShow);

    // A shortcut reaches its action without the menu bar.
    QTest::keyClick(&w.window, Qt::Key_D, Qt::ControlModifier);
    QCOMPARE(chosen.count(), 0);

    // A choice in a context menu does not pass it either.
    QTimer::singleShot(0, [&w] {
        QMenu* menu = w.actions->connectionMenu;
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(w.actions->connDeleteEntry).center());
    });
    w.actions->connectionMenu->exec(w.window.mapToGlobal(QPoint(60, 60)));
    QCOMPARE(chosen.count(), 0);

    // A choice in the Edit menu opened from the menu bar does.
    QTest::mouseClick(bar, Qt::LeftButton, {},
                      bar->actionGeometry(w.actions->editMenu->menuAction()).center());
    QTRY_VERIFY(w.actions->editMenu->isVisible());
    QCOMPARE(editOpened.count(), 1);
    QTest::mouseClick(w.actions->editMenu, Qt::LeftButton, {},
                      w.actions->editMenu->actionGeometry(w.actions->selectAllEntry).center());
    // Choosing Select All in a menu opened from the bar emits the bar's triggered once, carrying
    // that action.
    QCOMPARE(chosen.count(), 1);
    QCOMPARE(chosen.at(0).at(0).value<QAction*>(), w.actions->selectAllEntry);
}

QTEST_MAIN(TstMainActions)
#include "tst_mainactions.moc"
