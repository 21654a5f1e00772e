#include "filedialogs.h"
#include "maincontrol.h"
#include "mainwindow.h"
#include "project.h"
#include "servicefactory.h"

#include <QApplication>
#include <QPointer>
#include <QStackedWidget>
#include <QTest>

namespace {

// Stand-ins everywhere, and no file dialogs: a dialog counts as cancelled.
ServiceFactory testServices()
{
    ServiceFactory services = ServiceFactory::standIns();
    services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    return services;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void newWindowShowsTheConnectionViewWithoutProject()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->viewKind, 1);
        QCOMPARE(window->canvasMode, 0);
        QVERIFY(!window->project);
        QCOMPARE(window->centralStack->count(), 3);
        QCOMPARE(window->centralStack->currentIndex(), 0);
        QCOMPARE(window->centralStack->currentWidget(), window->canvasPage);
        QCOMPARE(window->font().family(), QStringLiteral("Calibri"));
        QCOMPARE(window->font().pointSize(), 12);
        QVERIFY(window->isMaximized());
        QCOMPARE(window->interfaceLanguage, QStringLiteral("English"));
        QCOMPARE(MainWindow::lastMainWindow(), window.data());
        delete window;
        QVERIFY(!MainWindow::lastMainWindow());
    }

    void takenProjectKnowsItsWindow()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        window->fileNew();
        QVERIFY(window->project);
        QCOMPARE(window->project->window, static_cast<ProjectWindow*>(window.data()));
        QVERIFY(window->project->zarnMachine);
        QPointer<Project> project = window->project;
        window->closeProject();
        QVERIFY(project.isNull());
        QVERIFY(!window->project);
        delete window;
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
