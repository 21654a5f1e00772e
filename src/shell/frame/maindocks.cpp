#include "shell/frame/maindocks.h"

#include "diagram/interfacetree.h"
#include "files/folders.h"

#include "shell/docks/corvanelist.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/outputview.h"
#include "shell/docks/tracelogview.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Features = QDockWidget::DockWidgetFeatures;

constexpr Features movableFloatable =
    QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
constexpr Features withVerticalTitle = movableFloatable | QDockWidget::DockWidgetVerticalTitleBar;

// Half-transparent red, so a selected row keeps its own colours readable.
const char* const debuggerListStyle =
    "QListView::item:selected{background-color:rgba(255,0,0,100)}";

QDockWidget* newDock(QMainWindow* window, const char* title, const char* name,
                     Qt::DockWidgetArea area, Features features, Qt::DockWidgetAreas allowed,
                     QWidget* content, bool shown = false)
{
    auto* dock = new QDockWidget(QCoreApplication::translate("MainWindow", title), window);
    dock->setObjectName(QLatin1String(name));
    // Vertical in the side areas, so the Driver dock stacks below the Task dock.
    window->addDockWidget(area, dock,
                          area == Qt::BottomDockWidgetArea ? Qt::Horizontal : Qt::Vertical);
    dock->setFeatures(features);
    // Qt greys the toggle of a dock that cannot be closed; no dock here can
    // be closed from its title bar, and the View menu is how one is hidden.
    dock->toggleViewAction()->setEnabled(true);
    dock->setAllowedAreas(allowed);
    dock->setWidget(content);
    // A log made hidden before its dock existed shows with the dock.
    content->show();
    if (!shown) {
        dock->hide();
    }
    return dock;
}

QListWidget* newList(QMainWindow* window, const char* name, QAbstractItemView::SelectionMode mode)
{
    auto* list = new QListWidget(window);
    list->setObjectName(QLatin1String(name));
    list->setSelectionMode(mode);
    return list;
}

QListWidget* debuggerList(QMainWindow* window, const char* name,
                          QAbstractItemView::SelectionMode mode)
{
    QListWidget* list = newList(window, name, mode);
    list->setStyleSheet(QLatin1String(debuggerListStyle));
    return list;
}

// A plain widget holding the library list alone, edge to edge.
QWidget* libraryHolder(QMainWindow* window, CorvaneList* list, int spacing)
{
    auto* holder = new QWidget(window);
    auto* layout = new QVBoxLayout(holder);
    layout->setSpacing(spacing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list);
    return holder;
}

} // namespace

MainDocks::MainDocks(QMainWindow* window, OutputView* outputLog, TraceLogView* traceLogView,
                     const QString& workFolder)
    : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("mainDocks"));
    const auto all = Qt::AllDockWidgetAreas;
    const auto right = Qt::RightDockWidgetArea;
    const auto left = Qt::LeftDockWidgetArea;
    const auto bottom = Qt::BottomDockWidgetArea;

    xprintfDock = newDock(window, "xprintf", "xprintfDock", bottom, withVerticalTitle, all,
                          buildTracePanel(traceLogView));

    disassemblyList = debuggerList(window, "disassemblyList", QAbstractItemView::SingleSelection);
    disassemblyDock = newDock(window, "Disassembly", "disassemblyDock", right, movableFloatable,
                              right, disassemblyList);
    registerList = debuggerList(window, "registerList", QAbstractItemView::MultiSelection);
    registerDock =
        newDock(window, "Register", "registerDock", right, movableFloatable, right, registerList);
    localList = debuggerList(window, "localList", QAbstractItemView::MultiSelection);
    localDock = newDock(window, "Local", "localDock", right, movableFloatable, right, localList);
    breakpointList = debuggerList(window, "breakpointList", QAbstractItemView::MultiSelection);
    breakpointDock = newDock(window, "breakpoint", "breakpointDock", right, movableFloatable, right,
                             breakpointList);
    watchList = debuggerList(window, "watchList", QAbstractItemView::MultiSelection);
    watchDock = newDock(window, "watch", "watchDock", right, movableFloatable, right, watchList);

    // The working folder's libraries when it has them, else the program's.
    const auto library = [&workFolder](const QString& relative) {
        const QString own = workFolder + QLatin1Char('/') + relative;
        return QFileInfo(own).isDir() ? own : programFile(relative);
    };
    taskLibrary =
        new CorvaneList(window, library(QStringLiteral("libs/task")), QStringLiteral("*.task"));
    taskLibrary->setObjectName(QStringLiteral("taskLibrary"));
    taskDock = newDock(window, "Task", "taskDock", left, movableFloatable, left | right,
                       libraryHolder(window, taskLibrary, 0), true);
    driverLibrary =
        new CorvaneList(window, library(QStringLiteral("libs/driver")), QStringLiteral("*.driver"));
    driverLibrary->setObjectName(QStringLiteral("driverLibrary"));
    driverDock = newDock(window, "Driver", "driverDock", left, movableFloatable, left | right,
                         libraryHolder(window, driverLibrary, 1), true);

    outputDock =
        newDock(window, "Output", "outputDock", bottom, withVerticalTitle, bottom, outputLog);

    sourceFilesTree = new MyTreeWidget(window);
    sourceFilesTree->setObjectName(QStringLiteral("sourceFilesTree"));
    sourceFilesDock = newDock(window, "Source Files", "sourceFilesDock", left, movableFloatable,
                              left, sourceFilesTree);
    viewSourceFilesTree = new MyTreeWidget(window);
    viewSourceFilesTree->setObjectName(QStringLiteral("viewSourceFilesTree"));
    viewSourceFilesDock = newDock(window, "View Source Files", "viewSourceFilesDock", left,
                                  movableFloatable, left, viewSourceFilesTree);

    interfaceTree = new InterfaceTree(window);
    interfaceTree->setObjectName(QStringLiteral("interfaceTree"));
    interfaceTree->setItemsExpandable(true);
    interfaceDock = newDock(window, "Task Interface", "interfaceDock", left, movableFloatable, left,
                            interfaceTree);

    varList = newList(window, "varList", QAbstractItemView::SingleSelection);
    varListDock =
        newDock(window, "Var\\Function List", "varListDock", left, movableFloatable, left, varList);
    errorList = newList(window, "errorList", QAbstractItemView::SingleSelection);
    errorDock = newDock(window, "Error", "errorDock", bottom,
                        QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetVerticalTitleBar,
                        bottom, errorList);
    findPane = new QWidget(window);
    findPane->setObjectName(QStringLiteral("findPane"));
    findDock = newDock(window, "Find", "findDock", bottom, QDockWidget::DockWidgetVerticalTitleBar,
                       bottom, findPane);

    window->tabifyDockWidget(disassemblyDock, registerDock);
    window->tabifyDockWidget(registerDock, localDock);
    window->tabifyDockWidget(localDock, breakpointDock);
    window->tabifyDockWidget(breakpointDock, watchDock);
    window->tabifyDockWidget(outputDock, errorDock);
    window->tabifyDockWidget(errorDock, findDock);
    window->tabifyDockWidget(findDock, xprintfDock);

    window->setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    window->setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    window->setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);
    window->setTabShape(QTabWidget::Rounded);
}

MainDocks::~MainDocks() = default;

QList<QDockWidget*> MainDocks::viewMenuDocks() const
{
    return {outputDock, xprintfDock, disassemblyDock, taskDock, sourceFilesDock};
}

QWidget* MainDocks::buildTracePanel(TraceLogView* log)
{
    auto* panel = new QWidget(m_window);
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(1);
    row->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    traceSelector = new QComboBox(panel);
    traceSelector->setObjectName(QStringLiteral("traceSelector"));
    traceSelector->hide();
    column->addWidget(traceSelector);
    traceValueTree = new QTreeWidget(panel);
    traceValueTree->setObjectName(QStringLiteral("traceValueTree"));
    traceValueTree->setMaximumWidth(300);
    traceValueTree->setSortingEnabled(true);
    traceValueTree->setColumnCount(2);
    traceValueTree->setHeaderHidden(true);
    // Rows of one line each: a value that changes a hundred times a second
    // must not make the view measure its row again.
    traceValueTree->setUniformRowHeights(true);
    column->addWidget(traceValueTree);
    row->addLayout(column);

    tracePanel = new QWidget(panel);
    tracePanel->setObjectName(QStringLiteral("tracePanel"));
    row->addWidget(tracePanel);
    traceLog = log;
    row->addWidget(log);
    return panel;
}
