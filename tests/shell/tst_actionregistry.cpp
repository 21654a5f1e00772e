// A subsystem's commands reach the window's menus and tool bars through the
// service host, by id, without a field of their own in the window.

#include "services/servicehost.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QToolBar>

#include <memory>

class TestActionRegistry : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the menu id and the tool bar id of one registration and whether it succeeds;
    // an empty id places the action nowhere, while an id the window does not know makes the whole
    // registration fail.
    void registeredActionIsPlacedWhereItsIdsSay_data()
    {
        QTest::addColumn<QString>("menuId");
        QTest::addColumn<QString>("toolBarId");
        QTest::addColumn<bool>("taken");
        QTest::newRow("board menu, main tool bar") << "board"
                                                   << "main" << true;
        QTest::newRow("debug tool bar only") << ""
                                             << "debug" << true;
        QTest::newRow("nowhere") << ""
                                 << "" << true;
        // The unknown menu id refuses the action even though "main" is a known tool bar, so that
        // tool bar stays without it, as the taken && ... checks below require.
        QTest::newRow("unknown menu") << "tools"
                                      << "main" << false;
        QTest::newRow("unknown tool bar") << "board"
                                          << "side" << false;
    }

    void registeredActionIsPlacedWhereItsIdsSay()
    {
        QFETCH(QString, menuId);
        QFETCH(QString, toolBarId);
        QFETCH(bool, taken);
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The registration goes through the ServiceHost interface, as a subsystem would make it,
        // and is then read back from the window itself.
        ServiceHost* host = window.get();
        QAction flash(QStringLiteral("Flash"));
        QCOMPARE(host->registerAction(QStringLiteral("build.flash"), &flash, menuId, toolBarId),
                 taken);
        // A refused registration leaves the id unbound, so the lookup yields nullptr rather than
        // the action.
        QCOMPARE(window->registeredAction(QStringLiteral("build.flash")), taken ? &flash : nullptr);
        MainActions* a = window->actions();
        // Every container is checked in every row, so an action that lands in a wrong menu or tool
        // bar also fails the row.
        QCOMPARE(a->boardMenu->actions().contains(&flash), taken && menuId == "board");
        QCOMPARE(a->mainToolBar->actions().contains(&flash), taken && toolBarId == "main");
        QCOMPARE(a->debugToolBar->actions().contains(&flash), taken && toolBarId == "debug");
    }

    void anIdIsTakenUntilItsActionGoes()
    {
        MainControl control(QStringLiteral("English"), shellTestServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The first action lives on the heap so that it can be destroyed below while the window is
        // still alive.
        auto first = std::make_unique<QAction>(QStringLiteral("Flash"));
        QAction second(QStringLiteral("Flash again"));
        const QString id = QStringLiteral("build.flash");
        QVERIFY(window->registerAction(id, first.get(), QStringLiteral("board"), QString()));
        // A second action under an id that is already taken is refused and is not added to the
        // board menu either.
        QVERIFY(!window->registerAction(id, &second, QStringLiteral("board"), QString()));
        QVERIFY(!window->actions()->boardMenu->actions().contains(&second));
        // An empty id and a null action are both refused.
        QVERIFY(!window->registerAction(QString(), &second, QString(), QString()));
        QVERIFY(!window->registerAction(QStringLiteral("other"), nullptr, QString(), QString()));

        // Destroying the registered action frees its id: the lookup then returns nullptr, and the
        // same id can be bound to another action.
        first.reset();
        QCOMPARE(window->registeredAction(id), nullptr);
        QVERIFY(window->registerAction(id, &second, QStringLiteral("board"), QString()));
        QCOMPARE(window->registeredAction(id), &second);
    }
};

QTEST_MAIN(TestActionRegistry)
#include "tst_actionregistry.moc"
