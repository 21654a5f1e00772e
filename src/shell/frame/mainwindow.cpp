/*
 * Builds the application's main frame and routes its commands. The constructor fills a stacked
 * central area with the canvas as page 0 and two empty pages kept for the code editor and the
 * source viewer. It takes the debugger, trace display, board commands and editor factories from
 * the ServiceFactory it is given, then creates the actions, menus, docks, status bar and command
 * helpers that most slots hand their work to. The window holds one Project at a time through
 * takeProject and closeProject, and updateAll refreshes the menus, title, status bar, tool state
 * and interface tree together whenever the project signals a change. Option changes are saved once
 * and copied into every other living window, and the options dialog, save question, build
 * progress, editor and viewer are each made on first use.
 */
#include "shell/frame/mainwindow.h"

#include "shell/commands/codeviewcycle.h"
#include "shell/commands/sourcecommands.h"

#include "codegen/generationchecks.h"
#include "diagram/codedialogs.h"
#include "diagram/drawarea.h"
#include "diagram/exportpng.h"
#include "diagram/exportsvg.h"
#include "diagram/interfacetree.h"
#include "diagram/machinemanager.h"
#include "diagram/printmanager.h"
#include "diagram/scrollview.h"
#include "diagram/selecttool.h"
#include "diagram/statemanager.h"
#include "diagram/transitionmanager.h"
#include "dialogs/aboutbox.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/icheckdlgimpl.h"
#include "dialogs/optdisplaydlgimpl.h"
#include "dialogs/optgeneraldlgimpl.h"
#include "dialogs/optiondialogpages.h"
#include "dialogs/optprintingdlgimpl.h"
#include "dialogs/taskinitdlgimpl.h"
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "files/folders.h"
#include "files/optionpages.h"
#include "gdb/servercommandline.h"
#include "model/appinfo.h"
#include "model/gstate.h"
#include "model/icheck.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "services/boardcommands.h"
#include "services/codeeditor.h"
#include "services/debugger.h"
#include "services/servicefactory.h"
#include "services/sourceviewer.h"
#include "services/tracedisplay.h"
#include "shell/commands/edit.h"
#include "shell/commands/editcommands.h"
#include "shell/commands/filecommands.h"
#include "shell/commands/foldertrust.h"
#include "shell/commands/helplauncher.h"
#include "shell/commands/settingcommands.h"
#include "shell/commands/tracecommands.h"
#include "shell/docks/corvanelist.h"
#include "shell/docks/findpane.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/outputview.h"
#include "shell/docks/sourcetrees.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/askingwindow.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/menumanager.h"
#include "shell/frame/statusbar.h"
#include "shell/frame/tracepacer.h"
#include "shell/frame/windowcontrol.h"

#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QKeyEvent>
#include <QLayout>
#include <QList>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Every living window in the order of construction: the newest one is the
// parent of the message boxes, and a destroyed one must never be.
QList<MainWindow*>& livingWindows()
{
    // A function-local static, so the list exists before the first window appends itself and one
    // list is shared by every window in the process; windows are appended in the constructor and
    // removed in the destructor.
    static QList<MainWindow*> windows;
    return windows;
}

} // namespace

// The order of steps matters: createActions must run before createMenus and createDockWindows,
// which adds the dock toggles to m_actions->viewMenu, and connectSignals runs only after FileIO,
// the debugger and the status bar exist because it connects to each of them.
MainWindow::MainWindow(WindowControl* control, const ServiceFactory& services)
    : QMainWindow(nullptr), m_savedCursor(Qt::ArrowCursor)
{
    // Drops belong to the canvas, never to the frame.
    setAcceptDrops(false);
    setWindowIcon(QIcon(QStringLiteral(":/corvane.ico")));
    // Where Calibri is missing the font system falls back to a sans family.
    setFont(QFont(QStringLiteral("Calibri"), 12));

    // m_control may be null; every use of it below is guarded, and without it there are no recent
    // files and no other windows to open.
    m_control = control;
    // From here on, optionsChanged in any other window reaches this one through takeOptions, until
    // the destructor removes it.
    livingWindows().append(this);

    m_centralStack = new QStackedWidget(this);
    // Zero margins and spacing let the central stack, tool bars and docks meet without gaps.
    if (layout()) {
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->setSpacing(0);
    }
    // createCanvasPage parents the scroll view to m_centralStack, so the stack has to exist first.
    m_canvasPage = createCanvasPage();
    m_centralStack->addWidget(m_canvasPage);
    // Pages 1 and 2 keep their places until the editor and the viewer exist.
    m_makeCodeEditor = services.codeEditor;
    m_makeSourceViewer = services.sourceViewer;
    m_centralStack->addWidget(new QWidget(m_centralStack));
    m_centralStack->addWidget(new QWidget(m_centralStack));
    setCentralWidget(m_centralStack);
    // Index 0 is the canvas, so the window opens on the drawing.
    m_centralStack->setCurrentIndex(0);
    m_codeView = new CodeViewCycle(this, this);
    m_sourceCommands = new SourceCommands(this, this);

    m_gdbManager = services.debugger(this, this);
    m_openDesktop = services.openDesktop;
    m_taskConfigurator = services.taskConfigurator;

    // MainActions receives this manager in createActions, so it must exist before that call.
    m_menuManager = new MenuManager(this);
    createActions();
    createMenus();
    createContextMenus();
    createDockWindows();
    MainDocks* docks = m_docks;
    // SourceTrees gets getters rather than trees: the lambdas ask the docks at every call, so a
    // tree the docks make later is still found.
    m_sourceTrees = new SourceTrees(
        this, [docks] { return docks->sourceFilesTree(); },
        [docks] { return docks->viewSourceFilesTree(); }, this);
    // Entering the code view refreshes the tree of files that can be edited.
    connect(m_codeView, &CodeViewCycle::entered, m_sourceTrees,
            &SourceTrees::updateFileEditExplore);
    // The pacer batches canvas repaints and log writes; its log writer is writeTraceLines, which
    // flushes the lines queued by traceLog.
    m_tracePacer = new TracePacer(m_scrollView->drawArea(), this);
    m_tracePacer->setLogWriter([this] { writeTraceLines(); });

    m_statusBarWidget = new StatusBar(this);
    setStatusBar(m_statusBarWidget);
    m_helpLauncher = new HelpLauncher(this);
    // m_machineManager and m_stateManager are used right after this call, so createCompanions has
    // to set them.
    createCompanions();
    // One CodeDialogs object serves both the machine manager and the state manager; the unique_ptr
    // keeps it alive for the whole life of the window.
    m_codeDialogs = std::make_unique<CodeDialogs>(services.codeEditor);
    m_machineManager->setInterfaceDialogs(m_codeDialogs.get());
    m_stateManager->setInterfaceDialogs(m_codeDialogs.get());
    m_settingCommands = std::make_unique<SettingCommands>(this, services.codeEditor);
    // The board settings offer the serial ports present when the dialog opens.
    m_settingCommands->serialPorts = services.serialPorts;

    // The file dialog factory is optional; without it FileIO receives a null pointer.
    m_fileIO = new FileIO(this, services.fileDialogs ? services.fileDialogs(this) : nullptr);
    m_fileCommands = new FileCommands(*this, this);
    m_editCommands = new EditCommands(*this, this);
    m_printManager = new PrintManager(this, this);

    // Stored options and serial settings are read before the trace display and board commands are
    // made and before the first refresh.
    m_fileIO->loadOptions(m_options, m_serial);
    if (m_control) {
        // The recent-file list belongs to the window control and is shared by all its windows; it
        // is filled from storage here.
        m_fileIO->loadMru(m_control->recentFileList());
    }

    m_simulator = services.traceDisplay(this, this, this);
    // The debug session's own display, fed from the probe's trace port.
    m_liveDisplay = services.liveDisplay ? services.liveDisplay(this, this) : nullptr;
    // The trace display's timer is forwarded to TraceCommands through onTimeout.
    connect(m_simulator, &TraceDisplay::timeOut, this, &MainWindow::onTimeout);
    // TraceCommands receives the trace actions and docks, with getters for the trace log and task
    // selector, which the docks may only make later.
    m_traceCommands =
        new TraceCommands(this, m_simulator,
                          {m_actions->traceAct, m_actions->traceProgress, m_docks->xprintfDock,
                           m_docks->disassemblyDock, [docks] { return docks->traceLog(); },
                           [docks] { return docks->traceSelector(); }},
                          this);

    m_boardCommands = services.boardCommands(this, this);
    m_edit = new Edit(this);

    // The first refresh sees Select mode and the connection view; setMode also sets the viewport
    // cursor through m_actions.
    setMode(CanvasMode::Select);
    m_viewKind = ViewKind::Connections;
    updateAll();

    connectSignals();
    // Wired once everything the docks' contents talk to exists; a content a
    // companion already asked for is wired now.
    connect(m_docks, &MainDocks::contentMade, this, &MainWindow::wireDockContent);
    for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
        if (MainDocks::hasContent(dock)) {
            wireDockContent(dock);
        }
    }
}

// Nothing here may rely on the docks' contents being wired again; the children QObject owns are
// deleted only after this body ends.
MainWindow::~MainWindow()
{
    // No options are written here: a window that did not change them would
    // write a stale copy over what another window stored.
    FileCommands::removeWorkFolder(m_project);
    // Runs before QObject deletes the children, so the find pane, code view, trace commands and
    // canvas that closeProject talks to still exist.
    closeProject();
    // The check's dialog goes with the check, before the window's children.
    m_integrityCheck.reset();
    delete m_transitionManager;
    m_transitionManager = nullptr;
    // The save question box is made without a parent, so the window deletes it itself; deleting a
    // null pointer does nothing when no question was ever asked.
    delete m_saveQuestionBox;
    // After this no other window's optionsChanged calls takeOptions on this one, and
    // lastMainWindow no longer returns it.
    livingWindows().removeAll(this);
}

// Returns the newest window still alive, or null when none is left.
MainWindow* MainWindow::lastMainWindow()
{
    const QList<MainWindow*>& windows = livingWindows();
    return windows.isEmpty() ? nullptr : windows.last();
}

void MainWindow::takeProject(Project* newProject)
{
    // Handing over the current project returns early; otherwise closeProject would delete the very
    // object about to be kept. A null project closes the current one and leaves the window without
    // a project.
    if (newProject == m_project) {
        return;
    }
    closeProject();
    m_project = newProject;
    if (m_project) {
        // The window becomes the project's QObject parent and owner; closeProject deletes it when
        // it is replaced or the window goes.
        m_project->setParent(this);
        m_project->setWindow(this);
        // The canvas reports its size changes to the project for as long as the project is held.
        connect(m_scrollView->drawArea(), &DrawArea::updateCanvasSize, m_project,
                &Project::updateCanvasSize);
        // Every change of the model ends in signalChanged (undo included):
        // the window refreshes there, not after each command.
        connect(m_project, &Project::signalChanged, this, &MainWindow::updateAll);
    }
}

void MainWindow::closeProject()
{
    // Without a project there is nothing to stop or clear, and nothing is deleted.
    if (!m_project) {
        return;
    }
    if (m_findPane) {
        m_findPane->stopSearch();
    }
    // The code view, the trace session and the canvas all drop their references before the project
    // object is deleted below.
    m_codeView->forgetProject();
    // A session must not outlive the project it shows.
    if (m_traceCommands) {
        m_traceCommands->endForProject();
    }
    // The canvas selection must not keep naming objects that go with the
    // project.
    m_scrollView->drawArea()->resetState();
    // deselectAll needs the project's current machine, so it must run before the delete.
    canvasSelection()->deselectAll(m_project->currentMachine);
    m_project->setWindow(nullptr);
    // Removes every connection from the project's signals to this window, signalChanged included,
    // so no project signal can reach updateAll while the project is being deleted.
    m_project->disconnect(this);
    delete m_project;
    m_project = nullptr;
}

// Clears the output log and sends the board libraries back to their own folders, leaving the
// project in place.
void MainWindow::clearProjectViews()
{
    // A log never made has nothing to clear.
    if (m_docks && MainDocks::hasContent(m_docks->outputDock)) {
        // The libraries that do not exist yet are skipped, and without docks nothing happens.
        outputView()->clear();
    }
    forgetBoardLibraries();
}

void MainWindow::forgetBoardLibraries()
{
    if (!m_docks) {
        return;
    }
    for (CorvaneList* library : {m_docks->taskLibrary, m_docks->driverLibrary}) {
        if (library) {
            library->returnToOwnFolder();
        }
    }
}

QWidget* MainWindow::canvasViewport() const
{
    return m_scrollView->viewport();
}

// m_actions->applyMode yields the cursor that goes with the mode, and the canvas viewport takes
// it; m_canvasMode is what sessionRunning and windowState read later.
void MainWindow::setMode(CanvasMode mode)
{
    m_canvasMode = mode;
    canvasViewport()->setCursor(m_actions->applyMode(mode));
}

Selection* MainWindow::canvasSelection() const
{
    return m_scrollView->drawArea()->selection();
}

// The same canvas reset as closeProject, but the project stays; the selection is cleared only when
// there is a project whose current machine can be named.
void MainWindow::resetCanvas()
{
    m_scrollView->drawArea()->resetState();
    if (m_project) {
        canvasSelection()->deselectAll(m_project->currentMachine);
    }
}

void MainWindow::resizeCanvasNotSmaller(int width, int height)
{
    m_scrollView->drawArea()->resizeContentsNotSmaller(width, height);
}

void MainWindow::setGroupMove(bool on)
{
    m_scrollView->drawArea()->setGroup(on);
}

Project* MainWindow::canvasProject() const
{
    return m_project;
}

ViewKind MainWindow::canvasViewKind() const
{
    return m_viewKind;
}

CanvasMode MainWindow::canvasInputMode() const
{
    return m_canvasMode;
}

void MainWindow::showCanvasPosition(double x, double y)
{
    // x and y are shown as given; updateStatusBar passes -1 for both when there is no canvas to
    // point at.
    m_statusBarWidget->setPosition(x, y);
    // The position follows the pointer even while the canvas keeps the
    // event loop busy repainting.
    m_statusBarWidget->repaint();
}

// Each context menu pops up at a screen position, as QMenu::popup expects, not at a canvas
// coordinate.
void MainWindow::showContextState(const QPoint& globalPos)
{
    m_actions->stateMenu->popup(globalPos);
}

void MainWindow::showContextTrans(const QPoint& globalPos)
{
    m_actions->transitionMenu->popup(globalPos);
}

void MainWindow::showContextZarn(const QPoint& globalPos)
{
    m_actions->connectionMenu->popup(globalPos);
}

void MainWindow::showContext(const QPoint& globalPos)
{
    m_actions->canvasMenu->popup(globalPos);
}

void MainWindow::editSelect()
{
    setMode(CanvasMode::Select);
}

void MainWindow::viewPan()
{
    m_scrollView->drawArea()->repaint();
    setMode(CanvasMode::Pan);
}

// In the connection view a new object is a task, so this takes the blank-task path and records
// NewTaskKind::Blank; in the state view only the mode changes and m_newTaskKind keeps its last
// value.
void MainWindow::stateNew()
{
    if (m_viewKind == ViewKind::Connections) {
        taskNewBlank();
    } else {
        setMode(CanvasMode::NewNode);
    }
}

// Each task command sets the node mode and records which kind of task the next node becomes.
void MainWindow::taskNewBlank()
{
    setMode(CanvasMode::NewNode);
    m_newTaskKind = NewTaskKind::Blank;
}

void MainWindow::taskNewBoard()
{
    setMode(CanvasMode::NewNode);
    m_newTaskKind = NewTaskKind::Board;
}

void MainWindow::taskNewTemplate()
{
    setMode(CanvasMode::NewNode);
    m_newTaskKind = NewTaskKind::Template;
}

// Transitions and connections share the NewEdge mode; transNew and zarnNew set the same one.
void MainWindow::transNew()
{
    setMode(CanvasMode::NewEdge);
}

void MainWindow::zarnNew()
{
    setMode(CanvasMode::NewEdge);
}

// The zoom tool acts on the canvas, so it is not offered while the code view fills the centre.
void MainWindow::viewZoom()
{
    if (!m_codeViewShown) {
        setMode(CanvasMode::Zoom);
    }
}

Options* MainWindow::canvasOptions()
{
    return &m_options;
}

QSize MainWindow::centralViewSize() const
{
    // An empty QSize before the stack exists.
    return m_centralStack ? m_centralStack->size() : QSize();
}

QWidget* MainWindow::dialogParent()
{
    return this;
}

void MainWindow::canvasLogError(const QString& text)
{
    outputView()->logError(text);
}

void MainWindow::canvasOpenProject(const QString& path)
{
    fileOpenRecent(path);
}

FileIO* MainWindow::canvasFileIO() const
{
    return m_fileIO;
}

// Asked of the docks at every call rather than kept, so the log the docks make is always the
// current one.
OutputView* MainWindow::outputView() const
{
    return m_docks->outputLog();
}

void MainWindow::logLine(const QString& text)
{
    outputView()->log(text);
}

void MainWindow::showOutput()
{
    if (m_docks && m_docks->outputDock) {
        m_docks->outputDock->show();
        m_docks->outputDock->raise();
    }
}

void MainWindow::setInterfaceLanguage(const QString& language)
{
    // optionsLanguage falls back to this value as long as no language has been accepted in the
    // options dialog.
    m_interfaceLanguage = language;
    // A dialog made later starts with this language.
    if (m_generalPage) {
        m_generalPage->setLanguage(language);
    }
}

ScrollView* MainWindow::canvasView() const
{
    return m_scrollView;
}

Project* MainWindow::commandProject() const
{
    return m_project;
}

MachineManager* MainWindow::commandMachineManager() const
{
    return m_machineManager;
}

BoardCommands* MainWindow::commandBoardCommands() const
{
    return m_boardCommands;
}

TraceDisplay* MainWindow::traceDisplay() const
{
    return m_simulator;
}

// Const because callers only read the box; the const_cast allows the one-time creation.
QMessageBox* MainWindow::saveQuestion() const
{
    // Made at the first question: its standard icon loads files the start
    // of the window need not wait for.
    if (!m_saveQuestionBox)
        const_cast<MainWindow*>(this)->createSaveQuestionBox();
    return m_saveQuestionBox;
}

void MainWindow::newProjectElsewhere()
{
    if (m_control) {
        m_control->openNewProjectWindow();
    }
}

void MainWindow::openProjectElsewhere(const QString& name)
{
    if (m_control) {
        m_control->openProjectWindow(name);
    }
}

// The path goes into the shared list first, then the whole list is written out; without a window
// control nothing is recorded.
void MainWindow::addRecentFile(const QString& path)
{
    if (m_control) {
        m_control->addRecentFile(path);
        m_fileIO->saveMru(m_control->recentFileList());
    }
}

void MainWindow::removeRecentFile(const QString& path)
{
    if (m_control) {
        m_control->removeRecentFile(path);
        m_fileIO->saveMru(m_control->recentFileList());
    }
}

bool MainWindow::sessionRunning() const
{
    // Whether a trace or debug session runs is judged from the canvas mode alone, by the free
    // function of the same name.
    return ::sessionRunning(m_canvasMode);
}

void MainWindow::selectMode()
{
    setMode(CanvasMode::Select);
}

void MainWindow::readBackCode()
{
    // Reads the shown task's code back into the model; the success flag of getBlock is dropped.
    m_codeView->getBlock();
}

void MainWindow::clearStatusMessage()
{
    statusBar()->clearMessage();
}

ProjectWindow* MainWindow::projectWindow()
{
    return this;
}

Edit* MainWindow::commandEdit() const
{
    return m_edit;
}

bool MainWindow::askSave()
{
    return m_fileCommands->askSave();
}

void MainWindow::leaveCodeView()
{
    m_codeView->leave();
}

// The project's current machine becomes zarnMachine, which may be null; the canvas is then resized
// and Select mode set.
void MainWindow::showConnectionView()
{
    m_viewKind = ViewKind::Connections;
    if (m_project) {
        m_project->currentMachine = m_project->zarnMachine;
    }
    // Back to the size of the connection view's drawing.
    m_scrollView->resizeCanvas();
    setMode(CanvasMode::Select);
}

void MainWindow::announceAllSelected()
{
    emit allSelected();
}

void MainWindow::announceObjectsPasted()
{
    emit objectsPasted();
}

// The registry's return value is passed through: false tells the caller the action was not added.
bool MainWindow::registerAction(const QString& id, QAction* action, const QString& menuId,
                                const QString& toolBarId)
{
    return m_registry.registerAction(id, action, menuId, toolBarId);
}

QAction* MainWindow::registeredAction(const QString& id) const
{
    return m_registry.action(id);
}

// The filter is installed on the canvas in connectSignals; marking the input does not consume the
// event, which still goes on to the base implementation.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Double clicks, adds and drops on the canvas reach the companions
    // without a command: the boxes they raise still belong over this window.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::KeyPress:
    case QEvent::Drop:
        AskingWindow::markInput(this);
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

// The AskingWindow guard lives exactly as long as the command, so boxes raised during it belong
// over this window; its destructor runs when the command returns or throws.
void MainWindow::runCommand(const std::function<void()>& command)
{
    AskingWindow asking(this);
    command();
}

// A snapshot of everything menus, tool bars and status bar decide on; counts stay at their
// defaults when there is no selection or no project.
WindowState MainWindow::windowState() const
{
    WindowState state;
    state.projectOpen = m_project != nullptr;
    state.viewKind = m_viewKind;
    state.canvasMode = m_canvasMode;
    state.debugRunning = m_debugRunning;
    state.codeViewShown = m_codeViewShown;
    if (const Selection* selection = canvasSelection()) {
        state.selectedStates = int(selection->selectedStates().size());
        state.selectedTransitions = int(selection->selectedTransitions().size());
    }
    if (m_project) {
        // Undo is available only when the project has a log and that log holds at least one
        // record.
        state.undoAvailable = m_project->undoLog && !m_project->undoLog->records.isEmpty();
        state.projectTrace = m_project->debug;
        state.taskDirty = m_project->currentMachine && m_project->currentMachine->dirty;
        // In the connection view each task is a state of zarnMachine, and that state's index there
        // picks the task in the project; with no task at that index boxTaskDirty stays false.
        if (m_viewKind == ViewKind::Connections && m_project->zarnMachine) {
            const Machine* task =
                m_project->machineAt(m_project->zarnMachine->indexOfState(commandNode()));
            state.boxTaskDirty = task && task->dirty;
        }
    }
    // The debugger is asked only while its session runs in the state view.
    if (m_viewKind == ViewKind::States && sessionRunning() && m_debugRunning && m_gdbManager)
        state.gdbState = m_gdbManager->gdbState();
    return state;
}

void MainWindow::updateAll()
{
    // A view switch shows and hides docks and tool bars one by one, and each
    // one shown would lay the whole window out again at once: the window is
    // laid out a single time, when all of them are settled.
    QLayout* frame = layout();
    // Batching happens only when the view kind differs from the one the menus were last built for:
    // switching from Connections to States finds m_menuViewKind still Connections until
    // updateMenuBar below records States. The isEnabled check keeps a nested updateAll from
    // re-enabling the layout early.
    const bool batch = m_viewKind != m_menuViewKind && frame && frame->isEnabled();
    if (batch)
        frame->setEnabled(false);
    updateMenuBar();
    updateTitleBar();
    updateStatusBar();
    updateToolStatus();
    updateInterfaceTree();
    if (batch) {
        frame->setEnabled(true);
        // A hidden window is laid out when it is shown, so settling is done only when the window
        // is visible.
        if (isVisible())
            settleSwitchedWindow(frame);
    }
}

void MainWindow::settleSwitchedWindow(QLayout* frame)
{
    // Lays the window out at once instead of waiting for the layout request the re-enabled layout
    // posted.
    frame->activate();
    // What Qt leaves to the event loop after a switch is done now, so that
    // the switch paints the window once, as it stays: the scroll bars follow
    // the drawing's new size through a queued call, the tool bars lay their
    // buttons out when asked, each asking the window again (hence two
    // rounds), and every widget just shown asks for a paint of its own.
    for (int round = 0; round < 2; ++round) {
        QCoreApplication::sendPostedEvents(m_scrollView, QEvent::MetaCall);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

// Rebuilds the tree from the current project, which may be null.
void MainWindow::updateInterfaceTree()
{
    // A tree not made yet is filled when it is made.
    if (MainDocks::hasContent(m_docks->interfaceDock)) {
        m_docks->interfaceTree()->rebuild(m_project);
    }
}

InterfaceTree* MainWindow::interfaceTree() const
{
    return m_docks->interfaceTree();
}

// The return value of m_docks->findPane() is dropped; the call is made for its effect of making
// the content, whose wiring sets m_findPane.
FindPane* MainWindow::findPane() const
{
    // The pane's companion comes with the dock's content.
    m_docks->findPane();
    return m_findPane;
}

// Called once for each dock whose content has just been made; each branch connects that content to
// the helper that serves it.
void MainWindow::wireDockContent(QDockWidget* dock)
{
    MainDocks* docks = m_docks;
    if (dock == docks->interfaceDock) {
        // The new tree is filled with the current project at once, since updateInterfaceTree
        // skipped it while it did not exist.
        docks->interfaceTree()->rebuild(m_project);
    } else if (dock == docks->findDock) {
        m_findPane = new FindPane(this, docks->findPane(), this);
    } else if (dock == docks->sourceFilesDock) {
        connect(docks->sourceFilesTree(), &QTreeWidget::itemClicked, m_sourceTrees,
                &SourceTrees::fileEditTreeChanged);
    } else if (dock == docks->viewSourceFilesDock) {
        connect(docks->viewSourceFilesTree(), &QTreeWidget::itemClicked, m_sourceTrees,
                &SourceTrees::fileReadTreeChanged);
    } else if (dock == docks->errorDock) {
        connect(docks->errorList(), &QListWidget::itemDoubleClicked, m_codeView,
                &CodeViewCycle::errorItemChanged);
    } else if (dock == docks->varListDock) {
        connect(docks->varList(), &QListWidget::itemDoubleClicked, m_codeView,
                &CodeViewCycle::varItemChanged);
    } else if (dock == docks->xprintfDock) {
        // The refresh shows the task selector in the panel by the view.
        m_actions->setTraceSelector(docks->traceSelector());
        updateMenuBar();
    }
}

// Records the view kind the menus now match; updateAll compares it with m_viewKind to decide
// whether a view switch is in progress.
void MainWindow::updateMenuBar()
{
    m_actions->updateMenuBar(windowState());
    m_menuViewKind = m_actions->menuViewKind();
}

void MainWindow::updateTitleBar()
{
    // For a project saved as d/blink.cvp with unsaved changes the title becomes "blink.cvp
    // (modified)"; with no project it is the program name.
    const QString path = m_project ? m_fileIO->fileName() : QString();
    // A project that was never saved has no name yet, but can hold changes.
    QString title = path.isNull() ? QStringLiteral("Corvane") : QFileInfo(path).fileName();
    if (m_project && m_project->changed)
        title += QLatin1Char(' ') + tr("(modified)");
    setWindowTitle(title);
}

void MainWindow::updateStatusBar()
{
    const WindowState state = windowState();
    // With no project or with the code view shown, -1 and empty strings blank the position, port,
    // board and count fields, and the zoom field is told -1 as well.
    if (!m_project || m_codeViewShown) {
        m_statusBarWidget->setPosition(-1, -1);
        m_statusBarWidget->setMonitorPort(QString());
        m_statusBarWidget->setBoardLabel(QString());
        m_statusBarWidget->setCount(-1);
        emit updateStatusZoom(-1);
        return;
    }
    emit updateStatusZoom(StatusBar::zoomPercent(canvasZoom()));
    // A port named COM3 at 115200 shows as "COM3@115200".
    m_statusBarWidget->setMonitorPort(m_serial.portName + QLatin1Char('@') + m_serial.baudRate);
    m_statusBarWidget->setBoardLabel(m_project->board);
    // One count for states and transitions together: two states and one transition selected show
    // 3.
    m_statusBarWidget->setCount(state.selectedStates + state.selectedTransitions);
}

void MainWindow::updateToolStatus()
{
    m_actions->updateToolStatus(windowState());
}

// Enables paste only when a project is open.
void MainWindow::updatePaste()
{
    m_actions->updatePaste(m_project != nullptr);
}

void MainWindow::editMenuAboutToShow()
{
    // Opening the edit menu forgets the object a right-click marked, so the command chosen there
    // does not act on it.
    forgetContextObject();
}

void MainWindow::menuItemActivated(QAction*)
{
    forgetContextObject();
}

// Clears the context object a context menu set; without a selection there is nothing to clear.
void MainWindow::forgetContextObject()
{
    if (Selection* selection = canvasSelection())
        selection->setContext(nullptr, ObjectKind::None);
}

double MainWindow::canvasZoom() const
{
    return m_scrollView->drawArea()->getZoom();
}

void MainWindow::focusInEvent(QFocusEvent* event)
{
    // Focus returning from a closed menu or popup comes with PopupFocusReason and is ignored; any
    // other focus gain refreshes the paste action.
    if (event->reason() != Qt::PopupFocusReason)
        updatePaste();
}

void MainWindow::sbMessage(const QString& text)
{
    sbMessage(text, 0);
}

// A duration of 0 keeps the message until another one replaces or clears it.
void MainWindow::sbMessage(const QString& text, int milliseconds)
{
    statusBar()->showMessage(text, milliseconds);
}

void MainWindow::setWaitCursor()
{
    // One kept cursor, not a stack: a second call keeps the wait cursor.
    m_savedCursor = canvasViewport()->cursor();
    setCursor(Qt::WaitCursor);
    canvasViewport()->setCursor(Qt::WaitCursor);
}

// The window itself goes back to the arrow, not to whatever cursor it had; filePrint restores both
// cursors exactly instead.
void MainWindow::setPreviousCursor()
{
    setCursor(Qt::ArrowCursor);
    canvasViewport()->setCursor(m_savedCursor);
}

void MainWindow::repaintViewport()
{
    m_scrollView->drawArea()->repaint();
}

void MainWindow::fileQuit()
{
    // close() runs closeEvent, which may ask to save and can refuse.
    close();
}

bool MainWindow::fileSave()
{
    return m_fileCommands->fileSave();
}

bool MainWindow::fileSaveAs()
{
    return m_fileCommands->fileSaveAs();
}

bool MainWindow::fileClose()
{
    return m_fileCommands->fileClose();
}

void MainWindow::fileNew()
{
    m_fileCommands->fileNew();
}

void MainWindow::fileOpen()
{
    m_fileCommands->fileOpen();
}

void MainWindow::fileOpenRecent(const QString& fileName)
{
    m_fileCommands->fileOpenRecent(fileName);
}

void MainWindow::refreshMRU()
{
    m_fileCommands->refreshMRU(m_actions->recentMenu);
}

void MainWindow::taskSave()
{
    m_fileCommands->taskSave();
}

void MainWindow::editUndo()
{
    m_editCommands->editUndo();
}

void MainWindow::editCopy()
{
    m_editCommands->editCopy();
}

void MainWindow::filterSelection()
{
    m_fileCommands->filterSelection();
}

void MainWindow::editPaste()
{
    m_editCommands->editPaste();
}

void MainWindow::editDelete()
{
    m_editCommands->editDelete();
}

void MainWindow::editSelectAll()
{
    m_editCommands->editSelectAll();
}

void MainWindow::editDeselectAll()
{
    m_editCommands->editDeselectAll();
}

void MainWindow::connectionView()
{
    m_editCommands->connectionView();
}

bool MainWindow::dragSelection(bool copy)
{
    return m_editCommands->dragSelection(copy);
}

void MainWindow::machineEdit()
{
    // The task command and the project command open the same machine editor.
    runMachineCommand(&MachineManager::editMachine);
}

void MainWindow::projectEdit()
{
    runMachineCommand(&MachineManager::editMachine);
}

void MainWindow::interfaceUser()
{
    runMachineCommand(&MachineManager::editSignals);
}

void MainWindow::interfaceProvider()
{
    runMachineCommand(&MachineManager::editSlots);
}

void MainWindow::interfaceTimer()
{
    runMachineCommand(&MachineManager::editTimer);
}

void MainWindow::interfaceBlock()
{
    runMachineCommand(&MachineManager::editBlock);
}

void MainWindow::interfaceEvent()
{
    runMachineCommand(&MachineManager::editEvents);
}

// Takes a MachineManager member to run on the current project; without a project nothing runs, and
// the canvas is repainted afterwards because the dialog may have changed what it shows.
void MainWindow::runMachineCommand(void (MachineManager::*command)(Project*))
{
    if (!m_project) {
        return;
    }
    (m_machineManager->*command)(m_project);
    repaintViewport();
}

void MainWindow::globalType()
{
    // Without a project nothing happens; after the setting the canvas is repainted.
    if (!m_project)
        return;
    m_settingCommands->globalType(m_project);
    repaintViewport();
}

void MainWindow::includeSettingAction()
{
    m_settingCommands->includeSettingAction(m_project);
}

void MainWindow::boardSettingAction()
{
    m_settingCommands->boardSettingAction(m_project, m_boardCommands);
}

void MainWindow::initOderProc()
{
    if (!m_project) {
        return;
    }
    // The dialog puts the tasks in order and marks the project changed
    // itself; the refresh follows that.
    TaskInitDlgImpl dialog(m_project, this, nullptr, true);
    // The dialog lives on the stack and runs modally through DialogRunner.
    DialogRunner::exec(&dialog);
}

void MainWindow::editorTextChanged(bool modified)
{
    m_codeView->editorTextChanged(modified);
}

void MainWindow::cppAction()
{
    m_codeView->cppAction();
}

bool MainWindow::getBlock()
{
    // getBlock and readBackShownTask both read the shown task back; the result tells whether that
    // succeeded.
    return m_codeView->getBlock();
}

bool MainWindow::readBackShownTask()
{
    return m_codeView->getBlock();
}

void MainWindow::showShownTask()
{
    m_codeView->setBlock();
}

bool MainWindow::codeViewEnterable() const
{
    // During a trace or debug session the central stack belongs to the session.
    return m_project && m_viewKind == ViewKind::States && !sessionRunning() && !m_debugRunning;
}

void MainWindow::entryAction()
{
    // The code view is where a task's code is edited; the dialog is for where it cannot be
    // entered.
    if (m_codeViewShown || codeViewEnterable()) {
        m_codeView->entryAction();
    } else if (m_project && m_viewKind == ViewKind::States) {
        m_stateManager->editEntryAction(commandNode());
    }
}

void MainWindow::exitAction()
{
    if (m_codeViewShown || codeViewEnterable()) {
        m_codeView->exitAction();
    } else if (m_project && m_viewKind == ViewKind::States) {
        m_stateManager->editExitAction(commandNode());
    }
}

void MainWindow::transitionCodeAction()
{
    m_codeView->transitionCodeAction();
}

void MainWindow::genSourceFilesOnly()
{
    m_sourceCommands->genSourceFilesOnly();
}

bool MainWindow::fileExportCode()
{
    return m_sourceCommands->fileExportCode();
}

void MainWindow::generateCpp()
{
    m_sourceCommands->generateCpp();
}

void MainWindow::projectCorrectId()
{
    m_sourceCommands->projectCorrectId();
}

void MainWindow::projectDestory()
{
    m_sourceCommands->projectDestory();
}

void MainWindow::generateC99()
{
    m_sourceCommands->generateC99();
}

void MainWindow::machineCorrectCodes()
{
    m_sourceCommands->machineCorrectCodes();
}

// Made on first use and kept until the destructor resets it; the ICheck takes the dialog made for
// it.
ICheck* MainWindow::integrityCheck()
{
    if (!m_integrityCheck)
        m_integrityCheck = std::make_unique<ICheck>(new ICheckDlgImpl(this, this));
    return m_integrityCheck.get();
}

void MainWindow::machineICheck()
{
    m_sourceCommands->machineICheck();
}

bool MainWindow::openFolder(const QString& folder)
{
    // The folder is turned into a local file URL for the desktop opener.
    return openDesktop(QUrl::fromLocalFile(folder));
}

QString MainWindow::codeProjectFile() const
{
    return m_fileIO ? m_fileIO->fileName() : QString();
}

void MainWindow::showCentralPage(int page)
{
    // Pages 1 and 2 are made before switching, so the stack never shows the empty widget kept in
    // their place; any other index is set as given.
    if (page == 1) {
        codeEditor();
    } else if (page == 2) {
        sourceViewer();
    }
    m_centralStack->setCurrentIndex(page);
}

CodeEditor* MainWindow::codeEditor() const
{
    // Const because callers only use the editor; the first call makes it through the stored
    // factory.
    return m_codeEditor ? m_codeEditor : const_cast<MainWindow*>(this)->makeCodeEditor();
}

SourceViewer* MainWindow::sourceViewer() const
{
    return m_codeReader ? m_codeReader : const_cast<MainWindow*>(this)->makeSourceViewer();
}

void MainWindow::placeCentralPage(int page, QWidget* widget)
{
    // Inserting at the page's index moves the empty widget up by one, so removing and deleting it
    // leaves the new widget at that index: for page 1 the order becomes canvas, editor, empty,
    // empty and then canvas, editor, empty.
    QWidget* placeholder = m_centralStack->widget(page);
    m_centralStack->insertWidget(page, widget);
    m_centralStack->removeWidget(placeholder);
    delete placeholder;
}

// Runs only once, since codeEditor calls it only while m_codeEditor is null, so each signal is
// connected once.
CodeEditor* MainWindow::makeCodeEditor()
{
    m_codeEditor = m_makeCodeEditor(this);
    placeCentralPage(1, m_codeEditor->editorWidget());
    connect(m_codeEditor, &CodeEditor::modificationChanged, this, &MainWindow::editorTextChanged);
    CodeViewCycle* code = m_codeView;
    // The lambdas forward errors and variables to the code view; using code as context ends these
    // connections if the code view goes first.
    connect(m_codeEditor, &CodeEditor::showError, code,
            [code](int line, int column, const QString& text, bool clear) {
                code->showError(line, column, text, clear);
            });
    connect(m_codeEditor, &CodeEditor::showVar, code,
            [code](int line, int column, const QString& name, bool clear) {
                code->showVar(line, column, name, clear);
            });
    connect(m_codeEditor, &CodeEditor::showMessage, this,
            [this](const QString& text, int ms) { sbMessage(text, ms); });
    return m_codeEditor;
}

SourceViewer* MainWindow::makeSourceViewer()
{
    m_codeReader = m_makeSourceViewer(this);
    placeCentralPage(2, m_codeReader->viewerWidget());
    return m_codeReader;
}

QAction* MainWindow::codeViewAction() const
{
    return m_actions ? m_actions->codeViewAct : nullptr;
}

void MainWindow::logError(const QString& text)
{
    outputView()->logError(text);
}

bool MainWindow::checkMachineFramework()
{
    // Without a project there is nothing to check, and the check counts as passed.
    if (!m_project) {
        return true;
    }
    // The checks live on the stack, so their connections end when the method returns; its errors
    // go to the output log and its refresh requests to the canvas and updateAll.
    GenerationChecks checks(m_project);
    checks.setSelection(canvasSelection());
    connect(&checks, &GenerationChecks::logError, this, &MainWindow::logLine);
    connect(&checks, &GenerationChecks::repaintCanvas, this, &MainWindow::repaintViewport);
    connect(&checks, &GenerationChecks::updateAll, this, &MainWindow::updateAll);
    return checks.checkMachineFramework();
}

void MainWindow::machineSimulate()
{
    m_traceCommands->machineSimulate();
}

void MainWindow::enableDebug()
{
    m_traceCommands->enableDebug();
}

void MainWindow::machineDebug()
{
    // The debugger sets the mode itself; every end of its session comes back through
    // sessionEnded. Start Debug is checked exactly while a session runs, also after a
    // refused start.
    if (m_debugRunning) {
        m_gdbManager->stopSession();
        m_debugRunning = false;
    } else if (m_project) {
        m_debugRunning = m_gdbManager->startSession();
        // The source tree of a session is shown even when the code view,
        // which fills it, was never entered.
        if (m_debugRunning && m_viewKind == ViewKind::States) {
            m_sourceTrees->updateFileEditExplore();
        }
    }
    m_actions->debugAct->setChecked(m_debugRunning);
    updateAll();
}

void MainWindow::comportMenu()
{
    // The settings are compared before and after the dialog, so they are saved and sent to other
    // windows only when the port or baud rate really changed.
    const SerialSettings before = m_serial;
    m_traceCommands->comportMenu();
    if (m_serial.portName != before.portName || m_serial.baudRate != before.baudRate)
        optionsChanged();
}

void MainWindow::jlinkDialogShow()
{
    // The four J-Link values are read before and after configuration; only a real change is saved
    // and sent to other windows.
    const auto values = [this] {
        return QStringList{m_options.jlinkUrl, m_options.jlinkSpeed, m_options.jlinkPort,
                           m_options.jlinkFrequency};
    };
    const QStringList before = values();
    m_gdbManager->configure();
    if (values() != before)
        optionsChanged();
}

QStringList MainWindow::jlinkUrlSearch(const QString& folder)
{
    return ServerCommandLine::search(folder);
}

void MainWindow::onTimeout()
{
    m_traceCommands->onTimeout();
}

void MainWindow::updateFileRead(const QString& file, const QString&, const QString&)
{
    // Only existing files are selected, and the tree is searched by file name alone, so the folder
    // does not take part.
    if (QFileInfo::exists(file) && m_docks)
        m_docks->viewSourceFilesTree()->selectItems(QFileInfo(file).fileName());
}

void MainWindow::stm32Cube()
{
    m_boardCommands->stm32Cube(m_project);
}

void MainWindow::stm32Load()
{
    // Without a project the flag is false and makeAllowedByUser is not called, since && stops at
    // the first false.
    m_boardCommands->stm32Load(m_project, m_project && makeAllowedByUser());
}

void MainWindow::stm32Build()
{
    m_boardCommands->stm32Build(m_project);
}

bool MainWindow::makeAllowedByUser()
{
    // An unsaved project has an empty file name and is never allowed; the trust question is not
    // asked then, because && stops before FolderTrust::allowForCommand.
    const QString folder = QFileInfo(m_fileIO->fileName()).absolutePath();
    const bool allowed =
        !m_fileIO->fileName().isEmpty() && FolderTrust::allowForCommand(folder, this);
    // The refusal is shown on the status bar only when the folder holds a make file.
    if (!allowed && FolderTrust::holdsMakeFile(folder)) {
        sbMessage(FolderTrust::notTrustedText(), 0);
    }
    return allowed;
}

void MainWindow::stm32Explore()
{
    m_boardCommands->stm32Explore(m_project);
}

void MainWindow::build()
{
    // build and download share one call; true also downloads after building.
    m_boardCommands->platformBuild(m_project, false);
}

void MainWindow::download()
{
    m_boardCommands->platformBuild(m_project, true);
}

void MainWindow::genProjectIni()
{
    m_boardCommands->genProjectIni(m_project);
}

void MainWindow::explorehex()
{
    m_boardCommands->explorehex(m_project);
}

void MainWindow::arduinoUrl()
{
    m_boardCommands->arduinoUrl();
}

void MainWindow::viewZoomIn()
{
    // In the code view zoom acts on the editor text; otherwise the canvas zooms about the centre
    // of the visible area.
    if (m_codeViewShown) {
        codeEditor()->zoomIn();
    } else {
        m_scrollView->drawArea()->zoomIn(m_scrollView->viewCentre());
    }
}

void MainWindow::viewZoomOut()
{
    if (m_codeViewShown) {
        codeEditor()->zoomOut();
    } else {
        m_scrollView->drawArea()->zoomOut(m_scrollView->viewCentre());
    }
}

void MainWindow::viewZoom100()
{
    if (m_codeViewShown) {
        codeEditor()->zoomTo(1);
    } else {
        m_scrollView->drawArea()->zoomReset();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape goes to the canvas through escapePressed; Shift and Control only set flags, which the
    // release event and deactivation clear.
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        break;
    case Qt::Key_Shift:
        m_shiftDown = true;
        break;
    case Qt::Key_Control:
        m_controlDown = true;
        break;
    default:
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
        m_shiftDown = false;
        break;
    case Qt::Key_Control:
        m_controlDown = false;
        break;
    default:
        break;
    }
}

void MainWindow::changeEvent(QEvent* event)
{
    // A key released while another window is active never reaches this
    // one; the flags must not stick.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        m_shiftDown = false;
        m_controlDown = false;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // m_closing stays set only when the close goes ahead; a cancelled save question turns it back
    // off and ignores the event, so the window stays open.
    m_closing = true;
    // The typed text must be in the task before the save question covers it.
    leaveCodeView();
    if (!askSave()) {
        m_closing = false;
        event->ignore();
        return;
    }
    // A running debug session is stopped through machineDebug, which stops it while m_debugRunning
    // is set; otherwise the session goes through machineSimulate.
    if (m_viewKind == ViewKind::States && sessionRunning()) {
        if (m_debugRunning) {
            machineDebug();
        } else {
            machineSimulate();
        }
    }
    // Drops every connection from this window's signals to its own slots before the window
    // announces that it quits.
    disconnect(this, nullptr, this, nullptr);
    emit quitWindow(this);
    event->accept();
}

QWidget* MainWindow::createCanvasPage()
{
    m_scrollView = new ScrollView(m_centralStack, this);
    return m_scrollView;
}

void MainWindow::createActions()
{
    m_actions = new MainActions(this, m_menuManager);
    m_actions->createActions();
}

void MainWindow::createMenus()
{
    m_actions->createMenus();
    MainActions* a = m_actions;
    // Each menu and tool bar is registered under a short id; registerAction names its menu and
    // tool bar by these ids.
    const std::pair<const char*, QMenu*> menus[] = {
        {"file", a->fileMenu},       {"edit", a->editMenu}, {"view", a->viewMenu},
        {"project", a->projectMenu}, {"task", a->taskMenu}, {"board", a->boardMenu},
        {"help", a->helpMenu}};
    for (const auto& [id, menu] : menus) {
        m_registry.addMenu(QLatin1String(id), menu);
    }
    const std::pair<const char*, QToolBar*> bars[] = {{"main", a->mainToolBar},
                                                      {"monitor", a->monitorToolBar},
                                                      {"code", a->codeToolBar},
                                                      {"debug", a->debugToolBar}};
    for (const auto& [id, bar] : bars) {
        m_registry.addToolBar(QLatin1String(id), bar);
    }
}

void MainWindow::createContextMenus()
{
    m_actions->createContextMenus();
}

void MainWindow::connectCommand(QAction* action, const std::function<void()>& command)
{
    // The command is copied into the lambda, so it outlives the caller; with this as context the
    // connection ends with the window.
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
}

// Commands whose work is not built yet stay unconnected; their parts
// connect them when they land.
void MainWindow::connectActions()
{
    MainActions* a = m_actions;
    connectCommand(a->newAct, [this] { fileNew(); });
    connectCommand(a->openAct, [this] { fileOpen(); });
    connectCommand(a->saveAct, [this] { fileSave(); });
    connectCommand(a->saveAsAct, [this] { fileSaveAs(); });
    connectCommand(a->closeAct, [this] { fileClose(); });
    connectCommand(a->boxSaveEntry, [this] { taskSave(); });
    connectCommand(a->taskPropertyEntry, [this] { machineEdit(); });
    connectCommand(a->projectPropertiesAct, [this] { projectEdit(); });
    connectCommand(a->initOrderAct, [this] { initOderProc(); });
    connectCommand(a->eventsEntry, [this] { interfaceEvent(); });
    connectCommand(a->signalsEntry, [this] { interfaceUser(); });
    connectCommand(a->slotsEntry, [this] { interfaceProvider(); });
    connectCommand(a->timerEntry, [this] { interfaceTimer(); });
    connectCommand(a->blockEntry, [this] { interfaceBlock(); });
    // Two actions, one for each menu that offers the entry, run the same command; the exit entries
    // below do the same.
    for (QAction* entry : {a->entryActionEntry, a->stateEntryActionEntry})
        connectCommand(entry, [this] { entryAction(); });
    for (QAction* entry : {a->exitActionEntry, a->stateExitActionEntry})
        connectCommand(entry, [this] { exitAction(); });
    // The recent-files menu is rebuilt each time it opens, not when the list changes.
    connect(a->recentMenu, &QMenu::aboutToShow, this, &MainWindow::refreshMRU);
    connectCommand(a->undoAct, [this] { editUndo(); });
    connectCommand(a->copyAct, [this] { editCopy(); });
    connectCommand(a->pasteAct, [this] { editPaste(); });
    for (QAction* entry : {a->deleteEntry, a->stateDeleteEntry, a->transDeleteEntry,
                           a->boxDeleteEntry, a->connDeleteEntry}) {
        connectCommand(entry, [this] { editDelete(); });
    }
    connectCommand(a->selectAllEntry, [this] { editSelectAll(); });
    connectCommand(a->deselectAllEntry, [this] { editDeselectAll(); });
    connectCommand(a->connectionViewAct, [this] { connectionView(); });
    CodeViewCycle* code = m_codeView;
    // The code view commands capture the CodeViewCycle pointer, which lives as long as the window.
    connectCommand(a->codeViewAct, [code] { code->cppAction(); });
    connectCommand(a->formatCodeAct, [code] { code->formatCodeAction(); });
    connectCommand(a->checkCodeAct, [code] { code->cppCheckAction(); });
    connectCommand(a->timerAct, [code] { code->timerAction(); });
    connectCommand(a->callTipAct, [code] { code->showCallTips(); });
    connectCommand(a->viewDefineAct, [code] { code->showDeclare(); });
    connectCommand(a->transActionEntry, [code] { code->transitionCodeAction(); });
    connectCommand(a->quitAct, [this] { fileQuit(); });
    connectCommand(a->selectAct, [this] { editSelect(); });
    connectCommand(a->panAct, [this] { viewPan(); });
    connectCommand(a->zoomAct, [this] { viewZoom(); });
    connectCommand(a->newObjectAct, [this] { stateNew(); });
    connectCommand(a->newLinkAct, [this] { transNew(); });
    connectCommand(a->traceAct, [this] { machineSimulate(); });
    connectCommand(a->debugAct, [this] { machineDebug(); });
    connectCommand(a->traceConfigureAct, [this] { comportMenu(); });
    connectCommand(a->projectTraceAct, [this] { enableDebug(); });
    connectCommand(a->jlinkConfigureAct, [this] { jlinkDialogShow(); });
    connectCommand(a->openCubeAct, [this] { stm32Cube(); });
    connectCommand(a->loadCubeAct, [this] { stm32Load(); });
    connectCommand(a->buildAct, [this] { stm32Build(); });
    connectCommand(a->exploreAct, [this] { stm32Explore(); });
    connectCommand(a->zoomInAct, [this] { viewZoomIn(); });
    connectCommand(a->zoomOutAct, [this] { viewZoomOut(); });
    connectCommand(a->zoom100Act, [this] { viewZoom100(); });
    connectCommand(a->exportSvgEntry, [this] { fileExportSVG(); });
    connectCommand(a->exportPngEntry, [this] { fileExportPNG(); });
    connectCommand(a->printAct, [this] { filePrint(); });
    connectCommand(a->optionsEntry, [this] { editOptions(); });
    connectCommand(a->manualEntry, [this] { helpManual(); });
    connectCommand(a->aboutEntry, [this] { helpAbout(); });
    connectCommand(a->aboutQtEntry, [this] { helpAboutQt(); });

    Debugger* gdb = m_gdbManager;
    // The debugger commands go straight to the debugger; each still runs inside runCommand.
    connectCommand(a->gdbLoadAct, [gdb] { gdb->gdbLoad(); });
    connectCommand(a->gdbResumeAct, [gdb] { gdb->gdbResume(); });
    connectCommand(a->gdbPauseAct, [gdb] { gdb->gdbPause(); });
    connectCommand(a->gdbNextAct, [gdb] { gdb->gdbStepNext(); });
    connectCommand(a->gdbNextInstructionAct, [gdb] { gdb->gdbNextStruction(); });
    connectCommand(a->gdbStepIntoAct, [gdb] { gdb->gdbStepInto(); });
    connectCommand(a->gdbStepOutAct, [gdb] { gdb->gdbStepOut(); });
    connectCommand(a->gdbResetAct, [gdb] { gdb->gdbReset(); });

    connectObjectCommands();

    connect(a->editMenu, &QMenu::aboutToShow, this, &MainWindow::editMenuAboutToShow);
    // Any menu bar choice also forgets the right-clicked object.
    connect(menuBar(), &QMenuBar::triggered, this, &MainWindow::menuItemActivated);
    connect(this, &MainWindow::updateStatusZoom, m_statusBarWidget, &StatusBar::setZoom);
}

void MainWindow::createDockWindows()
{
    // The docks are given the current working directory.
    m_docks = new MainDocks(this, QDir::currentPath());
    // Each search step schedules the next one itself.
    m_findTimer.setSingleShot(true);
    // Each dock's toggle action is added to the View menu after a separator, so each dock can be
    // shown again after it was closed.
    m_actions->viewMenu->addSeparator();
    for (QDockWidget* dock : m_docks->viewMenuDocks()) {
        m_actions->viewMenu->addAction(dock->toggleViewAction());
    }
}

void MainWindow::createSaveQuestionBox()
{
    // The box has no parent, so it is not deleted with the window's children; the destructor
    // deletes it.
    m_saveQuestionBox = new QMessageBox();
    m_saveQuestionBox->setWindowTitle(QStringLiteral("Corvane"));
    m_saveQuestionBox->setText(tr("The file has been changed. Do you want to save it?"));
    m_saveQuestionBox->setIcon(QMessageBox::Information);
    m_saveQuestionBox->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    m_saveQuestionBox->setDefaultButton(QMessageBox::Yes);
    m_saveQuestionBox->setEscapeButton(QMessageBox::Cancel);
    m_saveQuestionBox->button(QMessageBox::Yes)->setText(tr("Yes"));
    m_saveQuestionBox->button(QMessageBox::No)->setText(tr("No"));
    m_saveQuestionBox->button(QMessageBox::Cancel)->setText(tr("Cancel"));
    m_saveQuestionBox->setWindowIcon(windowIcon());
}

void MainWindow::createOptionsDialog()
{
    // The dialog keeps the window's flags without the minimize, maximize and context help buttons.
    m_optionsDialog = new QDialog(this, windowFlags() & ~(Qt::WindowMinimizeButtonHint |
                                                          Qt::WindowMaximizeButtonHint |
                                                          Qt::WindowContextHelpButtonHint));
    m_optionsDialog->setModal(true);
    m_optionsDialog->resize(400, 300);
    m_optionsDialog->setWindowTitle(tr("Corvane Options"));
    m_optionsTabs = new QTabWidget(m_optionsDialog);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, m_optionsDialog);
    connect(buttons, &QDialogButtonBox::accepted, m_optionsDialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, m_optionsDialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(m_optionsDialog);
    layout->addWidget(m_optionsTabs);
    layout->addWidget(buttons);

    m_generalPage = new OptGeneralDlgImpl(m_optionsDialog);
    m_displayPage = new OptDisplayDlgImpl(m_optionsDialog);
    m_printingPage = new OptPrintingDlgImpl(m_optionsDialog);
    m_optionsTabs->addTab(m_generalPage, tr("&General"));
    m_optionsTabs->addTab(m_displayPage, tr("&Display"));
    m_optionsTabs->addTab(m_printingPage, tr("&Printing"));
    m_optionDialogPages =
        std::make_unique<OptionDialogPages>(m_generalPage, m_displayPage, m_printingPage);
    // A pages object set already is kept; otherwise the dialog's own pages serve optionPages.
    if (!m_optionPages) {
        m_optionPages = m_optionDialogPages.get();
    }
    // The new pages show the current options and language from the start.
    m_optionDialogPages->fill(&m_options, optionsLanguage());
}

void MainWindow::ensureOptionsDialog() const
{
    // Const so the const getters can create the dialog on demand.
    if (!m_optionsDialog) {
        const_cast<MainWindow*>(this)->createOptionsDialog();
    }
}

QDialog* MainWindow::optionsDialog() const
{
    ensureOptionsDialog();
    return m_optionsDialog;
}

QTabWidget* MainWindow::optionsTabs() const
{
    ensureOptionsDialog();
    return m_optionsTabs;
}

OptionPages* MainWindow::optionPages() const
{
    ensureOptionsDialog();
    return m_optionPages;
}

OptGeneralDlgImpl* MainWindow::generalPage() const
{
    ensureOptionsDialog();
    return m_generalPage;
}

OptDisplayDlgImpl* MainWindow::displayPage() const
{
    ensureOptionsDialog();
    return m_displayPage;
}

OptPrintingDlgImpl* MainWindow::printingPage() const
{
    ensureOptionsDialog();
    return m_printingPage;
}

// Made at the first build: a start never shows it.
QProgressDialog* MainWindow::buildProgress()
{
    if (m_buildProgress) {
        return m_buildProgress;
    }
    // A range of 0 to 10 and no cancel button: the build can only be watched, not stopped from
    // here.
    m_buildProgress =
        new QProgressDialog(QStringLiteral("Build..."), QStringLiteral("Cancel"), 0, 10, this,
                            Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    m_buildProgress->setWindowModality(Qt::WindowModal);
    m_buildProgress->setCancelButton(nullptr);
    auto* bar = new QProgressBar(m_buildProgress);
    bar->setTextVisible(false);
    bar->setRange(0, 10);
    m_buildProgress->setBar(bar);
    // A progress dialog shows itself after a delay unless told otherwise.
    m_buildProgress->reset();
    m_buildProgress->hide();
    return m_buildProgress;
}

void MainWindow::connectSignals()
{
    // FileIO's messages and cursor requests go to the status bar and the cursors of this window.
    connect(m_fileIO, &FileIO::sbMessage, this,
            qOverload<const QString&, int>(&MainWindow::sbMessage));
    connect(m_fileIO, &FileIO::setWaitCursor, this, &MainWindow::setWaitCursor);
    connect(m_fileIO, &FileIO::setPreviousCursor, this, &MainWindow::setPreviousCursor);
    connectActions();
    DrawArea* canvas = m_scrollView->drawArea();
    // Lets eventFilter see the canvas's mouse, key and drop events.
    canvas->installEventFilter(this);
    connect(canvas, &DrawArea::zoomedToPercentage, this, &MainWindow::updateStatusZoom);
    connect(canvas, &DrawArea::setMode, this, &MainWindow::setMode);
    connect(this, &MainWindow::escapePressed, canvas, &DrawArea::escapePressed);
    connect(this, &MainWindow::allSelected, canvas, &DrawArea::allSelected);
    connect(this, &MainWindow::objectsPasted, canvas, &DrawArea::objectsPasted);
    // Both slots run for each marked line, in connection order: the viewer shows the line and
    // address, then the source tree selects the file.
    connect(m_gdbManager, &Debugger::gdbMarkLine, this,
            [this](const QString& file, const QString& line, const QString& address) {
                sourceViewer()->showFileNunmber(file, line, address);
            });
    connect(m_gdbManager, &Debugger::gdbMarkLine, this, &MainWindow::updateFileRead);
    // Every end of a debug session clears the running flag and the check on Start Debug, then
    // refreshes the window.
    connect(m_gdbManager, &Debugger::sessionEnded, this, [this] {
        m_debugRunning = false;
        m_actions->debugAct->setChecked(false);
        updateAll();
    });
}

void MainWindow::applyOptionPages()
{
    ensureOptionsDialog();
    if (!m_optionPages) {
        return;
    }
    // The dialog values are copied into m_options, and the language the pages hold becomes the
    // accepted one.
    m_options.applyDialog(*m_optionPages, [this] { updateMenuBar(); });
    m_acceptedLanguage = m_optionPages->getLanguage();
}

QString MainWindow::optionsLanguage() const
{
    // A null accepted language means none was accepted yet: with interface language de and nothing
    // accepted the result is de, and after accepting en it is en.
    return m_acceptedLanguage.isNull() ? m_interfaceLanguage : m_acceptedLanguage;
}

void MainWindow::editOptions()
{
    ensureOptionsDialog();
    // Edits left from a cancelled opening are gone: the pages show the
    // options as they are.
    m_optionDialogPages->fill(&m_options, optionsLanguage());
    // On cancel the pages are filled again from the unchanged options and nothing is saved.
    if (DialogRunner::exec(m_optionsDialog) != QDialog::Accepted) {
        // The pages must show the options as they are, not as the
        // cancelled dialog left them.
        m_optionDialogPages->fill(&m_options, optionsLanguage());
        return;
    }
    // The pages are applied, saved and shared, then the canvas is repainted with the new display
    // options.
    applyOptionPages();
    optionsChanged();
    repaintViewport();
}

void MainWindow::optionsChanged()
{
    // Only the window where the change was made writes the options; the others receive them
    // through takeOptions and save nothing.
    m_fileIO->saveOptions(m_options, m_serial);
    for (MainWindow* window : livingWindows()) {
        if (window != this)
            window->takeOptions(*this);
    }
}

void MainWindow::takeOptions(const MainWindow& from)
{
    // Copies the values, serial settings and language of the sending window, then refreshes menus,
    // status bar and canvas.
    m_options.takeValues(from.m_options);
    m_serial = from.m_serial;
    m_acceptedLanguage = from.optionsLanguage();
    // A dialog not made yet is filled when it is made.
    if (m_optionDialogPages) {
        m_optionDialogPages->fill(&m_options, optionsLanguage());
    }
    updateMenuBar();
    updateStatusBar();
    repaintViewport();
}

void MainWindow::helpManual()
{
    m_helpLauncher->showPage(QStringLiteral("manual.html"));
}

void MainWindow::helpAbout()
{
    const AppInfo info(this);
    AboutBox::exec(info);
}

void MainWindow::helpAboutQt()
{
    // The standard Qt about box, parented to this window.
    QMessageBox::aboutQt(this, QStringLiteral("corvane"));
}

bool MainWindow::fileExportSVG()
{
    // Both exporters go through exportPicture and differ only in the exporter object.
    ExportSVG exporter(&m_options, this);
    return exportPicture(exporter);
}

bool MainWindow::fileExportPNG()
{
    ExportPNG exporter(&m_options, this);
    return exportPicture(exporter);
}

bool MainWindow::exportPicture(Export& exporter)
{
    // Without a project nothing is exported and false is returned.
    if (!m_project) {
        return false;
    }
    const bool written = m_fileIO->exportMachine(m_project, &exporter, m_scrollView);
    if (written) {
        // The status message lasts two seconds; updateAll runs whether or not the file was
        // written.
        sbMessage(FileIO::statusText(FileIO::StatusWord::Exported, m_fileIO->exportFileName()),
                  2000);
    }
    updateAll();
    return written;
}

void MainWindow::filePrint()
{
    // The wait cursor stays up while the print dialog is open.
    const QCursor windowCursor = cursor();
    const QCursor viewportCursor = canvasViewport()->cursor();
    setCursor(Qt::WaitCursor);
    canvasViewport()->setCursor(Qt::WaitCursor);
    m_printManager->print();
    setCursor(windowCursor);
    canvasViewport()->setCursor(viewportCursor);
}

void MainWindow::traceSessionRestarted()
{
    m_traceCommands->showSwitch();
}

bool MainWindow::traceStateViewShown() const
{
    return m_viewKind == ViewKind::States;
}

Project* MainWindow::traceProject() const
{
    return m_project;
}

Selection* MainWindow::traceSelection() const
{
    return canvasSelection();
}

// Frames arrive a thousand a second: the canvas paints with the next frame,
// never on the spot.
void MainWindow::traceRepaint()
{
    // Marks the canvas as changed; the pacer repaints it with the next frame.
    m_tracePacer->canvasChanged();
}

// A board tracing at full rate writes millions of lines an hour: the lines
// reach the log with the next frame, all of them in one write.
void MainWindow::traceLog(const QString& text)
{
    // Lines wait in m_pendingTraceLines until the pacer calls writeTraceLines.
    m_pendingTraceLines.append(text);
    m_tracePacer->logChanged();
}

// The log keeps its newest lines itself.
void MainWindow::writeTraceLines()
{
    // Nothing waiting means no write; otherwise every waiting line goes into the log as one
    // newline-joined text and the queue is emptied.
    if (m_pendingTraceLines.isEmpty()) {
        return;
    }
    m_docks->traceLog()->log(m_pendingTraceLines.join(QLatin1Char('\n')));
    m_pendingTraceLines.clear();
}

// The coloured lines and the clearing keep their place after the lines
// that wait.
void MainWindow::traceLogError(const QString& text)
{
    // The pacer is told first, then the waiting lines are written before the coloured line.
    m_tracePacer->logChanged();
    writeTraceLines();
    m_docks->traceLog()->logError(text);
}

void MainWindow::traceLogImportant(const QString& text)
{
    m_tracePacer->logChanged();
    writeTraceLines();
    m_docks->traceLog()->logImportant(text);
}

void MainWindow::traceLogClear()
{
    m_tracePacer->logChanged();
    // Waiting lines are thrown away rather than written; the log is cleared only if it has been
    // made.
    m_pendingTraceLines.clear();
    if (m_docks->hasTraceLog()) {
        m_docks->traceLog()->clear();
    }
}

QTreeWidget* MainWindow::traceWatchTree()
{
    return m_docks->traceValueTree();
}

void MainWindow::traceAtFrame(std::function<void()> work)
{
    // The work is handed to the pacer and runs with a later frame, not now.
    m_tracePacer->atFrame(std::move(work));
}

void MainWindow::traceReadAtFrame(std::function<void()> read)
{
    m_tracePacer->readAtFrame(std::move(read));
}

SerialSettings& MainWindow::traceSerialSettings()
{
    // Returned by reference, so the trace commands change the same settings the status bar and
    // option saving read.
    return m_serial;
}

QWidget* MainWindow::traceDialogParent()
{
    return this;
}

Project* MainWindow::traceCommandProject() const
{
    return m_project;
}

void MainWindow::traceCommandSetMode(CanvasMode mode)
{
    setMode(mode);
}

bool MainWindow::traceCommandDebugRunning() const
{
    return m_debugRunning;
}

LiveDisplay* MainWindow::traceCommandDebugDisplay() const
{
    return m_liveDisplay;
}

SerialSettings& MainWindow::traceCommandSerial()
{
    return m_serial;
}

void MainWindow::traceCommandRepaint()
{
    repaintViewport();
}

void MainWindow::traceCommandRefresh()
{
    updateAll();
}

void MainWindow::traceCommandReport(const QString& text)
{
    // A report goes to the output log, shows the output dock and stays on the status bar for five
    // seconds.
    logError(text);
    if (m_docks && m_docks->outputDock) {
        m_docks->outputDock->show();
    }
    sbMessage(text, 5000);
}
