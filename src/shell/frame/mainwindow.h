#pragma once

#include "diagram/canvaswindow.h"
#include "files/options.h"
#include "files/serialsettings.h"
#include "process/helpprocess.h"
#include "services/servicehost.h"
#include "services/tracehost.h"
#include "shell/commands/tracecommands.h"
#include "shell/frame/windowstate.h"

#include <QCursor>
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

class BoardCommands;
class CodeEditor;
class Debugger;
class Edit;
class MainActions;
class MenuManager;
class OutputView;
class EditCommands;
class FileCommands;
class Export;
class FileIO;
class InterfaceTree;
class HelpLauncher;
class GState;
class GTransition;
class Machine;
class MachineManager;
class MainControl;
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
class QMessageBox;
class QProgressDialog;
class QStackedWidget;
class QTabWidget;
class QUrl;
class ScrollView;
class SourceViewer;
class State;
class StateManager;
class StatusBar;
class TaskConfigurator;
class TransitionManager;
class TraceDisplay;
struct ServiceFactory;

// The window of one project. It owns the central view (page 0 the canvas,
// page 1 the code editor, page 2 the source viewer), the services that work
// on its project and the dialogs it keeps ready. The commands live in their
// companions; the window keeps the fields they share and the frame's small
// operations. The model reaches it only through ProjectWindow, the canvas
// through CanvasWindow.
class MainWindow : public QMainWindow,
                   public CanvasWindow,
                   public ServiceHost,
                   public TraceHost,
                   public TraceCommandHost
{
    Q_OBJECT

public:
    // Only the controller constructs windows.
    MainWindow(MainControl* control, const ServiceFactory& services);
    ~MainWindow() override;

    // The most recently constructed window that still lives, or null.
    static MainWindow* lastMainWindow();

    // Takes the project (owned from now on) and shows it to the model as its
    // window; the previous project, if any, is deleted.
    void takeProject(Project* newProject);
    // Lets go of the project and deletes it.
    void closeProject();

    // The widget the canvas draws on; the wait cursor and the repaint act on it.
    QWidget* canvasViewport() const;

    // The canvas mode; the refresh of the window follows it.
    void setMode(int mode) override;

    // ProjectWindow
    Selection* canvasSelection() const override;
    void resetCanvas() override;
    void resizeCanvasNotSmaller(int width, int height) override;
    void setGroupMove(bool on) override;

    // CanvasWindow
    Project* canvasProject() const override;
    int canvasViewKind() const override;
    Options* canvasOptions() override;
    QSize centralViewSize() const override;
    // Back to the connection view, from the code view too.
    void connectionView() override;
    // The selection dragged out of the window: a drop that moved it deletes it here.
    bool dragSelection(bool copy) override;
    void canvasOpenProject(const QString& path) override;
    FileIO* canvasFileIO() const override;
    int canvasInputMode() const override;
    void showCanvasPosition(double x, double y) override;
    // The context menus pop up at the pointer without waiting.
    void showContextState() override;
    void showContextComponent() override;
    void showContextTrans() override;
    void showContextZarn() override;
    void showContext() override;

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

    // TraceHost
    int traceViewKind() const override;
    Project* traceProject() const override;
    Selection* traceSelection() const override;
    void traceRepaint() override;
    void traceLog(const QString& text) override;
    void traceLogError(const QString& text) override;
    void traceLogImportant(const QString& text) override;
    void traceLogClear() override;
    QTreeWidget* traceWatchTree() override;
    SerialSettings& traceSerialSettings() override;
    QWidget* traceDialogParent() override;

    // TraceCommandHost
    Project* traceCommandProject() const override;
    int traceCommandViewKind() const override;
    int traceCommandMode() const override;
    void traceCommandSetMode(int mode) override;
    bool traceCommandDebugRunning() const override;
    LiveDisplay* traceCommandDebugDisplay() const override;
    SerialSettings& traceCommandSerial() override;
    void traceCommandRepaint() override;
    void traceCommandRefresh() override;

    // Runs one command of this window: the boxes it raises open over this
    // window. Every action of the window runs its command through here.
    void runCommand(const std::function<void()>& command);
    // What the refresh reads of this window, its project and its selection.
    WindowState windowState() const;

    Project* project = nullptr;
    FileIO* fileIO = nullptr;
    // The file commands' steps.
    FileCommands* fileCommands = nullptr;
    // Undo, clipboard, delete and selection commands' steps.
    EditCommands* editCommands = nullptr;
    // The outline of the shown task's interface in the "Task Interface" dock.
    InterfaceTree* interfaceTree = nullptr;
    // Kind of task box that mode 2 adds in the connection view: 0 blank, 1 board, 2 template.
    int newTaskKind = 0;
    bool closing = false;
    // 1 the connection view, 2 the state view of one task; 0 only while constructing.
    int viewKind = 0;
    // The view kind the menus were last arranged for; 0 makes the next refresh arrange them.
    int menuViewKind = 0;
    // 0 select, 1 pan, 2 new state or task, 3 new transition or connection,
    // 4 zoom, 5 trace or debug running. Changed only through setMode.
    int canvasMode = 0;
    // The runners of the build tools: PlatformIO set-up, board check,
    // PlatformIO build, platform install, make.
    HelpProcess iniRunner;
    HelpProcess boardCheckRunner;
    HelpProcess buildRunner;
    HelpProcess platformRunner;
    HelpProcess makeRunner;
    // Drives the find pane's search steps.
    QTimer findTimer;
    QProgressDialog* buildProgress = nullptr;
    QStackedWidget* centralStack = nullptr;
    // The docks around the central view with their lists and trees.
    MainDocks* docks = nullptr;
    // Page 0: the scroll view around the canvas.
    ScrollView* scrollView = nullptr;
    QWidget* canvasPage = nullptr;
    CodeEditor* codeEditor = nullptr;
    SourceViewer* codeReader = nullptr;
    Debugger* gdbManager = nullptr;
    TraceDisplay* simulator = nullptr;
    // The trace session's commands.
    TraceCommands* traceCommands = nullptr;
    BoardCommands* boardCommands = nullptr;
    MenuManager* menuManager = nullptr;
    // The actions, tool bars, menus and context menus with their refresh.
    MainActions* actions = nullptr;
    StatusBar* statusBarWidget = nullptr;
    // The output log; its dock places it in the window.
    OutputView* outputView = nullptr;
    Edit* edit = nullptr;
    // The editing companions of states and task boxes, of transitions and
    // connections, and of whole machines.
    StateManager* stateManager = nullptr;
    TransitionManager* transitionManager = nullptr;
    MachineManager* machineManager = nullptr;
    // Makes the task configuration for each run.
    std::function<TaskConfigurator*(QWidget* window, ServiceHost* host)> taskConfigurator;
    std::function<bool(const QUrl&)> openDesktop;
    Options options;
    SerialSettings serial;
    MainControl* control = nullptr;
    // The central stack shows page 1 or 2 instead of the canvas.
    bool codeViewShown = false;
    bool debugRunning = false;
    QMessageBox* saveQuestionBox = nullptr;
    QDialog* optionsDialog = nullptr;
    QTabWidget* optionsTabs = nullptr;
    // The pages of the options dialog as the settings read them; the close
    // takes their values and records their language. Null until the pages exist.
    OptionPages* optionPages = nullptr;
    OptGeneralDlgImpl* generalPage = nullptr;
    OptDisplayDlgImpl* displayPage = nullptr;
    OptPrintingDlgImpl* printingPage = nullptr;
    HelpLauncher* helpLauncher = nullptr;
    PrintManager* printManager = nullptr;
    // Keys held down, read by the canvas instead of the event's modifiers.
    bool shiftDown = false;
    bool controlDown = false;
    bool cutInProgress = false;
    QString interfaceLanguage;
    QCursor savedCursor;

public slots:
    void updateAll() override;
    // Arranges the menu bar for the current options and view.
    void updateMenuBar();
    void updateTitleBar();
    void updateStatusBar();
    void updateToolStatus();
    void updatePaste();
    // Opening the Edit menu or choosing from the menu bar forgets the
    // object of the last right click.
    void editMenuAboutToShow();
    void menuItemActivated(QAction* entry);
    void sbMessage(const QString& text);
    void sbMessage(const QString& text, int milliseconds) override;
    void setWaitCursor();
    void setPreviousCursor();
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
    // The order in which the tasks start.
    void initOderProc();
    // Rebuilds the outline of the shown task's interface; the last step of updateAll.
    void updateInterfaceTree();
    void editUndo();
    void editCopy();
    // Unselects the connections whose two ends are not both selected.
    void filterSelection();
    void editPaste();
    void editDelete();
    void editSelectAll();
    void editDeselectAll();
    // Called with true when the code editor's text becomes modified.
    void editorTextChanged(bool modified);
    // False when a task is bound to another series than the project's; the
    // boxes of such tasks are then selected.
    bool checkMachineFramework();

    // Starts or stops the serial trace session.
    void machineSimulate();
    // Starts or stops the debug session.
    void machineDebug();
    void comportMenu();
    // Inverts the project's trace flag.
    void enableDebug();
    void jlinkDialogShow();
    // The trace display's tick.
    void onTimeout();
    // The debugger stopped in this file.
    void updateFileRead(const QString& file, const QString& line, const QString& address);
    void stm32Cube();
    void stm32Load();
    void stm32Build();
    void stm32Explore();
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
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Construction steps that later parts of the window fill.
    // Page 0 of the central stack: the canvas.
    QWidget* createCanvasPage();
    void createActions();
    void createMenus();
    void createContextMenus();
    void createDockWindows();
    void createSaveQuestionBox();
    void createOptionsDialog();
    void createBuildProgress();
    void connectSignals();
    void connectRunners();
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

    bool exportPicture(Export& exporter);

    std::unique_ptr<OptionDialogPages> m_optionPages;
    QString m_acceptedLanguage;
};
