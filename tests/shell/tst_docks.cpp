// The docks of a main window as a new window shows them.

#include "diagram/interfacetree.h"
#include "shell/docks/corvanelist.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/outputview.h"
#include "shell/docks/tracelogview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLayout>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

using Features = QDockWidget::DockWidgetFeatures;

// Short aliases for the flags, so each data row below can combine them into an int.
constexpr Features movable = QDockWidget::DockWidgetMovable;
constexpr Features floatable = QDockWidget::DockWidgetFloatable;
constexpr Features vertical = QDockWidget::DockWidgetVerticalTitleBar;

// Creates the parent folders, then the file with no content. A failed QVERIFY here returns only
// from touch, and QTest still records the failure.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

} // namespace

// Checks how a new MainWindow builds, places, fills and shows its fifteen docks. init gives each
// test function a fresh window inside its own working folder, and cleanup takes it down again.
class TestDocks : public QObject
{
    Q_OBJECT

private slots:
    // The libraries look under the working folder, so each window starts in
    // a folder of its own.
    void init()
    {
        // A new temporary folder per test function, so library files from one test never reach the
        // next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // Saved so cleanup can restore the working folder the run started in.
        m_previous = QDir::currentPath();
        // Each library gets exactly one file; librariesListTheWorkingFolder counts on these two.
        touch(m_dir->path() + QStringLiteral("/libs/task/pumps/motor.task"));
        touch(m_dir->path() + QStringLiteral("/libs/driver/F1/gpio.driver"));
        // Changed only after the files exist, so the window's libraries find them when it is
        // created.
        QVERIFY(QDir::setCurrent(m_dir->path()));
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), shellTestServices());
        m_window = m_control->newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    void cleanup()
    {
        // The window goes first, then its control. The working folder is restored before the
        // temporary folder is removed, so the folder being deleted is no longer the current one.
        delete m_window;
        m_control.reset();
        QDir::setCurrent(m_previous);
        m_dir.reset();
    }

    // One row per dock, in creation order. Area is where the new window put it; allowed and
    // features are flag masks as ints; shown and filled describe the dock before the test touches
    // it.
    void eachDockAsItIsMade_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("area");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<int>("features");
        QTest::addColumn<bool>("shown");
        // Filled at once; the others get their content when first shown or
        // first asked for.
        QTest::addColumn<bool>("filled");
        // Flags as plain ints, because the columns are int. Row 7, for example, expects taskDock
        // on the left, allowed left or right (0x1 | 0x2), movable and floatable, shown and filled.
        const int all = Qt::AllDockWidgetAreas;
        const int left = Qt::LeftDockWidgetArea;
        const int right = Qt::RightDockWidgetArea;
        const int bottom = Qt::BottomDockWidgetArea;
        const int mf = int(movable | floatable);
        const int mfv = int(movable | floatable | vertical);
        QTest::newRow("1") << "xprintfDock"
                           << "xprintf" << bottom << all << mfv << false << false;
        QTest::newRow("2") << "disassemblyDock"
                           << "Disassembly" << right << right << mf << false << false;
        QTest::newRow("3") << "registerDock"
                           << "Register" << right << right << mf << false << false;
        QTest::newRow("4") << "localDock"
                           << "Local" << right << right << mf << false << false;
        QTest::newRow("5") << "breakpointDock"
                           << "breakpoint" << right << right << mf << false << false;
        QTest::newRow("6") << "watchDock"
                           << "watch" << right << right << mf << false << false;
        QTest::newRow("7") << "taskDock"
                           << "Task" << left << (left | right) << mf << true << true;
        QTest::newRow("8") << "driverDock"
                           << "Driver" << left << (left | right) << mf << true << true;
        QTest::newRow("9") << "outputDock"
                           << "Output" << bottom << bottom << mfv << false << false;
        QTest::newRow("10") << "sourceFilesDock"
                            << "Source Files" << left << left << mf << false << false;
        QTest::newRow("11") << "viewSourceFilesDock"
                            << "View Source Files" << left << left << mf << false << false;
        QTest::newRow("12") << "interfaceDock"
                            << "Task Interface" << left << left << mf << false << false;
        QTest::newRow("13") << "varListDock"
                            << "Var\\Function List" << left << left << mf << false << false;
        // The Error dock is movable with a vertical title bar but cannot float; the Find dock
        // below can do neither.
        QTest::newRow("14") << "errorDock"
                            << "Error" << bottom << bottom << int(movable | vertical) << false
                            << false;
        QTest::newRow("15") << "findDock"
                            << "Find" << bottom << bottom << int(vertical) << false << false;
    }

    void eachDockAsItIsMade()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(int, area);
        QFETCH(int, allowed);
        QFETCH(int, features);
        QFETCH(bool, shown);
        QFETCH(bool, filled);
        // Looked up by object name among the window's direct children, so each dock's objectName
        // must equal the field column.
        auto* dock = m_window->findChild<QDockWidget*>(field, Qt::FindDirectChildrenOnly);
        QVERIFY(dock);
        QCOMPARE(dock->windowTitle(), title);
        // dockWidgetArea is cast to int to compare against the data column.
        QCOMPARE(int(m_window->dockWidgetArea(dock)), area);
        QCOMPARE(int(dock->allowedAreas()), allowed);
        QCOMPARE(int(dock->features()), features);
        QCOMPARE(dock->isVisible(), shown);
        // hasContent is static and looks only at the dock, so it can be asked before the dock is
        // shown.
        QCOMPARE(MainDocks::hasContent(dock), filled);
        // Shown for the first time, the dock shows its content at once.
        dock->show();
        QVERIFY(dock->widget());
        QVERIFY(dock->widget()->isVisible());
    }

    // findChildren lists direct children in the order they were added, so the titles give the
    // creation order, which matches the data rows 1 to 15.
    void docksAreMadeInTableOrder()
    {
        QStringList titles;
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly)) {
            titles << dock->windowTitle();
        }
        QCOMPARE(titles,
                 (QStringList{"xprintf", "Disassembly", "Register", "Local", "breakpoint", "watch",
                              "Task", "Driver", "Output", "Source Files", "View Source Files",
                              "Task Interface", "Var\\Function List", "Error", "Find"}));
    }

    void tabGroupsCornersAndShape()
    {
        MainDocks* d = m_window->docks();
        // Hidden docks keep their tab place but are not listed as tabified.
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>()) {
            dock->show();
        }
        // tabifiedDockWidgets leaves out the dock it is asked about, so the right group is the
        // watch dock plus these four.
        const QList<QDockWidget*> right = m_window->tabifiedDockWidgets(d->watchDock);
        for (QDockWidget* dock :
             {d->disassemblyDock, d->registerDock, d->localDock, d->breakpointDock}) {
            QVERIFY2(right.contains(dock), qPrintable(dock->windowTitle()));
        }
        const QList<QDockWidget*> bottom = m_window->tabifiedDockWidgets(d->xprintfDock);
        for (QDockWidget* dock : {d->outputDock, d->errorDock, d->findDock}) {
            QVERIFY2(bottom.contains(dock), qPrintable(dock->windowTitle()));
        }
        // The bottom and right stacks stay apart.
        QVERIFY(!bottom.contains(d->watchDock));
        // The left area takes both left corners, so the library docks run the full height; the
        // bottom-right corner goes to the bottom area.
        QCOMPARE(m_window->corner(Qt::BottomLeftCorner), Qt::LeftDockWidgetArea);
        QCOMPARE(m_window->corner(Qt::TopLeftCorner), Qt::LeftDockWidgetArea);
        QCOMPARE(m_window->corner(Qt::BottomRightCorner), Qt::BottomDockWidgetArea);
        QCOMPARE(m_window->tabShape(), QTabWidget::Rounded);
        // The Driver dock sits below the Task dock, not beside it.
        QVERIFY(d->driverDock->geometry().top() >= d->taskDock->geometry().bottom());
        QVERIFY(m_window->findTimer().isSingleShot());
    }

    // The tab stacks form when one of their docks is first shown, also when
    // the docks' lists were filled while hidden.
    void stacksFormWhenTheirDocksAreShown_data()
    {
        QTest::addColumn<bool>("askedFirst");
        QTest::newRow("shown") << false;
        QTest::newRow("filled while hidden, then shown") << true;
    }

    // With askedFirst, four lists are filled while their docks are still hidden; the stacks must
    // form the same way either way.
    void stacksFormWhenTheirDocksAreShown()
    {
        QFETCH(bool, askedFirst);
        MainDocks* d = m_window->docks();
        if (askedFirst) {
            d->registerList()->addItem(QStringLiteral("r0 0x0"));
            d->watchList()->addItem(QStringLiteral("counter 1"));
            d->errorList()->addItem(QStringLiteral("line 3 column 1 error x"));
            // logLine writes into the Output dock's view; logsSitInTheirDocks checks that path.
            m_window->logLine(QStringLiteral("built"));
        }
        d->registerDock->show();
        d->watchDock->show();
        // The View menu's toggle shows the Output dock.
        d->outputDock->toggleViewAction()->trigger();
        d->errorDock->show();
        // Register joins the watch stack and Output joins the error stack, and the two stacks stay
        // separate.
        QVERIFY(m_window->tabifiedDockWidgets(d->watchDock).contains(d->registerDock));
        QVERIFY(m_window->tabifiedDockWidgets(d->errorDock).contains(d->outputDock));
        QVERIFY(!m_window->tabifiedDockWidgets(d->errorDock).contains(d->watchDock));
        // The content of each dock, not just the dock, must be visible once the stacks have
        // formed.
        for (QDockWidget* dock : {d->registerDock, d->watchDock, d->outputDock, d->errorDock}) {
            QVERIFY2(dock->widget()->isVisible(), qPrintable(dock->objectName()));
        }
    }

    // A window state places the docks as it says, stacks not yet formed
    // included: the xprintf dock saved in the top area stays there.
    void restoredStateKeepsItsOwnArrangement()
    {
        MainDocks* d = m_window->docks();
        d->outputDock->show();
        d->xprintfDock->show();
        // Moved to the top area after being shown, so it leaves the bottom stack before the state
        // is saved.
        m_window->addDockWidget(Qt::TopDockWidgetArea, d->xprintfDock);
        QVERIFY(!m_window->tabifiedDockWidgets(d->outputDock).contains(d->xprintfDock));
        const QByteArray state = m_window->saveState();

        // A second window from the same control starts from a fresh layout, which restoreState
        // then overrides.
        MainWindow* second = m_control->newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        // restoreState returns false when the state cannot be applied.
        QVERIFY(second->restoreState(state));
        MainDocks* e = second->docks();
        QVERIFY(e->outputDock->isVisible());
        QVERIFY(e->xprintfDock->isVisible());
        // The restored xprintf dock keeps the top area rather than joining its usual bottom stack.
        QCOMPARE(second->dockWidgetArea(e->xprintfDock), Qt::TopDockWidgetArea);
        QCOMPARE(second->dockWidgetArea(e->outputDock), Qt::BottomDockWidgetArea);
        QVERIFY(!second->tabifiedDockWidgets(e->outputDock).contains(e->xprintfDock));
        // The Error dock, hidden in the state, shows in its tab place.
        e->errorDock->show();
        // Error, shown for the first time after the restore, still joins Output's stack.
        QVERIFY(second->tabifiedDockWidgets(e->errorDock).contains(e->outputDock));
        // Deleted here because cleanup deletes only m_window.
        delete second;
    }

    void contentsOfTheDocks()
    {
        MainDocks* d = m_window->docks();
        // The exact style string each debug list must carry, compared as text.
        const QString style =
            QStringLiteral("QListView::item:selected{background-color:rgba(255,0,0,100)}");
        // Disassembly allows one selected row; the other four debug lists allow many.
        QCOMPARE(d->disassemblyList()->selectionMode(), QAbstractItemView::SingleSelection);
        for (QListWidget* list :
             {d->registerList(), d->localList(), d->breakpointList(), d->watchList()}) {
            QCOMPARE(list->selectionMode(), QAbstractItemView::MultiSelection);
        }
        for (QListWidget* list : {d->disassemblyList(), d->registerList(), d->localList(),
                                  d->breakpointList(), d->watchList()}) {
            QCOMPARE(list->styleSheet(), style);
        }
        QCOMPARE(d->varList()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(d->errorList()->selectionMode(), QAbstractItemView::SingleSelection);
        QVERIFY(d->interfaceTree()->isHeaderHidden());
        MyTreeWidget* sourceFiles = d->sourceFilesTree();
        MyTreeWidget* viewSourceFiles = d->viewSourceFilesTree();
        QWidget* findPane = d->findPane();
        // The trees are set directly as the dock widgets, with no wrapper widget between.
        QCOMPARE(d->sourceFilesDock->widget(), sourceFiles);
        QCOMPARE(d->viewSourceFilesDock->widget(), viewSourceFiles);
        QVERIFY(sourceFiles->isHeaderHidden());
        QCOMPARE(d->findDock->widget(), findPane);

        // Task's layout has no spacing and no margins, while Driver's has a spacing of 1.
        QCOMPARE(d->taskDock->widget()->layout()->spacing(), 0);
        QCOMPARE(d->driverDock->widget()->layout()->spacing(), 1);
        QCOMPARE(d->taskDock->widget()->layout()->contentsMargins(), QMargins());
        QCOMPARE(d->taskLibrary->parentWidget(), d->taskDock->widget());
        QCOMPARE(d->driverLibrary->parentWidget(), d->driverDock->widget());
    }

    void librariesListTheWorkingFolder()
    {
        MainDocks* d = m_window->docks();
        // The path is built from m_dir, because init made that folder the working folder.
        QCOMPARE(d->taskLibrary->folder(), m_dir->path() + QStringLiteral("/libs/task"));
        QCOMPARE(d->taskLibrary->count(), 1);
        // The item text is the file's base name: motor.task lists as "motor".
        QCOMPARE(d->taskLibrary->item(0)->text(), QStringLiteral("motor"));
        QCOMPARE(d->driverLibrary->pattern(), QStringLiteral("*.driver"));
        QCOMPARE(d->driverLibrary->count(), 1);
        QCOMPARE(d->driverLibrary->item(0)->text(), QStringLiteral("gpio"));
    }

    void tracePanelOfTheXprintfDock()
    {
        MainDocks* d = m_window->docks();
        // The trace selector starts hidden.
        QVERIFY(d->traceSelector()->isHidden());
        QCOMPARE(d->traceValueTree()->maximumWidth(), 300);
        QVERIFY(d->traceValueTree()->isSortingEnabled());
        QCOMPARE(d->traceValueTree()->columnCount(), 2);
        QVERIFY(d->traceValueTree()->isHeaderHidden());
        QWidget* panel = d->xprintfDock->widget();
        // The xprintf panel is a row layout whose second item, index 1, is the trace panel.
        auto* row = qobject_cast<QHBoxLayout*>(panel->layout());
        QVERIFY(row);
        QCOMPARE(row->spacing(), 1);
        QCOMPARE(row->itemAt(1)->widget(), d->tracePanel());
        // The selector can be found from the window by its object name, "traceSelector".
        QCOMPARE(m_window->findChild<QComboBox*>(QStringLiteral("traceSelector")),
                 d->traceSelector());
    }

    // The window as it starts, with the libraries stacked on the left, for a
    // person to look at.
    void pictureOfTheWindowAtStart()
    {
        // Saved next to the test binary, for a person to look at rather than for comparison.
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/pictures");
        QVERIFY(QDir().mkpath(folder));
        // The first library row is selected, so the picture shows a selection.
        m_window->docks()->taskLibrary->setCurrentRow(0);
        QVERIFY(m_window->grab().save(folder + QStringLiteral("/docks_at_start.png")));
    }

    void viewMenuTogglesFiveDocks()
    {
        // The last six View menu entries are a separator followed by five dock toggles, which is
        // why there must be more than six entries.
        const QList<QAction*> entries = m_window->actions()->viewMenu->actions();
        QVERIFY(entries.size() > 6);
        const QList<QAction*> tail = entries.mid(entries.size() - 6);
        QVERIFY(tail.first()->isSeparator());
        QStringList texts;
        for (const QAction* entry : tail.mid(1)) {
            texts << entry->text();
        }
        QCOMPARE(texts, (QStringList{"Output", "xprintf", "Disassembly", "Task", "Source Files"}));

        MainDocks* d = m_window->docks();
        // In tail, index 0 is the separator, 1 is Output, 2 xprintf, 3 Disassembly, 4 Task and 5
        // Source Files.
        QAction* output = tail.at(1);
        QVERIFY(output->isCheckable());
        QVERIFY(!output->isChecked());
        // The Output toggle starts unchecked but enabled, and triggering it shows the hidden dock.
        QVERIFY(output->isEnabled());
        output->trigger();
        QVERIFY(d->outputDock->isVisible());
        QVERIFY(output->isChecked());
        QAction* task = tail.at(4);
        // Task is checked at start because its dock is shown. Triggering it hides only the Task
        // dock; Driver stays visible.
        QVERIFY(task->isChecked());
        task->trigger();
        QVERIFY(!d->taskDock->isVisible());
        QVERIFY(d->driverDock->isVisible());
    }

    void logsSitInTheirDocks()
    {
        MainDocks* d = m_window->docks();
        // Neither log exists before it is written to or shown; a line
        // written while the Output dock is hidden shows with the dock.
        QVERIFY(!MainDocks::hasContent(d->outputDock));
        QVERIFY(!d->hasTraceLog());
        // The line is kept while the Output dock is hidden and appears once the dock is shown.
        m_window->logLine(QStringLiteral("written while hidden"));
        QCOMPARE(d->outputDock->widget(), m_window->outputView());
        QVERIFY(!m_window->outputView()->isVisible());
        d->outputDock->show();
        QVERIFY(m_window->outputView()->isVisible());
        QVERIFY(
            m_window->outputView()->toPlainText().contains(QStringLiteral("written while hidden")));
        // Asking for traceLog creates the log, which hasTraceLog reported missing before.
        QVERIFY(d->traceLog());
        // The trace log is a widget of its own, apart from the output view.
        QVERIFY(static_cast<QWidget*>(d->traceLog()) != m_window->outputView());
        // The trace log waits hidden for its panel and shows with it.
        d->traceLog()->log(QStringLiteral("before the panel"));
        QVERIFY(!d->traceLog()->isVisible());
        d->xprintfDock->show();
        // Showing the xprintf dock moves the trace log into the dock's panel, and the line logged
        // earlier is still there.
        QCOMPARE(d->traceLog()->parentWidget(), d->xprintfDock->widget());
        QVERIFY(d->traceLog()->isVisible());
        QVERIFY(d->traceLog()->toPlainText().contains(QStringLiteral("before the panel")));
    }

    // A list filled before its dock was ever shown keeps what it was given,
    // and shows it with the dock.
    void contentAskedForWhileHiddenShowsWithTheDock()
    {
        MainDocks* d = m_window->docks();
        QVERIFY(!MainDocks::hasContent(d->errorDock));
        d->errorList()->addItem(QStringLiteral("line 3 column 1 error x"));
        // Adding one item makes the hidden Error dock count as having content.
        QVERIFY(MainDocks::hasContent(d->errorDock));
        QVERIFY(!d->errorDock->isVisible());
        d->errorDock->show();
        QCOMPARE(d->errorDock->widget(), d->errorList());
        QVERIFY(d->errorList()->isVisible());
        QCOMPARE(d->errorList()->count(), 1);
    }

    // A saved window state names the docks; restored into a new window, every
    // dock it shows comes with its content, laid out in the dock.
    void restoredStateShowsTheDocksWithTheirContent()
    {
        // Every dock is shown before saving, so the state names all of them as visible.
        for (QDockWidget* dock : m_window->findChildren<QDockWidget*>()) {
            dock->show();
        }
        const QByteArray state = m_window->saveState();
        MainWindow* second = m_control->newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(second));
        QVERIFY(second->restoreState(state));
        const QList<QDockWidget*> docks = second->findChildren<QDockWidget*>();
        // The count, 15, matches the fifteen rows of eachDockAsItIsMade_data.
        QCOMPARE(docks.size(), 15);
        for (QDockWidget* dock : docks) {
            QVERIFY2(dock->isVisible(), qPrintable(dock->objectName()));
            QVERIFY2(dock->widget() && dock->widget()->isVisible(), qPrintable(dock->objectName()));
        }
        // Polled with QTRY, because the list only gets a width once the layout has run in the
        // event loop.
        QTRY_VERIFY(second->docks()->breakpointList()->width() > 0);
        // Deleted here because cleanup deletes only m_window.
        delete second;
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previous;
    std::unique_ptr<MainControl> m_control;
    // A QPointer, so it reads null once the window is destroyed, and the delete in cleanup then
    // does nothing.
    QPointer<MainWindow> m_window;
};

QTEST_MAIN(TestDocks)
#include "tst_docks.moc"
