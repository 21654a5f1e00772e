#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CorvaneList;
class InterfaceTree;
class MyTreeWidget;
class OutputView;
class QComboBox;
class QDockWidget;
class QListWidget;
class QMainWindow;
class QTreeWidget;
class QWidget;
class TraceLogView;

// The fifteen docks around a main window's central view with their content
// widgets. The docks and widgets belong to the window (Qt parents); this
// companion only names them. The subsystems that fill a list or a tree
// reach it here; the window's refresh shows and hides the docks by title.
//
// Every dock exists from the start, so the View menu, the refresh and a
// restored window state find each one by its object name. A dock hidden at
// start gets its content when it is first shown or when its content is first
// asked for, whichever comes first: building the lists and trees nobody sees
// yet was a large part of a start. The Task and Driver docks are filled at
// once. The two logs are made when first written to or shown: a text view
// lays its empty document out with the application's font as it is made,
// a font nothing else in the window uses.
//
// The two tab stacks (the debugger's lists on the right; Output, Error,
// Find and xprintf at the bottom) are formed when one of their docks is
// first shown, before it is laid out: forming them at start made the
// window lay itself out once more before it was ever shown. Until then
// their docks wait hidden side by side in the same areas, which nobody
// sees; a stack whose docks were placed by someone else first (a restored
// window state) is left as they were placed.
class MainDocks : public QObject
{
    Q_OBJECT

public:
    // Builds every dock in creation order, adds it to its area, groups the
    // tab stacks and sets the corners and the tab shape. The library lists
    // look in workFolder's "libs/task" and "libs/driver" when they exist,
    // else in the program's own.
    MainDocks(QMainWindow* window, const QString& workFolder);
    ~MainDocks() override;

    // The toggles the View menu offers, in menu order: Output, xprintf,
    // Disassembly, Task, Source Files.
    QList<QDockWidget*> viewMenuDocks() const;

    // True once dock holds its content; asking never makes it.
    static bool hasContent(const QDockWidget* dock);

    QDockWidget* xprintfDock = nullptr;
    QDockWidget* disassemblyDock = nullptr;
    QDockWidget* registerDock = nullptr;
    QDockWidget* localDock = nullptr;
    QDockWidget* breakpointDock = nullptr;
    QDockWidget* watchDock = nullptr;
    QDockWidget* taskDock = nullptr;
    QDockWidget* driverDock = nullptr;
    QDockWidget* outputDock = nullptr;
    QDockWidget* sourceFilesDock = nullptr;
    QDockWidget* viewSourceFilesDock = nullptr;
    QDockWidget* interfaceDock = nullptr;
    QDockWidget* varListDock = nullptr;
    QDockWidget* errorDock = nullptr;
    QDockWidget* findDock = nullptr;

    // The libraries, shown from the start.
    CorvaneList* taskLibrary = nullptr;
    CorvaneList* driverLibrary = nullptr;

    // The log of builds, tools and debug sessions, the Output dock's content.
    OutputView* outputLog();
    // The trace session's log lines. Made before its dock is shown, it waits
    // hidden for the xprintf dock's trace panel, keeping what it was given.
    TraceLogView* traceLog();
    // True once traceLog() has made the log; asking never makes it.
    bool hasTraceLog() const { return m_traceLog != nullptr; }

    // The contents of the docks hidden at start; each call makes its dock's
    // content when it does not exist yet.
    // The debugger's lists.
    QListWidget* disassemblyList();
    QListWidget* registerList();
    QListWidget* localList();
    QListWidget* breakpointList();
    QListWidget* watchList();
    MyTreeWidget* sourceFilesTree();
    MyTreeWidget* viewSourceFilesTree();
    InterfaceTree* interfaceTree();
    QListWidget* varList();
    QListWidget* errorList();
    // The find pane's form is built on this widget by the editor subsystem.
    QWidget* findPane();
    // The trace panel of the xprintf dock.
    QComboBox* traceSelector();
    QTreeWidget* traceValueTree();
    QWidget* tracePanel();

signals:
    // dock has just got its content (the dock may be showing): whoever wires
    // the content's signals or fills it from the model does it here.
    void contentMade(QDockWidget* dock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TabStack
    {
        QList<QDockWidget*> docks;
        // Formed, or placed by someone else: left alone from then on.
        bool settled = false;
    };

    // The dock gets its content from make when it is first shown or asked for.
    void makeLater(QDockWidget* dock, std::function<QWidget*()> make);
    void stackLater(const QList<QDockWidget*>& docks);
    void formStackOf(QDockWidget* dock);
    void ensureContent(QDockWidget* dock);
    QWidget* buildTracePanel(TraceLogView* log);

    QMainWindow* m_window;
    QHash<QDockWidget*, std::function<QWidget*()>> m_makers;
    QList<TabStack> m_stacks;
    bool m_forming = false;

    QListWidget* m_disassemblyList = nullptr;
    QListWidget* m_registerList = nullptr;
    QListWidget* m_localList = nullptr;
    QListWidget* m_breakpointList = nullptr;
    QListWidget* m_watchList = nullptr;
    MyTreeWidget* m_sourceFilesTree = nullptr;
    MyTreeWidget* m_viewSourceFilesTree = nullptr;
    InterfaceTree* m_interfaceTree = nullptr;
    QListWidget* m_varList = nullptr;
    QListWidget* m_errorList = nullptr;
    QWidget* m_findPane = nullptr;
    OutputView* m_outputLog = nullptr;
    TraceLogView* m_traceLog = nullptr;
    QComboBox* m_traceSelector = nullptr;
    QTreeWidget* m_traceValueTree = nullptr;
    QWidget* m_tracePanel = nullptr;
};
