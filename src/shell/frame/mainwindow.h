#pragma once

#include "diagram/canvaswindow.h"
#include "files/options.h"
#include "files/serialsettings.h"
#include "services/servicehost.h"
#include "services/tracehost.h"
#include "shell/commands/codeviewhost.h"
#include "shell/commands/editcommandhost.h"
#include "shell/commands/filecommandhost.h"
#include "shell/commands/sourcecommandhost.h"
#include "shell/commands/tracecommands.h"
#include "shell/docks/sourcefileshost.h"
#include "shell/frame/actionregistry.h"
#include "shell/frame/newtaskkind.h"
#include "shell/frame/windowstate.h"

#include <QCursor>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>

class BoardCommands;
class CodeEditor;
class CodeViewCycle;
class SourceCommands;
class Debugger;
class Edit;
class MainActions;
class MenuManager;
class OutputView;
class EditCommands;
class FileCommands;
class Export;
class FileIO;
class FindPane;
class SourceTrees;
class InterfaceTree;
class HelpLauncher;
class GState;
class GTransition;
class ICheck;
class Machine;
class CodeDialogs;
class MachineManager;
class MainDocks;
class OptDisplayDlgImpl;
class OptGeneralDlgImpl;
class OptionDialogPages;
class OptionPages;
class OptPrintingDlgImpl;
class PrintManager;
class Project;
class QAction;
class QDialog;
class QDockWidget;
class QLayout;
class QMessageBox;
class QProgressDialog;
class QStackedWidget;
class QTabWidget;
class QUrl;
class ScrollView;
class SourceViewer;
class State;
class SettingCommands;
class StateManager;
class StatusBar;
class TaskConfigurator;
class TransitionManager;
class TraceDisplay;
class TracePacer;
class WindowControl;
struct ServiceFactory;

// The window of one project. It owns the central view (page 0 the canvas,
// page 1 the code editor, page 2 the source viewer), the services that work
// on its project and the dialogs it keeps ready. The commands live in their
// companions; the window keeps the fields they share and the frame's small
// operations. The model reaches it only through ProjectWindow, the canvas
// through CanvasWindow, the services through ServiceHost and the command
// companions through their hosts.
class MainWindow : public QMainWindow,
                   public CanvasWindow,
                   public ServiceHost,
                   public FileCommandHost,
                   public EditCommandHost,
                   public CodeViewHost,
                   public SourceFilesHost,
                   public SourceCommandHost,
                   public TraceHost,
                   public TraceCommandHost
{
    Q_OBJECT

public:
    // Only the controller constructs windows.
    MainWindow(WindowControl* control, const ServiceFactory& services);
    ~MainWindow() override;

    // The most recently constructed window that still lives, or null.
    static MainWindow* lastMainWindow();

    // Takes the project (owned from now on) and shows it to the model as its
    // window; the previous project, if any, is deleted.
    void takeProject(Project* newProject) override;
    // Lets go of the project and deletes it.
    void closeProject() override;
    void clearProjectViews() override;
    void forgetBoardLibraries() override;

    // True from the start of a close until it is refused.
    bool isClosing() const { return m_closing; }
    // The interface language the program started in, shown on the options'
    // General page.
    void setInterfaceLanguage(const QString& language);

    // The widget the canvas draws on; the wait cursor and the repaint act on it.
    QWidget* canvasViewport() const;

    // The canvas mode; the refresh of the window follows it.
    void setMode(CanvasMode mode) override;

    // ProjectWindow
    Selection* canvasSelection() const override;
    void resetCanvas() override;
    void resizeCanvasNotSmaller(int width, int height) override;
    void setGroupMove(bool on) override;

    // CanvasWindow
    Project* canvasProject() const override;
    ViewKind canvasViewKind() const override;
    Options* canvasOptions() override;
    QSize centralViewSize() const override;
    // Back to the connection view, from the code view too.
    void connectionView() override;
    // The selection dragged out of the window: a drop that moved it deletes it here.
    bool dragSelection(bool copy) override;
    void canvasOpenProject(const QString& path) override;
    FileIO* canvasFileIO() const override;
    ScrollView* canvasView() const override;
    CanvasMode canvasInputMode() const override;
    void showCanvasPosition(double x, double y) override;
    // The context menus pop up at the given point (the pointer, or the
    // selected object for the keyboard) without waiting.
    void showContextState(const QPoint& globalPos) override;
    void showContextComponent(const QPoint& globalPos) override;
    void showContextTrans(const QPoint& globalPos) override;
    void showContextZarn(const QPoint& globalPos) override;
    void showContext(const QPoint& globalPos) override;

    // The mode commands of the tool bar and the Edit and Project menus.
    void editSelect();
    void viewPan();
    // A new task box in the connection view, a new state otherwise.
    void stateNew();
    void taskNewBlank();
    void taskNewBoard();
    void taskNewTemplate();
    void transNew();
    void zarnNew();
    // Not while the code view is shown.
    void viewZoom();
    QWidget* dialogParent() override;
    void canvasLogError(const QString& text) override;
    // The canvas's zoom factor, for the status bar and the companions.
    double canvasZoom() const override;
    // The canvas's requests, handed to the editing companions.
    bool canvasAddState(double x, double y) override;
    bool canvasAddTask(double x, double y) override;
    bool canvasAddTransition(GState* start, GState* end, const GTransition& geometry) override;
    bool canvasAddConnection(GState* start, GState* end, const GTransition& geometry) override;
    void canvasEditState(GState* state) override;
    void canvasEditTransition(GTransition* transition) override;
    void canvasEditConnection(GTransition* connection) override;

    // ServiceHost
    void logLine(const QString& text) override;
    // Commands registered by their owners; see ActionRegistry.
    bool registerAction(const QString& id, QAction* action, const QString& menuId,
                        const QString& toolBarId) override;
    QAction* registeredAction(const QString& id) const;

    // FileCommandHost and EditCommandHost
    void showOutput() override;
    Project* commandProject() const override;
    MachineManager* commandMachineManager() const override;
    BoardCommands* commandBoardCommands() const override;
    TraceDisplay* traceDisplay() const override;
    QMessageBox* saveQuestion() const override;
    void newProjectElsewhere() override;
    void openProjectElsewhere(const QString& name) override;
    void addRecentFile(const QString& path) override;
    void removeRecentFile(const QString& path) override;
    bool sessionRunning() const override;
    void selectMode() override;
    void readBackCode() override;
    void clearStatusMessage() override;
    ProjectWindow* projectWindow() override;
    Edit* commandEdit() const override;
    bool askSave() override;
    bool cutInProgress() const override { return m_cutInProgress; }
    void leaveCodeView() override;
    void showConnectionView() override;
    void announceAllSelected() override;
    void announceObjectsPasted() override;
    void traceSessionRestarted() override;

    // TraceHost
    bool traceStateViewShown() const override;
    Project* traceProject() const override;
    Selection* traceSelection() const override;
    void traceRepaint() override;
    void traceLog(const QString& text) override;
    void traceLogError(const QString& text) override;
    void traceLogImportant(const QString& text) override;
    void traceLogClear() override;
    QTreeWidget* traceWatchTree() override;
    void traceAtFrame(std::function<void()> work) override;
    void traceReadAtFrame(std::function<void()> read) override;
    SerialSettings& traceSerialSettings() override;
    QWidget* traceDialogParent() override;

    // TraceCommandHost
    Project* traceCommandProject() const override;
    void traceCommandSetMode(CanvasMode mode) override;
    bool traceCommandDebugRunning() const override;
    LiveDisplay* traceCommandDebugDisplay() const override;
    SerialSettings& traceCommandSerial() override;
    void traceCommandRepaint() override;
    void traceCommandRefresh() override;
    void traceCommandReport(const QString& text) override;

    // CodeViewHost
    QString codeProjectFile() const override;
    bool isCodeViewShown() const override { return m_codeViewShown; }
    void setCodeViewFlag(bool shown) override { m_codeViewShown = shown; }
    bool isDebugRunning() const override { return m_debugRunning; }
    void showCentralPage(int page) override;
    CodeEditor* viewEditor() const override { return codeEditor(); }
    CodeEditor* madeViewEditor() const override { return m_codeEditor; }
    Debugger* viewDebugger() const override { return m_gdbManager; }
    MainDocks* viewDocks() const override { return m_docks; }
    QAction* codeViewAction() const override;
    GState* contextState() const override { return commandNode(); }
    GTransition* contextTransition() const override { return commandEdge(); }
    void logError(const QString& text) override;
    CodeViewCycle* codeViewCycle() const { return m_codeView; }

    // SourceFilesHost
    SourceViewer* viewSourceViewer() const override { return sourceViewer(); }
    bool readBackShownTask() override;
    void showShownTask() override;
    FindPane* findPane() const;
    SourceTrees* sourceTrees() const { return m_sourceTrees; }

    // SourceCommandHost
    bool openFolder(const QString& folder) override;
    ICheck* integrityCheck() override;
    SourceCommands* sourceCommands() const { return m_sourceCommands; }

    // Runs one command of this window: the boxes it raises open over this
    // window. Every action of the window runs its command through here.
    void runCommand(const std::function<void()>& command);
    // What the refresh reads of this window, its project and its selection.
    WindowState windowState() const;

    // What tests and the controller read of the window; the commands reach
    // the same through their hosts.
    Project* project() const { return m_project; }
    MainActions* actions() const { return m_actions; }
    MainDocks* docks() const { return m_docks; }
    // Made at first use, as the Output dock's content.
    OutputView* outputView() const;
    StatusBar* statusBarWidget() const { return m_statusBarWidget; }
    QStackedWidget* centralStack() const { return m_centralStack; }
    QWidget* canvasPage() const { return m_canvasPage; }
    // The code editor (page 1) and the source viewer (page 2) are made at
    // their first use: most sessions start on the canvas, and the editor
    // with its lexer is the costliest part of a window.
    CodeEditor* codeEditor() const;
    SourceViewer* sourceViewer() const;
    TraceCommands* traceCommands() const { return m_traceCommands; }
    // Paints a trace session's changes together, frame by frame.
    TracePacer* tracePacer() const { return m_tracePacer; }
    InterfaceTree* interfaceTree() const;
    FileCommands* fileCommands() const { return m_fileCommands; }
    EditCommands* editCommands() const { return m_editCommands; }
    PrintManager* printManager() const { return m_printManager; }
    FileIO* fileIO() const { return m_fileIO; }
    QProgressDialog* buildProgress();
    // Hands a file or folder to the desktop's program for it; false without one.
    bool openDesktop(const QUrl& url) const { return m_openDesktop && m_openDesktop(url); }
    Options& options() { return m_options; }
    SerialSettings& serial() { return m_serial; }
    WindowControl* control() const { return m_control; }
    QTimer& findTimer() { return m_findTimer; }
    // The options dialog and its pages.
    // The dialog is made at its first use (the command or these accessors).
    QDialog* optionsDialog() const;
    QTabWidget* optionsTabs() const;
    OptionPages* optionPages() const;
    // The pages the close takes the options from; the dialog's own until set.
    void setOptionPages(OptionPages* pages) { m_optionPages = pages; }
    OptGeneralDlgImpl* generalPage() const;
    OptDisplayDlgImpl* displayPage() const;
    OptPrintingDlgImpl* printingPage() const;
    QString interfaceLanguage() const { return m_interfaceLanguage; }
    NewTaskKind newTaskKind() const { return m_newTaskKind; }
    // The view kind the menus were last arranged for.
    ViewKind menuViewKind() const { return m_menuViewKind; }
    bool codeViewShown() const { return m_codeViewShown; }
    bool debugRunning() const { return m_debugRunning; }
    // Keys held down, read by the canvas instead of the event's modifiers.
    bool shiftDown() const { return m_shiftDown; }
    bool controlDown() const { return m_controlDown; }
    // Shows the view without the steps of the command that would lead there
    // (the canvas keeps its machine); for the refresh's own tests.
    void setViewKind(ViewKind kind) { m_viewKind = kind; }
    void setCodeViewShown(bool shown) { m_codeViewShown = shown; }

public slots:
    void updateAll() override;
    // Arranges the menu bar for the current options and view.
    void updateMenuBar();
    void updateTitleBar();
    void updateStatusBar();
    void updateToolStatus();
    void updatePaste() override;
    // Opening the Edit menu or choosing from the menu bar forgets the
    // object of the last right click.
    void editMenuAboutToShow();
    void menuItemActivated(QAction* entry);
    void sbMessage(const QString& text);
    void sbMessage(const QString& text, int milliseconds) override;
    void setWaitCursor() override;
    void setPreviousCursor() override;
    void repaintViewport() override;
    void fileQuit();
    // Saves the project; false when it was not written.
    bool fileSave();
    // A new project in this window, or in a new window when this one holds one.
    void fileNew();
    // Opens the named project; a null name asks with the file dialog.
    void fileOpenRecent(const QString& fileName);
    // Rebuilds the Open Recent submenu from the recent-files file.
    void refreshMRU();
    bool fileSaveAs();
    // False when the project stays (the save question was cancelled).
    bool fileClose();
    void fileOpen();
    // The task box's Save: the selected tasks as a task or driver file.
    void taskSave();
    // The settings of the shown task, or of the project in the connection view.
    void machineEdit();
    void projectEdit();
    // The interface items of the shown task: signals, slots, timer, block, events.
    void interfaceUser();
    void interfaceProvider();
    void interfaceTimer();
    void interfaceBlock();
    void interfaceEvent();
    // The project's global types, include folders and PlatformIO settings.
    void globalType();
    void includeSettingAction();
    void boardSettingAction();
    // The order in which the tasks start.
    void initOderProc();
    // Rebuilds the outline of the shown task's interface; the last step of updateAll.
    void updateInterfaceTree();
    void editUndo();
    void editCopy();
    // Unselects the connections whose two ends are not both selected.
    void filterSelection() override;
    void editPaste();
    void editDelete();
    void editSelectAll();
    void editDeselectAll();
    // Called with true when the code editor's text becomes modified.
    void editorTextChanged(bool modified);
    // The code view: the toggle, the model into the editor and back, the jumps. Entry and
    // exit jump to the state's function, entering the code view from the canvas.
    void cppAction();
    bool getBlock();
    // Into the state's function in the code view, or its dialog where the code view cannot
    // be entered.
    void entryAction();
    void exitAction();
    void transitionCodeAction();
    // Writing the generated sources; only the meta-object reaches most of them.
    void genSourceFilesOnly();
    bool fileExportCode();
    void generateCpp();
    void projectCorrectId();
    void projectDestory();
    void generateC99();
    void machineCorrectCodes();
    void machineICheck();
    // False when a task is bound to another series than the project's; the
    // boxes of such tasks are then selected.
    bool checkMachineFramework() override;

    // Starts or stops the serial trace session.
    void machineSimulate();
    // Starts or stops the debug session.
    void machineDebug();
    void comportMenu();
    // Inverts the project's trace flag.
    void enableDebug();
    void jlinkDialogShow();
    // The J-Link GDB servers below folder, links left out; none for a missing folder.
    QStringList jlinkUrlSearch(const QString& folder);
    // The trace display's tick.
    void onTimeout();
    // The debugger stopped in this file.
    void updateFileRead(const QString& file, const QString& line, const QString& address);
    void stm32Cube();
    void stm32Load();
    void stm32Build();
    void stm32Explore();
    // The PlatformIO commands: on no menu, reached as slots.
    void build();
    void download();
    void genProjectIni();
    void explorehex();
    // Prepares an Arduino installation for the AVR boards; reached by no menu.
    void arduinoUrl();
    // Zoom of the code editor while the code view is shown, otherwise of the
    // canvas about the point under the view's centre.
    void viewZoomIn();
    void viewZoomOut();
    void viewZoom100();

    // The options dialog, filled from the options each time it opens: OK
    // takes the pages over, writes the options file and repaints.
    void editOptions();
    void helpManual();
    void helpAbout();
    void helpAboutQt();
    // The shown machine as a picture; true when a file was written.
    bool fileExportSVG();
    bool fileExportPNG();
    // Prints the shown machine, with the wait cursor up to the printout.
    void filePrint();
    // The object commands. A command on one node takes the object of the
    // last right click when it is a node, else the first selected state;
    // one on an edge likewise; with neither it does nothing.
    void stateEdit();
    void transEdit();
    void zarnEdit();
    void stateSetInitial();
    void stateSetFinal();
    void transStraighten();
    void connectionStraighten();
    // The box's flag follows the action's checked state.
    void taskHigh();
    void taskVarTrace();
    void componentConfigure();
    void taskConf(GState* box) override;
    void boardConf(GState* box) override;
    void boardConf();
    // The task of the first live box with the final flag: the task bound to
    // one series. Null when there is none.
    Machine* getBoardMachine() const;
    // Shows the task of the command's box in the state view.
    void componentView();
    // Appends the task behind a box just added.
    void machineNew() override;

signals:
    void allSelected();
    void objectsPasted();
    void quitWindow(MainWindow* window);
    void updateStatusZoom(int percent);
    void escapePressed();
    void changeView();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A task's code view can be entered: a project in the state view, no session.
    bool codeViewEnterable() const;
    // Lays the window out after a view switch and runs what Qt would leave
    // for later, so that the switch is painted once.
    void settleSwitchedWindow(QLayout* frame);
    // Construction steps that later parts of the window fill.
    // Page 0 of the central stack: the canvas.
    QWidget* createCanvasPage();
    // Puts a page made at its first use in the place its placeholder kept.
    void placeCentralPage(int page, QWidget* widget);
    CodeEditor* makeCodeEditor();
    SourceViewer* makeSourceViewer();
    void createActions();
    void createMenus();
    void createContextMenus();
    void createDockWindows();
    // Connects and fills a dock's content made at its first use.
    void wireDockContent(QDockWidget* dock);
    void createSaveQuestionBox();
    void createOptionsDialog();
    // The options dialog made unless it exists.
    void ensureOptionsDialog() const;
    void connectSignals();
    // Writes the trace lines waiting for the frame into the trace log.
    void writeTraceLines();
    // A settings command of the machine manager, then refresh and repaint.
    void runMachineCommand(void (MachineManager::*command)(Project*));
    // Asks about the project folder's make file unless it is trusted.
    bool makeAllowedByUser();
    void connectCommand(QAction* action, const std::function<void()>& command);
    void connectActions();
    void connectObjectCommands();
    void createCompanions();
    // The objects an object command acts on (see the slots).
    GState* commandNode() const;
    GTransition* commandEdge() const;
    // Runs the task configuration on the task of the box.
    void configureTaskOf(GState* box);
    void setBoxFlag(bool State::*flag, bool on);
    void forgetContextObject();
    // Takes the options dialog's pages into the options and records the language.
    void applyOptionPages();
    // The language the General page shows: the one last accepted in this
    // window, else the one the program started in.
    QString optionsLanguage() const;
    // The options are one set for the program: the window where the user
    // changed them writes them, and every other window takes them at once.
    void optionsChanged();
    void takeOptions(const MainWindow& from);

    bool exportPicture(Export& exporter);

    Project* m_project = nullptr;
    FileIO* m_fileIO = nullptr;
    // The file commands' steps.
    FileCommands* m_fileCommands = nullptr;
    // Undo, clipboard, delete and selection commands' steps.
    EditCommands* m_editCommands = nullptr;
    // The outline of the shown task's interface in the "Task Interface" dock.
    NewTaskKind m_newTaskKind = NewTaskKind::Blank;
    bool m_closing = false;
    ViewKind m_viewKind = ViewKind::None;
    // The view kind the menus were last arranged for; None makes the next
    // refresh arrange them.
    ViewKind m_menuViewKind = ViewKind::None;
    // Changed only through setMode.
    CanvasMode m_canvasMode = CanvasMode::Select;
    // Drives the find pane's search steps.
    QTimer m_findTimer;
    QProgressDialog* m_buildProgress = nullptr;
    QStackedWidget* m_centralStack = nullptr;
    // The docks around the central view with their lists and trees.
    MainDocks* m_docks = nullptr;
    // Page 0: the scroll view around the canvas.
    ScrollView* m_scrollView = nullptr;
    QWidget* m_canvasPage = nullptr;
    // Made by codeEditor() and sourceViewer(); the factories are the
    // services' own.
    mutable CodeEditor* m_codeEditor = nullptr;
    std::function<CodeEditor*(QWidget* window)> m_makeCodeEditor;
    CodeViewCycle* m_codeView = nullptr;
    FindPane* m_findPane = nullptr;
    SourceTrees* m_sourceTrees = nullptr;
    SourceCommands* m_sourceCommands = nullptr;
    // Made at the first check; it owns its result dialog.
    std::unique_ptr<ICheck> m_integrityCheck;
    mutable SourceViewer* m_codeReader = nullptr;
    std::function<SourceViewer*(QWidget* window)> m_makeSourceViewer;
    Debugger* m_gdbManager = nullptr;
    TraceDisplay* m_simulator = nullptr;
    // The trace session's commands.
    TraceCommands* m_traceCommands = nullptr;
    LiveDisplay* m_liveDisplay = nullptr;
    TracePacer* m_tracePacer = nullptr;
    // Trace lines waiting for the next frame.
    QStringList m_pendingTraceLines;
    BoardCommands* m_boardCommands = nullptr;
    MenuManager* m_menuManager = nullptr;
    // The actions, tool bars, menus and context menus with their refresh.
    MainActions* m_actions = nullptr;
    StatusBar* m_statusBarWidget = nullptr;
    // The output log; its dock places it in the window.
    Edit* m_edit = nullptr;
    // The editing companions of states and task boxes, of transitions and
    // connections, and of whole machines.
    StateManager* m_stateManager = nullptr;
    TransitionManager* m_transitionManager = nullptr;
    MachineManager* m_machineManager = nullptr;
    // Makes the task configuration for each run.
    std::function<TaskConfigurator*(QWidget* window, ServiceHost* host)> m_taskConfigurator;
    std::function<bool(const QUrl&)> m_openDesktop;
    Options m_options;
    SerialSettings m_serial;
    WindowControl* m_control = nullptr;
    // The central stack shows page 1 or 2 instead of the canvas.
    bool m_codeViewShown = false;
    bool m_debugRunning = false;
    QMessageBox* m_saveQuestionBox = nullptr;
    QDialog* m_optionsDialog = nullptr;
    QTabWidget* m_optionsTabs = nullptr;
    // The pages of the options dialog as the settings read them; the close
    // takes their values and records their language. Null until the pages exist.
    OptionPages* m_optionPages = nullptr;
    OptGeneralDlgImpl* m_generalPage = nullptr;
    OptDisplayDlgImpl* m_displayPage = nullptr;
    OptPrintingDlgImpl* m_printingPage = nullptr;
    HelpLauncher* m_helpLauncher = nullptr;
    PrintManager* m_printManager = nullptr;
    // Keys held down, read by the canvas instead of the event's modifiers.
    bool m_shiftDown = false;
    bool m_controlDown = false;
    QString m_interfaceLanguage;
    QCursor m_savedCursor;
    std::unique_ptr<OptionDialogPages> m_optionDialogPages;
    std::unique_ptr<CodeDialogs> m_codeDialogs;
    // The global types, include folders and board settings dialogs.
    std::unique_ptr<SettingCommands> m_settingCommands;
    bool m_cutInProgress = false;
    ActionRegistry m_registry;
    QString m_acceptedLanguage;
};
