/*
 * Builds every dock of a main window and puts off the costly parts until they are needed. The
 * constructor makes each dock with newDock and, for docks hidden at start, registers a maker
 * through makeLater and the tab groups through stackLater. Both install this object as the dock's
 * event filter, so a dock's first Show runs formStackOf and then ensureContent. Each content
 * accessor also calls ensureContent, which runs the dock's maker at most once, places the widget
 * and emits contentMade. m_makers, m_stacks and m_forming are the state these paths share.
 */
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
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMainWindow>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Features = QDockWidget::DockWidgetFeatures;

// Neither set has DockWidgetClosable, so no dock made here offers a close button; the bottom docks
// add a vertical title bar to save height.
constexpr Features movableFloatable =
    QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable;
constexpr Features withVerticalTitle = movableFloatable | QDockWidget::DockWidgetVerticalTitleBar;

// Half-transparent red, so a selected row keeps its own colours readable.
const char* const debuggerListStyle =
    "QListView::item:selected{background-color:rgba(255,0,0,100)}";

// The name becomes the object name that QMainWindow::saveState and restoreState use to match
// docks. With shown left false the dock starts hidden.
QDockWidget* newDock(QMainWindow* window, const char* title, const char* name,
                     Qt::DockWidgetArea area, Features features, Qt::DockWidgetAreas allowed,
                     bool shown = false)
{
    // Titles are translated in the "MainWindow" context.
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
    // Hidden before the window is first shown, so the dock does not appear until the View menu,
    // the refresh or a restored state shows it.
    if (!shown) {
        dock->hide();
    }
    return dock;
}

void place(QDockWidget* dock, QWidget* content)
{
    dock->setWidget(content);
    // A content made while its dock was hidden shows with the dock.
    content->show();
}

// Parented to the window only for the moment; QDockWidget::setWidget reparents it into its dock.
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

// Creation order is addition order: docks added to the same area stack in that order until the tab
// stacks are formed.
MainDocks::MainDocks(QMainWindow* window, const QString& workFolder)
    : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("mainDocks"));
    const auto all = Qt::AllDockWidgetAreas;
    const auto right = Qt::RightDockWidgetArea;
    const auto left = Qt::LeftDockWidgetArea;
    const auto bottom = Qt::BottomDockWidgetArea;

    // The xprintf panel takes the trace log, which traceLog() may already have made and filled
    // while hidden.
    xprintfDock = newDock(window, "xprintf", "xprintfDock", bottom, withVerticalTitle, all);
    makeLater(xprintfDock, [this] { return buildTracePanel(traceLog()); });

    // The debugger's docks, each a list of its own.
    const auto debuggerDock = [this, window, right](const char* title, const char* name,
                                                    const char* listName, QListWidget*& list,
                                                    QAbstractItemView::SelectionMode mode) {
        QDockWidget* dock = newDock(window, title, name, right, movableFloatable, right);
        // list refers to a member of this object, so the maker both stores the new list there and
        // returns it. Debugger docks may live only in the right area.
        makeLater(dock, [window, listName, &list, mode] {
            return list = debuggerList(window, listName, mode);
        });
        return dock;
    };
    // Disassembly selects one row at a time; the other four debugger lists allow several rows to
    // be selected.
    disassemblyDock = debuggerDock("Disassembly", "disassemblyDock", "disassemblyList",
                                   m_disassemblyList, QAbstractItemView::SingleSelection);
    registerDock = debuggerDock("Register", "registerDock", "registerList", m_registerList,
                                QAbstractItemView::MultiSelection);
    localDock = debuggerDock("Local", "localDock", "localList", m_localList,
                             QAbstractItemView::MultiSelection);
    breakpointDock = debuggerDock("breakpoint", "breakpointDock", "breakpointList",
                                  m_breakpointList, QAbstractItemView::MultiSelection);
    watchDock = debuggerDock("watch", "watchDock", "watchList", m_watchList,
                             QAbstractItemView::MultiSelection);

    // The working folder's libraries when it has them, else the program's.
    const auto library = [&workFolder](const QString& relative) {
        // For example, with workFolder "/w" and "libs/task", "/w/libs/task" is used when it is a
        // directory, else programFile("libs/task").
        const QString own = workFolder + QLatin1Char('/') + relative;
        return QFileInfo(own).isDir() ? own : programFile(relative);
    };
    taskLibrary =
        new CorvaneList(window, library(QStringLiteral("libs/task")), QStringLiteral("*.task"));
    taskLibrary->setObjectName(QStringLiteral("taskLibrary"));
    // The library docks are shown and filled at once, so they get no maker and no event filter.
    taskDock = newDock(window, "Task", "taskDock", left, movableFloatable, left | right, true);
    place(taskDock, libraryHolder(window, taskLibrary, 0));
    driverLibrary =
        new CorvaneList(window, library(QStringLiteral("libs/driver")), QStringLiteral("*.driver"));
    driverLibrary->setObjectName(QStringLiteral("driverLibrary"));
    driverDock =
        newDock(window, "Driver", "driverDock", left, movableFloatable, left | right, true);
    place(driverDock, libraryHolder(window, driverLibrary, 1));

    outputDock = newDock(window, "Output", "outputDock", bottom, withVerticalTitle, bottom);
    makeLater(outputDock, [this, window] { return m_outputLog = new OutputView(window); });

    sourceFilesDock =
        newDock(window, "Source Files", "sourceFilesDock", left, movableFloatable, left);
    makeLater(sourceFilesDock, [this, window] {
        m_sourceFilesTree = new MyTreeWidget(window);
        m_sourceFilesTree->setObjectName(QStringLiteral("sourceFilesTree"));
        return m_sourceFilesTree;
    });
    viewSourceFilesDock =
        newDock(window, "View Source Files", "viewSourceFilesDock", left, movableFloatable, left);
    makeLater(viewSourceFilesDock, [this, window] {
        m_viewSourceFilesTree = new MyTreeWidget(window);
        m_viewSourceFilesTree->setObjectName(QStringLiteral("viewSourceFilesTree"));
        return m_viewSourceFilesTree;
    });

    interfaceDock =
        newDock(window, "Task Interface", "interfaceDock", left, movableFloatable, left);
    makeLater(interfaceDock, [this, window] {
        m_interfaceTree = new InterfaceTree(window);
        m_interfaceTree->setObjectName(QStringLiteral("interfaceTree"));
        m_interfaceTree->setItemsExpandable(true);
        return m_interfaceTree;
    });

    varListDock =
        newDock(window, "Var\\Function List", "varListDock", left, movableFloatable, left);
    makeLater(varListDock, [this, window] {
        return m_varList = newList(window, "varList", QAbstractItemView::SingleSelection);
    });
    // Error can be moved but not floated; Find below can be neither moved nor floated.
    errorDock =
        newDock(window, "Error", "errorDock", bottom,
                QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetVerticalTitleBar, bottom);
    makeLater(errorDock, [this, window] {
        return m_errorList = newList(window, "errorList", QAbstractItemView::SingleSelection);
    });
    findDock = newDock(window, "Find", "findDock", bottom, QDockWidget::DockWidgetVerticalTitleBar,
                       bottom);
    makeLater(findDock, [this, window] {
        m_findPane = new QWidget(window);
        m_findPane->setObjectName(QStringLiteral("findPane"));
        return m_findPane;
    });

    // Each list is one stack whose first dock becomes the first tab; its position in m_stacks is
    // the index that stackLater's connections keep.
    stackLater({disassemblyDock, registerDock, localDock, breakpointDock, watchDock});
    stackLater({outputDock, errorDock, findDock, xprintfDock});

    // The left area takes both left corners, so left docks run the full window height; the bottom
    // area takes the bottom-right corner.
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

bool MainDocks::hasContent(const QDockWidget* dock)
{
    // False for a null dock as well as for an empty one.
    return dock && dock->widget();
}

void MainDocks::makeLater(QDockWidget* dock, std::function<QWidget*()> make)
{
    // QHash::insert replaces any maker already registered for the same dock.
    m_makers.insert(dock, std::move(make));
    // Shown by the View menu, the refresh, a command or a restored state:
    // the content is there before the dock's first paint.
    dock->installEventFilter(this);
}

void MainDocks::stackLater(const QList<QDockWidget*>& docks)
{
    // The index stays valid because stacks are only ever appended, never removed.
    const int index = int(m_stacks.size());
    m_stacks.append({docks, false});
    for (QDockWidget* dock : docks) {
        dock->installEventFilter(this);
        // Moved by anyone but the forming: a window state being restored.
        connect(dock, &QDockWidget::dockLocationChanged, this, [this, index] {
            if (!m_forming) {
                m_stacks[index].settled = true;
            }
        });
    }
}

// Each dock becomes a tab after the one before it, as when the stacks were
// formed at start.
void MainDocks::formStackOf(QDockWidget* dock)
{
    // A dock that belongs to no unsettled stack, a null dock included, leaves everything as it is.
    for (TabStack& stack : m_stacks) {
        if (stack.settled || !stack.docks.contains(dock)) {
            continue;
        }
        // Settled before the check below, so a stack found partly placed is never formed here
        // later.
        stack.settled = true;
        // A state being restored places the docks one by one: a stack some
        // of whose docks are not placed yet is the state's to place.
        for (QDockWidget* member : stack.docks) {
            if (m_window->dockWidgetArea(member) == Qt::NoDockWidgetArea) {
                return;
            }
        }
        m_forming = true;
        // For a stack {A, B, C, D} this tabifies A with B, B with C, then C with D, giving tabs in
        // list order.
        for (int i = 1; i < stack.docks.size(); ++i) {
            m_window->tabifyDockWidget(stack.docks.at(i - 1), stack.docks.at(i));
        }
        m_forming = false;
        return;
    }
}

void MainDocks::ensureContent(QDockWidget* dock)
{
    if (hasContent(dock)) {
        return;
    }
    // A dock without a maker is left empty; this covers docks whose maker already ran as well as
    // the library docks.
    const auto maker = m_makers.constFind(dock);
    if (maker == m_makers.constEnd()) {
        return;
    }
    // The maker is copied and erased before it runs, so a Show of the same dock raised while
    // make() builds the content finds no maker and cannot build it a second time.
    const std::function<QWidget*()> make = *maker;
    m_makers.erase(maker);
    place(dock, make());
    // Emitted after place, so a slot already finds the content as dock->widget().
    emit contentMade(dock);
}

bool MainDocks::eventFilter(QObject* watched, QEvent* event)
{
    // The stack is formed first, so the dock is laid out in its tab group, and its content exists
    // before its first paint.
    if (event->type() == QEvent::Show) {
        auto* dock = qobject_cast<QDockWidget*>(watched);
        formStackOf(dock);
        ensureContent(dock);
    }
    // Events are never consumed; the dock still handles its Show.
    return QObject::eventFilter(watched, event);
}

OutputView* MainDocks::outputLog()
{
    ensureContent(outputDock);
    return m_outputLog;
}

TraceLogView* MainDocks::traceLog()
{
    // Made on the first call and parented to the window, so lines written before the xprintf dock
    // ever shows are kept.
    if (!m_traceLog) {
        m_traceLog = new TraceLogView(m_window);
        // A direct child of the window until the trace panel takes it.
        m_traceLog->hide();
    }
    return m_traceLog;
}

QListWidget* MainDocks::disassemblyList()
{
    ensureContent(disassemblyDock);
    return m_disassemblyList;
}

QListWidget* MainDocks::registerList()
{
    ensureContent(registerDock);
    return m_registerList;
}

QListWidget* MainDocks::localList()
{
    ensureContent(localDock);
    return m_localList;
}

QListWidget* MainDocks::breakpointList()
{
    ensureContent(breakpointDock);
    return m_breakpointList;
}

QListWidget* MainDocks::watchList()
{
    ensureContent(watchDock);
    return m_watchList;
}

MyTreeWidget* MainDocks::sourceFilesTree()
{
    ensureContent(sourceFilesDock);
    return m_sourceFilesTree;
}

MyTreeWidget* MainDocks::viewSourceFilesTree()
{
    ensureContent(viewSourceFilesDock);
    return m_viewSourceFilesTree;
}

InterfaceTree* MainDocks::interfaceTree()
{
    ensureContent(interfaceDock);
    return m_interfaceTree;
}

QListWidget* MainDocks::varList()
{
    ensureContent(varListDock);
    return m_varList;
}

QListWidget* MainDocks::errorList()
{
    ensureContent(errorDock);
    return m_errorList;
}

QWidget* MainDocks::findPane()
{
    ensureContent(findDock);
    return m_findPane;
}

QComboBox* MainDocks::traceSelector()
{
    // The selector, the value tree and the panel are all set by buildTracePanel, so each of these
    // three accessors fills the xprintf dock first.
    ensureContent(xprintfDock);
    return m_traceSelector;
}

QTreeWidget* MainDocks::traceValueTree()
{
    ensureContent(xprintfDock);
    return m_traceValueTree;
}

QWidget* MainDocks::tracePanel()
{
    ensureContent(xprintfDock);
    return m_tracePanel;
}

// Lays out a row: a column holding the selector above the value tree, then the trace panel, then
// the log. Adding the log to this layout reparents it from the window into the panel.
QWidget* MainDocks::buildTracePanel(TraceLogView* log)
{
    auto* panel = new QWidget(m_window);
    auto* row = new QHBoxLayout(panel);
    row->setSpacing(1);
    row->setContentsMargins(0, 0, 0, 0);

    auto* column = new QVBoxLayout;
    column->setSpacing(1);
    column->setContentsMargins(0, 0, 0, 0);
    m_traceSelector = new QComboBox(panel);
    m_traceSelector->setObjectName(QStringLiteral("traceSelector"));
    // The selector starts hidden; it is shown from outside once a trace session needs it.
    m_traceSelector->hide();
    column->addWidget(m_traceSelector);
    m_traceValueTree = new QTreeWidget(panel);
    m_traceValueTree->setObjectName(QStringLiteral("traceValueTree"));
    // Capped at 300 pixels so the panel and the log keep the rest of the row.
    m_traceValueTree->setMaximumWidth(300);
    m_traceValueTree->setSortingEnabled(true);
    m_traceValueTree->setColumnCount(2);
    m_traceValueTree->setHeaderHidden(true);
    // Rows of one line each: a value that changes a hundred times a second
    // must not make the view measure its row again.
    m_traceValueTree->setUniformRowHeights(true);
    column->addWidget(m_traceValueTree);
    row->addLayout(column);

    m_tracePanel = new QWidget(panel);
    m_tracePanel->setObjectName(QStringLiteral("tracePanel"));
    row->addWidget(m_tracePanel);
    row->addWidget(log);
    // traceLog() hid the log when it was a bare child of the window, so it must be shown again
    // once it is part of the panel.
    log->show();
    return panel;
}
