#include "shell/frame/mainwindow.h"

#include "codegen/generationchecks.h"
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
#include "dialogs/optdisplaydlgimpl.h"
#include "dialogs/optgeneraldlgimpl.h"
#include "dialogs/optiondialogpages.h"
#include "dialogs/optprintingdlgimpl.h"
#include "dialogs/taskinitdlgimpl.h"
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "files/folders.h"
#include "files/optionpages.h"
#include "model/appinfo.h"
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
#include "shell/commands/tracecommands.h"
#include "shell/docks/outputview.h"
#include "shell/frame/askingwindow.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/menumanager.h"
#include "shell/frame/statusbar.h"
#include "shell/maincontrol.h"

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
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Every living window in the order of construction: the newest one is the
// parent of the message boxes, and a destroyed one must never be.
QList<MainWindow*>& livingWindows()
{
    static QList<MainWindow*> windows;
    return windows;
}

} // namespace

MainWindow::MainWindow(MainControl* control, const ServiceFactory& services)
    : QMainWindow(nullptr), savedCursor(Qt::ArrowCursor)
{
    // Drops belong to the canvas, never to the frame.
    setAcceptDrops(false);
    setWindowIcon(QIcon(QStringLiteral(":/corvane.ico")));
    // Where Calibri is missing the font system falls back to a sans family.
    setFont(QFont(QStringLiteral("Calibri"), 12));

    this->control = control;
    livingWindows().append(this);

    centralStack = new QStackedWidget(this);
    if (layout()) {
        layout()->setContentsMargins(0, 0, 0, 0);
        layout()->setSpacing(0);
    }
    canvasPage = createCanvasPage();
    centralStack->addWidget(canvasPage);
    codeEditor = services.codeEditor(this);
    centralStack->addWidget(codeEditor->editorWidget());
    codeReader = services.sourceViewer(this);
    centralStack->addWidget(codeReader->viewerWidget());
    setCentralWidget(centralStack);
    centralStack->setCurrentIndex(0);
    connect(codeEditor, &CodeEditor::modificationChanged, this, &MainWindow::editorTextChanged);

    gdbManager = services.debugger(this, this);
    openDesktop = services.openDesktop;
    taskConfigurator = services.taskConfigurator;

    menuManager = new MenuManager(this);
    // Hidden until a dock takes it; the log keeps what it was given meanwhile.
    outputView = new OutputView(this);
    outputView->hide();
    createActions();
    createMenus();
    createContextMenus();
    createDockWindows();
    interfaceTree = docks->interfaceTree;

    statusBarWidget = new StatusBar(this);
    setStatusBar(statusBarWidget);
    helpLauncher = new HelpLauncher(this);
    createCompanions();

    fileIO = new FileIO(this, services.fileDialogs ? services.fileDialogs(this) : nullptr);
    fileCommands = new FileCommands(this);
    editCommands = new EditCommands(this);
    printManager = new PrintManager(this, this);

    createSaveQuestionBox();

    fileIO->loadOptions(options, serial);
    if (control) {
        fileIO->loadMru(control->recentFiles);
    }

    createOptionsDialog();

    simulator = services.traceDisplay(this, this, this);
    connect(simulator, &TraceDisplay::timeOut, this, &MainWindow::onTimeout);
    traceCommands =
        new TraceCommands(this, simulator,
                          {actions->traceAct, actions->traceProgress, docks->xprintfDock,
                           docks->disassemblyDock, docks->traceLog, docks->traceSelector},
                          this);

    createBuildProgress();
    boardCommands = services.boardCommands(this, this);
    edit = new Edit(this);

    setMode(0);
    viewKind = 1;
    updateAll();

    connectSignals();
}

MainWindow::~MainWindow()
{
    fileIO->saveOptions(options, serial);
    FileCommands::removeWorkFolder(project);
    closeProject();
    delete transitionManager;
    transitionManager = nullptr;
    delete saveQuestionBox;
    for (HelpProcess* runner :
         {&iniRunner, &boardCheckRunner, &buildRunner, &platformRunner, &makeRunner}) {
        runner->disconnect(this);
        runner->stop();
    }
    livingWindows().removeAll(this);
}

MainWindow* MainWindow::lastMainWindow()
{
    const QList<MainWindow*>& windows = livingWindows();
    return windows.isEmpty() ? nullptr : windows.last();
}

void MainWindow::takeProject(Project* newProject)
{
    if (newProject == project) {
        return;
    }
    closeProject();
    project = newProject;
    if (project) {
        project->setParent(this);
        project->setWindow(this);
        connect(scrollView->drawArea(), &DrawArea::updateCanvasSize, project,
                &Project::updateCanvasSize);
    }
}

void MainWindow::closeProject()
{
    if (!project) {
        return;
    }
    // A session must not outlive the project it shows.
    if (traceCommands) {
        traceCommands->endForProject();
    }
    // The canvas selection must not keep naming objects that go with the
    // project.
    scrollView->drawArea()->resetState();
    canvasSelection()->deselectAll(project->currentMachine);
    project->setWindow(nullptr);
    delete project;
    project = nullptr;
}

QWidget* MainWindow::canvasViewport() const
{
    return scrollView->viewport();
}

void MainWindow::setMode(int mode)
{
    canvasMode = mode;
    canvasViewport()->setCursor(actions->applyMode(mode));
}

Selection* MainWindow::canvasSelection() const
{
    return scrollView->drawArea()->selection();
}

void MainWindow::resetCanvas()
{
    scrollView->drawArea()->resetState();
    if (project) {
        canvasSelection()->deselectAll(project->currentMachine);
    }
}

void MainWindow::resizeCanvasNotSmaller(int width, int height)
{
    scrollView->drawArea()->resizeContentsNotSmaller(width, height);
}

void MainWindow::setGroupMove(bool on)
{
    scrollView->drawArea()->setGroup(on);
}

Project* MainWindow::canvasProject() const
{
    return project;
}

int MainWindow::canvasViewKind() const
{
    return viewKind;
}

int MainWindow::canvasInputMode() const
{
    return canvasMode;
}

void MainWindow::showCanvasPosition(double x, double y)
{
    statusBarWidget->setPosition(x, y);
    // The position follows the pointer even while the canvas keeps the
    // event loop busy repainting.
    statusBarWidget->repaint();
}

void MainWindow::showContextState()
{
    actions->stateMenu->popup(QCursor::pos());
}

void MainWindow::showContextTrans()
{
    actions->transitionMenu->popup(QCursor::pos());
}

void MainWindow::showContextZarn()
{
    actions->connectionMenu->popup(QCursor::pos());
}

void MainWindow::showContext()
{
    actions->canvasMenu->popup(QCursor::pos());
}

void MainWindow::editSelect()
{
    setMode(0);
}

void MainWindow::viewPan()
{
    scrollView->drawArea()->repaint();
    setMode(1);
}

void MainWindow::stateNew()
{
    if (viewKind == 1) {
        taskNewBlank();
    } else {
        setMode(2);
    }
}

void MainWindow::taskNewBlank()
{
    setMode(2);
    newTaskKind = 0;
}

void MainWindow::taskNewBoard()
{
    setMode(2);
    newTaskKind = 1;
}

void MainWindow::taskNewTemplate()
{
    setMode(2);
    newTaskKind = 2;
}

void MainWindow::transNew()
{
    setMode(3);
}

void MainWindow::zarnNew()
{
    setMode(3);
}

void MainWindow::viewZoom()
{
    if (!codeViewShown) {
        setMode(4);
    }
}

Options* MainWindow::canvasOptions()
{
    return &options;
}

QSize MainWindow::centralViewSize() const
{
    return centralStack ? centralStack->size() : QSize();
}

QWidget* MainWindow::dialogParent()
{
    return this;
}

void MainWindow::canvasLogError(const QString& text)
{
    outputView->logError(text);
}

void MainWindow::canvasOpenProject(const QString& path)
{
    fileOpenRecent(path);
}

FileIO* MainWindow::canvasFileIO() const
{
    return fileIO;
}

void MainWindow::logLine(const QString& text)
{
    outputView->log(text);
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    AskingWindow asking(this);
    command();
}

WindowState MainWindow::windowState() const
{
    WindowState state;
    state.projectOpen = project != nullptr;
    state.viewKind = viewKind;
    state.canvasMode = canvasMode;
    state.debugRunning = debugRunning;
    state.codeViewShown = codeViewShown;
    if (const Selection* selection = canvasSelection()) {
        state.selectedStates = int(selection->selectedStates().size());
        state.selectedTransitions = int(selection->selectedTransitions().size());
    }
    if (project) {
        state.undoAvailable = project->undoLog && !project->undoLog->records.isEmpty();
        state.projectTrace = project->debug;
    }
    // The debugger is asked only while its session runs in the state view.
    if (viewKind == 2 && canvasMode == 5 && debugRunning && gdbManager)
        state.gdbState = gdbManager->gdbState();
    return state;
}

void MainWindow::updateAll()
{
    updateMenuBar();
    updateTitleBar();
    updateStatusBar();
    updateToolStatus();
    updateInterfaceTree();
}

void MainWindow::updateInterfaceTree()
{
    interfaceTree->rebuild(project);
}

void MainWindow::updateMenuBar()
{
    actions->updateMenuBar(windowState());
    menuViewKind = actions->menuViewKind();
}

void MainWindow::updateTitleBar()
{
    const QString path = project ? fileIO->fileName() : QString();
    if (path.isNull()) {
        setWindowTitle(QStringLiteral("Corvane"));
        return;
    }
    QString title = QFileInfo(path).fileName();
    if (project->changed)
        title += QLatin1Char(' ') + tr("(modified)");
    setWindowTitle(title);
}

void MainWindow::updateStatusBar()
{
    const WindowState state = windowState();
    if (!project || codeViewShown) {
        statusBarWidget->setPosition(-1, -1);
        statusBarWidget->setMonitorPort(QString());
        statusBarWidget->setBoardLabel(QString());
        statusBarWidget->setCount(-1);
        emit updateStatusZoom(-1);
        return;
    }
    emit updateStatusZoom(StatusBar::zoomPercent(canvasZoom()));
    statusBarWidget->setMonitorPort(serial.portName + QLatin1Char('@') + serial.baudRate);
    statusBarWidget->setBoardLabel(project->board);
    statusBarWidget->setCount(state.selectedStates + state.selectedTransitions);
}

void MainWindow::updateToolStatus()
{
    actions->updateToolStatus(windowState());
}

void MainWindow::updatePaste()
{
    actions->updatePaste(project != nullptr);
}

void MainWindow::editMenuAboutToShow()
{
    forgetContextObject();
}

void MainWindow::menuItemActivated(QAction*)
{
    forgetContextObject();
}

void MainWindow::forgetContextObject()
{
    if (Selection* selection = canvasSelection())
        selection->setContext(nullptr, 0);
}

double MainWindow::canvasZoom() const
{
    return scrollView->drawArea()->getZoom();
}

void MainWindow::focusInEvent(QFocusEvent* event)
{
    if (event->reason() != Qt::PopupFocusReason)
        updatePaste();
}

void MainWindow::sbMessage(const QString& text)
{
    sbMessage(text, 0);
}

void MainWindow::sbMessage(const QString& text, int milliseconds)
{
    statusBar()->showMessage(text, milliseconds);
}

void MainWindow::setWaitCursor()
{
    // One kept cursor, not a stack: a second call keeps the wait cursor.
    savedCursor = canvasViewport()->cursor();
    setCursor(Qt::WaitCursor);
    canvasViewport()->setCursor(Qt::WaitCursor);
}

void MainWindow::setPreviousCursor()
{
    setCursor(Qt::ArrowCursor);
    canvasViewport()->setCursor(savedCursor);
}

void MainWindow::repaintViewport()
{
    scrollView->drawArea()->repaint();
}

void MainWindow::fileQuit()
{
    close();
}

bool MainWindow::fileSave()
{
    return fileCommands->fileSave();
}

bool MainWindow::fileSaveAs()
{
    return fileCommands->fileSaveAs();
}

bool MainWindow::fileClose()
{
    return fileCommands->fileClose();
}

void MainWindow::fileNew()
{
    fileCommands->fileNew();
}

void MainWindow::fileOpen()
{
    fileCommands->fileOpen();
}

void MainWindow::fileOpenRecent(const QString& fileName)
{
    fileCommands->fileOpenRecent(fileName);
}

void MainWindow::refreshMRU()
{
    fileCommands->refreshMRU(actions->recentMenu);
}

void MainWindow::taskSave()
{
    fileCommands->taskSave();
}

void MainWindow::editUndo()
{
    editCommands->editUndo();
}

void MainWindow::editCopy()
{
    editCommands->editCopy();
}

void MainWindow::filterSelection()
{
    fileCommands->filterSelection();
}

void MainWindow::editPaste()
{
    editCommands->editPaste();
}

void MainWindow::editDelete()
{
    editCommands->editDelete();
}

void MainWindow::editSelectAll()
{
    editCommands->editSelectAll();
}

void MainWindow::editDeselectAll()
{
    editCommands->editDeselectAll();
}

void MainWindow::connectionView()
{
    editCommands->connectionView();
}

bool MainWindow::dragSelection(bool copy)
{
    return editCommands->dragSelection(copy);
}

void MainWindow::machineEdit()
{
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

void MainWindow::runMachineCommand(void (MachineManager::*command)(Project*))
{
    if (!project) {
        return;
    }
    (machineManager->*command)(project);
    updateAll();
    repaintViewport();
}

void MainWindow::initOderProc()
{
    if (!project) {
        return;
    }
    // The dialog puts the tasks in order and marks the project changed itself.
    TaskInitDlgImpl dialog(project, this, nullptr, true);
    if (DialogRunner::exec(&dialog) == QDialog::Accepted) {
        updateAll();
    }
}

void MainWindow::editorTextChanged(bool modified)
{
    if (!modified || !project) {
        return;
    }
    project->changed = true;
    project->codeEdited = true;
    emit project->signalChanged();
    updateAll();
}

bool MainWindow::checkMachineFramework()
{
    if (!project) {
        return true;
    }
    GenerationChecks checks(project);
    checks.setSelection(canvasSelection());
    connect(&checks, &GenerationChecks::logError, this, &MainWindow::logLine);
    connect(&checks, &GenerationChecks::repaintCanvas, this, &MainWindow::repaintViewport);
    connect(&checks, &GenerationChecks::updateAll, this, &MainWindow::updateAll);
    return checks.checkMachineFramework();
}

void MainWindow::machineSimulate()
{
    traceCommands->machineSimulate();
}

void MainWindow::enableDebug()
{
    traceCommands->enableDebug();
}

void MainWindow::machineDebug()
{
    if (debugRunning) {
        gdbManager->stopSession();
        debugRunning = false;
        setMode(0);
        repaintViewport();
    } else if (gdbManager->startSession()) {
        debugRunning = true;
        setMode(5);
    }
    updateAll();
}

void MainWindow::comportMenu()
{
    traceCommands->comportMenu();
}

void MainWindow::jlinkDialogShow()
{
    gdbManager->configure();
}

void MainWindow::onTimeout()
{
    traceCommands->onTimeout();
}

void MainWindow::updateFileRead(const QString&, const QString&, const QString&) {}

void MainWindow::stm32Cube()
{
    boardCommands->stm32Cube(project);
}

void MainWindow::stm32Load()
{
    boardCommands->stm32Load(project, project && makeAllowedByUser());
}

void MainWindow::stm32Build()
{
    boardCommands->stm32Build(project, project && makeAllowedByUser());
}

bool MainWindow::makeAllowedByUser()
{
    const QString folder = QFileInfo(fileIO->fileName()).absolutePath();
    const bool allowed =
        !fileIO->fileName().isEmpty() && FolderTrust::allowForCommand(folder, this);
    if (!allowed && FolderTrust::holdsMakeFile(folder)) {
        sbMessage(FolderTrust::notTrustedText(), 0);
    }
    return allowed;
}

void MainWindow::stm32Explore()
{
    boardCommands->stm32Explore(project);
}

void MainWindow::viewZoomIn()
{
    if (codeViewShown) {
        codeEditor->zoomIn();
    } else {
        scrollView->drawArea()->zoomIn(scrollView->viewCentre());
    }
}

void MainWindow::viewZoomOut()
{
    if (codeViewShown) {
        codeEditor->zoomOut();
    } else {
        scrollView->drawArea()->zoomOut(scrollView->viewCentre());
    }
}

void MainWindow::viewZoom100()
{
    if (codeViewShown) {
        codeEditor->zoomTo(1);
    } else {
        scrollView->drawArea()->zoomReset();
    }
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        emit escapePressed();
        break;
    case Qt::Key_Shift:
        shiftDown = true;
        break;
    case Qt::Key_Control:
        controlDown = true;
        break;
    default:
        break;
    }
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
        shiftDown = false;
        break;
    case Qt::Key_Control:
        controlDown = false;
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
        shiftDown = false;
        controlDown = false;
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    applyOptionPages();
    closing = true;
    if (!fileCommands->askSave()) {
        closing = false;
        event->ignore();
        return;
    }
    if (viewKind == 2 && canvasMode == 5) {
        if (debugRunning) {
            machineDebug();
        } else {
            machineSimulate();
        }
    }
    disconnect(this, nullptr, this, nullptr);
    emit quitWindow(this);
    event->accept();
}

QWidget* MainWindow::createCanvasPage()
{
    scrollView = new ScrollView(centralStack, this);
    return scrollView;
}

void MainWindow::createActions()
{
    actions = new MainActions(this, menuManager);
    actions->createActions();
}

void MainWindow::createMenus()
{
    actions->createMenus();
}

void MainWindow::createContextMenus()
{
    actions->createContextMenus();
}

void MainWindow::connectCommand(QAction* action, const std::function<void()>& command)
{
    connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
}

// Commands whose work is not built yet stay unconnected; their parts
// connect them when they land.
void MainWindow::connectActions()
{
    MainActions* a = actions;
    connectCommand(a->newAct, [this] { fileNew(); });
    connectCommand(a->openAct, [this] { fileOpen(); });
    connectCommand(a->saveAct, [this] { fileSave(); });
    connectCommand(a->saveAsAct, [this] { fileSaveAs(); });
    connectCommand(a->closeAct, [this] { fileClose(); });
    connectCommand(a->boxSaveEntry, [this] { taskSave(); });
    connectCommand(a->taskPropertyEntry, [this] { machineEdit(); });
    connectCommand(a->projectPropertiesAct, [this] { projectEdit(); });
    connectCommand(a->initOrderAct, [this] { initOderProc(); });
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
    connect(this, &MainWindow::allSelected, scrollView->drawArea(), &DrawArea::allSelected);
    connect(this, &MainWindow::objectsPasted, scrollView->drawArea(), &DrawArea::objectsPasted);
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

    Debugger* gdb = gdbManager;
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
    connect(menuBar(), &QMenuBar::triggered, this, &MainWindow::menuItemActivated);
    connect(this, &MainWindow::updateStatusZoom, statusBarWidget, &StatusBar::setZoom);
}

void MainWindow::createDockWindows()
{
    docks = new MainDocks(this, outputView, new OutputView(this), QDir::currentPath());
    // Each search step schedules the next one itself.
    findTimer.setSingleShot(true);
    actions->viewMenu->addSeparator();
    for (QDockWidget* dock : docks->viewMenuDocks()) {
        actions->viewMenu->addAction(dock->toggleViewAction());
    }
}

void MainWindow::createSaveQuestionBox()
{
    saveQuestionBox = new QMessageBox();
    saveQuestionBox->setWindowTitle(QStringLiteral("Corvane"));
    saveQuestionBox->setText(tr("The file has been changed. Do you want to save it?"));
    saveQuestionBox->setIcon(QMessageBox::Information);
    saveQuestionBox->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    saveQuestionBox->setDefaultButton(QMessageBox::Yes);
    saveQuestionBox->setEscapeButton(QMessageBox::Cancel);
    saveQuestionBox->button(QMessageBox::Yes)->setText(tr("Yes"));
    saveQuestionBox->button(QMessageBox::No)->setText(tr("No"));
    saveQuestionBox->button(QMessageBox::Cancel)->setText(tr("Cancel"));
    saveQuestionBox->setWindowIcon(windowIcon());
}

void MainWindow::createOptionsDialog()
{
    optionsDialog = new QDialog(this, windowFlags() & ~(Qt::WindowMinimizeButtonHint |
                                                        Qt::WindowMaximizeButtonHint |
                                                        Qt::WindowContextHelpButtonHint));
    optionsDialog->setModal(true);
    optionsDialog->resize(400, 300);
    optionsDialog->setWindowTitle(tr("Corvane Options"));
    optionsTabs = new QTabWidget(optionsDialog);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, optionsDialog);
    connect(buttons, &QDialogButtonBox::accepted, optionsDialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, optionsDialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(optionsDialog);
    layout->addWidget(optionsTabs);
    layout->addWidget(buttons);

    generalPage = new OptGeneralDlgImpl(optionsDialog);
    displayPage = new OptDisplayDlgImpl(optionsDialog);
    printingPage = new OptPrintingDlgImpl(optionsDialog);
    optionsTabs->addTab(generalPage, tr("&General"));
    optionsTabs->addTab(displayPage, tr("&Display"));
    optionsTabs->addTab(printingPage, tr("&Printing"));
    m_optionPages = std::make_unique<OptionDialogPages>(generalPage, displayPage, printingPage);
    optionPages = m_optionPages.get();
    m_optionPages->fill(&options, optionsLanguage());
}

void MainWindow::createBuildProgress()
{
    buildProgress =
        new QProgressDialog(QStringLiteral("Build..."), QStringLiteral("Cancel"), 0, 10, this,
                            Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    buildProgress->setWindowModality(Qt::WindowModal);
    buildProgress->setCancelButton(nullptr);
    auto* bar = new QProgressBar(buildProgress);
    bar->setTextVisible(false);
    bar->setRange(0, 10);
    buildProgress->setBar(bar);
    // A progress dialog shows itself after a delay unless told otherwise.
    buildProgress->reset();
    buildProgress->hide();
}

void MainWindow::connectSignals()
{
    if (control) {
        connect(this, &MainWindow::quitWindow, control, &MainControl::quitWindow);
    }
    connect(fileIO, &FileIO::sbMessage, this,
            qOverload<const QString&, int>(&MainWindow::sbMessage));
    connect(fileIO, &FileIO::setWaitCursor, this, &MainWindow::setWaitCursor);
    connect(fileIO, &FileIO::setPreviousCursor, this, &MainWindow::setPreviousCursor);
    connectRunners();
    connectActions();
    DrawArea* canvas = scrollView->drawArea();
    connect(canvas, &DrawArea::zoomedToPercentage, this, &MainWindow::updateStatusZoom);
    connect(canvas, &DrawArea::setMode, this, &MainWindow::setMode);
    connect(this, &MainWindow::escapePressed, canvas, &DrawArea::escapePressed);
    connect(this, &MainWindow::allSelected, canvas, &DrawArea::allSelected);
    connect(this, &MainWindow::objectsPasted, canvas, &DrawArea::objectsPasted);
    connect(gdbManager, &Debugger::gdbMarkLine, codeReader, &SourceViewer::showFileNunmber);
    connect(gdbManager, &Debugger::gdbMarkLine, this, &MainWindow::updateFileRead);
}

void MainWindow::connectRunners()
{
    for (HelpProcess* runner : {&iniRunner, &boardCheckRunner, &buildRunner, &makeRunner}) {
        runner->setProcessChannelMode(QProcess::MergedChannels);
        runner->setReadChannel(QProcess::StandardOutput);
    }
    platformRunner.setProcessChannelMode(QProcess::SeparateChannels);
    platformRunner.setReadChannel(QProcess::StandardOutput);

    connect(&iniRunner, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        boardCommands->createIniFinished(iniRunner, code, status);
    });
    connect(&iniRunner, &QProcess::readyReadStandardOutput, this,
            [this] { boardCommands->buildOutput(iniRunner); });
    connect(&boardCheckRunner, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) {
                boardCommands->boardCheckFinished(boardCheckRunner, code, status);
            });
    connect(&buildRunner, &QProcess::finished, this,
            [this](int code) { boardCommands->buildFinished(buildRunner, code); });
    connect(&buildRunner, &QProcess::readyReadStandardOutput, this,
            [this] { boardCommands->buildOutput(buildRunner); });
    connect(&platformRunner, &QProcess::finished, this,
            [this](int code, QProcess::ExitStatus status) {
                boardCommands->updatePioFinished(platformRunner, code, status);
            });
    connect(&platformRunner, &QProcess::readyReadStandardOutput, this,
            [this] { boardCommands->platformUpdateOutput(platformRunner); });
    connect(&platformRunner, &QProcess::readyReadStandardError, this,
            [this] { boardCommands->platformUpdateError(platformRunner); });
}

void MainWindow::applyOptionPages()
{
    if (!optionPages) {
        return;
    }
    options.applyDialog(*optionPages, [this] { updateMenuBar(); });
    m_acceptedLanguage = optionPages->getLanguage();
}

QString MainWindow::optionsLanguage() const
{
    return m_acceptedLanguage.isNull() ? interfaceLanguage : m_acceptedLanguage;
}

void MainWindow::editOptions()
{
    // Edits left from a cancelled opening are gone: the pages show the
    // options as they are.
    m_optionPages->fill(&options, optionsLanguage());
    if (DialogRunner::exec(optionsDialog) != QDialog::Accepted) {
        // The window's close takes the pages over; it must find them as
        // the options are, not as the cancelled dialog left them.
        m_optionPages->fill(&options, optionsLanguage());
        return;
    }
    applyOptionPages();
    fileIO->saveOptions(options, serial);
    repaintViewport();
}

void MainWindow::helpManual()
{
    helpLauncher->showPage(QStringLiteral("manual.html"));
}

void MainWindow::helpAbout()
{
    const AppInfo info(this);
    AboutBox::exec(info);
}

void MainWindow::helpAboutQt()
{
    QMessageBox::aboutQt(this, QStringLiteral("corvane"));
}

bool MainWindow::fileExportSVG()
{
    ExportSVG exporter(&options, this);
    return exportPicture(exporter);
}

bool MainWindow::fileExportPNG()
{
    ExportPNG exporter(&options, this);
    return exportPicture(exporter);
}

bool MainWindow::exportPicture(Export& exporter)
{
    if (!project) {
        return false;
    }
    const bool written = fileIO->exportMachine(project, &exporter, scrollView);
    if (written) {
        sbMessage(FileIO::statusText(FileIO::StatusWord::Exported, fileIO->exportFileName()), 2000);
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
    printManager->print();
    setCursor(windowCursor);
    canvasViewport()->setCursor(viewportCursor);
}

int MainWindow::traceViewKind() const
{
    return viewKind;
}

Project* MainWindow::traceProject() const
{
    return project;
}

Selection* MainWindow::traceSelection() const
{
    return canvasSelection();
}

// Frames arrive a thousand a second: the canvas paints with the next event
// loop pass, never on the spot.
void MainWindow::traceRepaint()
{
    scrollView->drawArea()->update();
}

// A board tracing at full rate writes millions of lines an hour: the log
// keeps its newest lines. It drops the oldest a thousand at a time, since
// every drop lays the whole log out again.
void MainWindow::traceLog(const QString& text)
{
    constexpr int keptLines = 10000;
    constexpr int dropAtOnce = 1000;
    OutputView* log = docks->traceLog;
    log->log(text);
    QTextDocument* document = log->document();
    if (document->blockCount() > keptLines + dropAtOnce) {
        QTextCursor cursor(document);
        cursor.movePosition(QTextCursor::Start);
        cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor,
                            document->blockCount() - keptLines);
        cursor.removeSelectedText();
    }
}

void MainWindow::traceLogError(const QString& text)
{
    docks->traceLog->logError(text);
}

void MainWindow::traceLogImportant(const QString& text)
{
    docks->traceLog->logImportant(text);
}

void MainWindow::traceLogClear()
{
    docks->traceLog->clear();
}

QTreeWidget* MainWindow::traceWatchTree()
{
    return docks->traceValueTree;
}

SerialSettings& MainWindow::traceSerialSettings()
{
    return serial;
}

QWidget* MainWindow::traceDialogParent()
{
    return this;
}

Project* MainWindow::traceCommandProject() const
{
    return project;
}

int MainWindow::traceCommandViewKind() const
{
    return viewKind;
}

int MainWindow::traceCommandMode() const
{
    return canvasMode;
}

void MainWindow::traceCommandSetMode(int mode)
{
    setMode(mode);
}

bool MainWindow::traceCommandDebugRunning() const
{
    return debugRunning;
}

LiveDisplay* MainWindow::traceCommandDebugDisplay() const
{
    return nullptr;
}

SerialSettings& MainWindow::traceCommandSerial()
{
    return serial;
}

void MainWindow::traceCommandRepaint()
{
    repaintViewport();
}

void MainWindow::traceCommandRefresh()
{
    updateAll();
}
