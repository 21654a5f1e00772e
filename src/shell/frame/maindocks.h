#pragma once

#include <QList>
#include <QObject>
#include <QString>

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
class MainDocks : public QObject
{
    Q_OBJECT

public:
    // Builds every dock in creation order, adds it to its area, groups the
    // tab stacks and sets the corners and the tab shape. outputLog and
    // traceLogView are the window's logs for the Output and xprintf docks.
    // The library lists look in workFolder's "libs/task" and "libs/driver"
    // when they exist, else in the program's own.
    MainDocks(QMainWindow* window, OutputView* outputLog, TraceLogView* traceLogView,
              const QString& workFolder);
    ~MainDocks() override;

    // The toggles the View menu offers, in menu order: Output, xprintf,
    // Disassembly, Task, Source Files.
    QList<QDockWidget*> viewMenuDocks() const;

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

    // The debugger's lists.
    QListWidget* disassemblyList = nullptr;
    QListWidget* registerList = nullptr;
    QListWidget* localList = nullptr;
    QListWidget* breakpointList = nullptr;
    QListWidget* watchList = nullptr;
    CorvaneList* taskLibrary = nullptr;
    CorvaneList* driverLibrary = nullptr;
    MyTreeWidget* sourceFilesTree = nullptr;
    MyTreeWidget* viewSourceFilesTree = nullptr;
    InterfaceTree* interfaceTree = nullptr;
    QListWidget* varList = nullptr;
    QListWidget* errorList = nullptr;
    // The find pane's form is built on this widget by the editor subsystem.
    QWidget* findPane = nullptr;

    // The trace panel of the xprintf dock.
    QComboBox* traceSelector = nullptr;
    QTreeWidget* traceValueTree = nullptr;
    QWidget* tracePanel = nullptr;
    // The trace session's log lines.
    TraceLogView* traceLog = nullptr;

private:
    QWidget* buildTracePanel(TraceLogView* log);

    QMainWindow* m_window;
};
