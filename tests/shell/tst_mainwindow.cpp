/*
 * Drives MainWindow through a MainControl built with the shell test services. It covers window
 * construction, project ownership, the save question on close, options and settings files, key and
 * cursor state, status messages, work-folder removal, the server-program search and the program's
 * own service factory. Dialogs go through DialogRunner in test mode: each test queues with expect
 * what the next dialog should do, and cleanup checks that no queued handler is left. A window
 * whose close goes through is deleted by a deferred deletion, so tests flush posted events before
 * checking a QPointer to it.
 */
#include "canvasdrops.h"
#include "debug/codereader.h"
#include "debug/gdbmanager.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "editor/customtextedit.h"
#include "files/optionpages.h"
#include "files/options.h"
#include "firmware/stm32commands.h"
#include "livetrace/simulator.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "services/codeeditor.h"
#include "services/servicefactory.h"
#include "services/sourceviewer.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shell/seams/messageboxhandler.h"
#include "shelltestservices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

ServiceFactory testServices()
{
    return shellTestServices();
}

// How the test answers the save question.
enum class Answer
{
    // With None, no handler is queued and the test expects no dialog to run.
    None,
    Yes,
    No,
    Cancel,
    Escape
};

void answerSaveQuestion(Answer answer)
{
    // Queues a handler for the next dialog. The dialog must be a message box asking the save
    // question, and it is answered by clicking the chosen button or by pressing Escape on the box.
    DialogRunner::expect([answer](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("The file has been changed. Do you want to save it?"));
        switch (answer) {
        case Answer::Yes:
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
            break;
        case Answer::No:
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            break;
        case Answer::Cancel:
            QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
            break;
        case Answer::Escape:
            // Escape goes to the box itself; the data rows expect it to keep the window open, as
            // Cancel does.
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        case Answer::None:
            break;
        }
    });
}

QString settingsFile(const QString& name)
{
    return QDir::homePath() + QStringLiteral("/corvane/configure/") + name;
}

QString buildPath(const QString& name)
{
    return QDir::homePath() + QStringLiteral("/corvane/build/") + name;
}

// Each folder gets keep.txt, so a later check can tell whether the folder's contents were removed.
void makeFolderWithFile(const QString& path)
{
    QVERIFY(QDir().mkpath(path));
    QFile file(path + QStringLiteral("/keep.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("data");
}

// Option pages as a user left them.
class ChosenPages : public OptionPages
{
public:
    // These values differ from what the window reports after the close (drawBox false,
    // connectionShow 0), so taking over the pages would show in those checks.
    QString getLanguage() const override { return QStringLiteral("German"); }
    bool tooltips() const override { return false; }
    bool drawBox() const override { return true; }
    QString initialDescriptor() const override { return QStringLiteral("start here"); }
    int connectionShow() const override { return 2; }
    bool printHeader() const override { return false; }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Every test starts with dialogs in test mode and no queued handlers.
        DialogRunner::setTestMode(true);
        DialogRunner::clear();
    }

    void cleanup()
    {
        // A handler that was queued but never used means an expected dialog did not appear.
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::clear();
        DialogRunner::setTestMode(false);
        // Some tests point the message handler at a local MessageBoxHandler that is gone once the
        // test ends, so the handler is reset here.
        setMessageHandler(nullptr);
        // Deletes any window that scheduled its own deletion, so none outlive the test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void newWindowShowsTheConnectionViewWithoutProject()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->canvasViewKind(), ViewKind::Connections);
        QCOMPARE(window->canvasInputMode(), CanvasMode::Select);
        QVERIFY(!window->project());
        // The stack holds three pages: the canvas at 0, the code editor at 1 and the source viewer
        // at 2.
        QCOMPARE(window->centralStack()->count(), 3);
        QCOMPARE(window->centralStack()->currentIndex(), 0);
        QCOMPARE(window->centralStack()->currentWidget(), window->canvasPage());
        // The editor and the viewer are made at their first use, in their pages.
        QVERIFY(window->centralStack()->widget(1)->children().isEmpty());
        QCOMPARE(window->centralStack()->widget(1), window->codeEditor()->editorWidget());
        QCOMPARE(window->centralStack()->widget(2), window->sourceViewer()->viewerWidget());
        // Asking for the editor and the viewer must neither add pages nor switch away from the
        // canvas.
        QCOMPARE(window->centralStack()->count(), 3);
        QCOMPARE(window->centralStack()->currentIndex(), 0);
        QCOMPARE(window->font().family(), QStringLiteral("Calibri"));
        QCOMPARE(window->font().pointSize(), 12);
        QVERIFY(window->isMaximized());
        QVERIFY(!window->windowIcon().isNull());
        QVERIFY(QDir().mkpath(QStringLiteral("pictures")));
        QVERIFY(window->windowIcon().pixmap(48).save(QStringLiteral("pictures/windowicon.png")));
        QCOMPARE(window->interfaceLanguage(), QStringLiteral("English"));
        // lastMainWindow returns the newest living window, and returns null once the only window
        // is deleted.
        QCOMPARE(MainWindow::lastMainWindow(), window.data());
        delete window;
        QVERIFY(!MainWindow::lastMainWindow());
    }

    void takenProjectKnowsItsWindow()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        window->fileNew();
        QVERIFY(window->project());
        // The project points back at its window through the ProjectWindow base.
        QCOMPARE(window->project()->window, static_cast<ProjectWindow*>(window.data()));
        QVERIFY(window->project()->zarnMachine);
        QPointer<Project> project = window->project();
        // closeProject deletes the project object, and the QPointer shows it.
        window->closeProject();
        QVERIFY(project.isNull());
        QVERIFY(!window->project());
        delete window;
    }

    void closeAsksOnlyAboutChangedProjects_data()
    {
        QTest::addColumn<bool>("withProject");
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        // No question is asked when there is no project or the project is unchanged.
        QTest::newRow("no project") << false << false << false << int(Answer::None) << true;
        QTest::newRow("unchanged") << true << false << false << int(Answer::None) << true;
        QTest::newRow("changed, No") << true << false << true << int(Answer::No) << true;
        // Cancel and Escape both refuse the close and keep the window.
        QTest::newRow("changed, Cancel") << true << false << true << int(Answer::Cancel) << false;
        QTest::newRow("changed, Escape") << true << false << true << int(Answer::Escape) << false;
        // Without a file name the save asks for one, and the dialog is cancelled.
        QTest::newRow("changed, Yes, save fails")
            << true << false << true << int(Answer::Yes) << false;
        // With a file to save into, Yes writes it and the close goes on.
        QTest::newRow("changed, Yes, saved") << true << true << true << int(Answer::Yes) << true;
    }

    void closeAsksOnlyAboutChangedProjects()
    {
        QFETCH(bool, withProject);
        QFETCH(bool, fromFile);
        QFETCH(bool, changed);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("saved.zarn"));
        if (fromFile) {
            QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"), path));
            // The copy is made readable and writable by its owner, so the save on Yes can write
            // it.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
            window->fileOpenRecent(path);
            // Emptied behind the window's back: only a save fills it again.
            QFile emptied(path);
            QVERIFY(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        } else if (withProject) {
            window->fileNew();
        }
        if (withProject) {
            QVERIFY(window->project());
            // changed is set by hand, so whether the question is asked depends only on this flag.
            window->project()->changed = changed;
        }
        if (Answer(answer) != Answer::None) {
            answerSaveQuestion(Answer(answer));
        }
        QSignalSpy quits(window.data(), &MainWindow::quitWindow);
        // close returns whether the window accepted the close.
        QCOMPARE(window->close(), closes);
        QCOMPARE(DialogRunner::runs().size(), Answer(answer) == Answer::None ? 0 : 1);
        // quitWindow is emitted once when the close goes through, and not at all when it is
        // refused.
        QCOMPARE(quits.count(), closes ? 1 : 0);
        // Flushing the deferred deletion is what turns the QPointer null for a window that closed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(window.isNull(), closes);
        if (fromFile) {
            // The file was emptied after opening, so a size above zero shows that Yes really
            // saved.
            QVERIFY(QFileInfo(path).size() > 0);
        }
        if (!closes) {
            // A refused close leaves the window visible and not closing, with the project still
            // marked changed.
            QVERIFY(!window->isClosing());
            QVERIFY(window->isVisible());
            QVERIFY(window->project()->changed);
            delete window;
        }
    }

    // The box is kept between questions; Enter still means Yes after an
    // earlier No.
    void saveQuestionDefaultsToYesEveryTime()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTemporaryDir folder;
        const QString first = folder.filePath(QStringLiteral("first.zarn"));
        const QString second = folder.filePath(QStringLiteral("second.zarn"));
        for (const QString& path : {first, second}) {
            QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"), path));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        }
        window->fileOpenRecent(first);
        QVERIFY(window->project());
        window->project()->changed = true;
        // The first question is answered No, and then the same box is asked again for the second
        // file.
        answerSaveQuestion(Answer::No);
        QVERIFY(window->fileClose());
        QCOMPARE(DialogRunner::runs().size(), 1);
        window->fileOpenRecent(second);
        {
            QFile emptied(second);
            QVERIFY(emptied.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        window->project()->changed = true;
        DialogRunner::expect([](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            QVERIFY(box);
            // Return presses the box's default button; the emptied file being filled again shows
            // that the default was Yes.
            QTest::keyClick(box, Qt::Key_Return);
        });
        QVERIFY(window->close());
        QCOMPARE(DialogRunner::runs().size(), 2);
        QVERIFY(QFileInfo(second).size() > 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Pages never accepted are no change of the options: closing the window
    // takes nothing over and writes no settings file.
    void closeLeavesTheOptionsAndTheSettingsFiles()
    {
        // Both settings files are removed first, so if either exists afterwards, only this close
        // can have written it.
        QFile::remove(settingsFile(QStringLiteral("language")));
        QFile::remove(settingsFile(QStringLiteral("rc")));
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        ChosenPages pages;
        // The pages are handed to the window but never accepted.
        window->setOptionPages(&pages);
        QVERIFY(window->close());
        // drawBox and connectionShow keep the window's values, not the pages' true and 2.
        QVERIFY(!window->options().drawBox);
        QCOMPARE(window->options().connectionShow, 0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(window.isNull());
        QVERIFY(!QFile::exists(settingsFile(QStringLiteral("language"))));
        QVERIFY(!QFile::exists(settingsFile(QStringLiteral("rc"))));
    }

    void frameworkCheckSelectsTasksOfAnotherSeries_data()
    {
        QTest::addColumn<QString>("taskSeries");
        QTest::addColumn<bool>("fits");
        // An empty board or All fits any framework; only a different series fails the check.
        QTest::newRow("unbound") << "" << true;
        QTest::newRow("any series") << "All" << true;
        QTest::newRow("the project's series") << "STM32F1" << true;
        QTest::newRow("another series") << "STM32F4" << false;
    }

    void frameworkCheckSelectsTasksOfAnotherSeries()
    {
        QFETCH(QString, taskSeries);
        QFETCH(bool, fits);
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
        QVERIFY(window->project());
        window->project()->framework = QStringLiteral("STM32F1");
        // Sets the first machine's board to the row's series, to be checked against the framework
        // set just above.
        window->project()->machineAt(0)->board = taskSeries;
        QCOMPARE(window->checkMachineFramework(), fits);
        // The check selects the first state when the series does not fit and leaves it unselected
        // when it does.
        QCOMPARE(window->project()->zarnMachine->stateAt(0)->selected, !fits);
        // Selecting states does not mark the project changed.
        QVERIFY(!window->project()->changed);
    }

    void quitWithoutClosingFlagLeavesTheWindow()
    {
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> window = control.newWindow();
        // Calling quitWindow on a window that is not closing must not schedule its deletion.
        control.quitWindow(window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window.isNull());
        delete window;
    }

    void boxesTakeTheNewestLivingWindow()
    {
        MessageBoxHandler boxes;
        // Installs the handler that informationMessage goes through; cleanup resets it to null.
        setMessageHandler(&boxes);
        MainControl control(QStringLiteral("English"), testServices());
        QPointer<MainWindow> first = control.newWindow();
        QPointer<MainWindow> second = control.newWindow();
        QCOMPARE(MainWindow::lastMainWindow(), second.data());
        QVERIFY(second->close());
        // After the newer window is deleted, lastMainWindow falls back to the older one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(second.isNull());
        QCOMPARE(MainWindow::lastMainWindow(), first.data());

        QWidget* parent = nullptr;
        DialogRunner::expect([&parent](QDialog* dialog) {
            parent = dialog->parentWidget();
            dialog->accept();
        });
        informationMessage(QStringLiteral("hello"));
        // The information box is parented to the newest living window.
        QCOMPARE(parent, static_cast<QWidget*>(first.data()));
        delete first;
        QVERIFY(!MainWindow::lastMainWindow());
    }

    // A gesture on the older window's canvas reaches no command, yet its
    // refusal belongs over that window, not over the newest.
    void canvasRefusalsOpenOverTheirWindow()
    {
        MessageBoxHandler boxes;
        setMessageHandler(&boxes);
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> older(control.newWindow());
        std::unique_ptr<MainWindow> newer(control.newWindow());
        older->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"));
        QVERIFY(older->project());
        QCOMPARE(MainWindow::lastMainWindow(), newer.get());

        QWidget* parent = nullptr;
        QString text;
        DialogRunner::expect([&parent, &text](QDialog* dialog) {
            parent = dialog->parentWidget();
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                text = box->text();
            dialog->accept();
        });
        // Drops a task file that cannot be opened onto the older window's canvas, while
        // lastMainWindow is the newer one.
        const DropAnswer answer =
            dropFileOnCanvas(older->canvasView()->drawArea(),
                             QStringLiteral(CORVANE_TEST_DATA "/drop/cut.task"), QPoint(200, 200));
        // If the drop was taken with a real action, a message must have been shown.
        QVERIFY(!answer.dropped || answer.action == Qt::IgnoreAction || !text.isEmpty());
        QVERIFY2(text.contains(QStringLiteral("could not be opened")), qPrintable(text));
        // The refusal box is parented to the window whose canvas got the drop.
        QCOMPARE(parent, static_cast<QWidget*>(older.get()));
    }

    void keysSetFlagsAndEscapeEmitsOnce()
    {
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // Key events need an active window, so the test waits for activation first.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QSignalSpy escapes(window.get(), &MainWindow::escapePressed);

        QTest::keyPress(window.get(), Qt::Key_Shift);
        QVERIFY(window->shiftDown());
        QTest::keyRelease(window.get(), Qt::Key_Shift);
        QVERIFY(!window->shiftDown());
        QTest::keyPress(window.get(), Qt::Key_Control);
        QVERIFY(window->controlDown());
        QTest::keyRelease(window.get(), Qt::Key_Control);
        QVERIFY(!window->controlDown());

        // One Escape click emits escapePressed once and leaves both flags clear.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QCOMPARE(escapes.count(), 1);
        QVERIFY(!window->shiftDown());
        QVERIFY(!window->controlDown());

        // Released elsewhere: losing the focus clears the flags.
        QTest::keyPress(window.get(), Qt::Key_Shift);
        QTest::keyPress(window.get(), Qt::Key_Control);
        QWidget other;
        other.show();
        // Activating another window takes the focus away; QTRY_VERIFY waits until the loss of
        // focus has reached the window.
        QApplication::setActiveWindow(&other);
        QTRY_VERIFY(!window->shiftDown());
        QVERIFY(!window->controlDown());
    }

    void statusMessagesStayOrExpire()
    {
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // A message without a timeout stays; the 50 ms wait shows that it is not cleared.
        window->sbMessage(QStringLiteral("stays"));
        QTest::qWait(50);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("stays"));
        // A message with a timeout of 20 is shown at once and cleared soon after, within
        // QTRY_VERIFY's default wait.
        window->sbMessage(QStringLiteral("goes"), 20);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("goes"));
        QTRY_VERIFY(window->statusBar()->currentMessage().isEmpty());
    }

    void waitCursorKeepsOneCursor()
    {
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        QWidget* viewport = window->canvasViewport();
        viewport->setCursor(Qt::CrossCursor);
        // setWaitCursor puts the wait cursor on both the canvas viewport and the window.
        window->setWaitCursor();
        QCOMPARE(viewport->cursor().shape(), Qt::WaitCursor);
        QCOMPARE(window->cursor().shape(), Qt::WaitCursor);
        window->setPreviousCursor();
        // setPreviousCursor restores each widget's own cursor: the cross on the viewport and the
        // default arrow on the window.
        QCOMPARE(viewport->cursor().shape(), Qt::CrossCursor);
        QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);

        // After two wait calls, a single restore still leaves the wait cursor on the viewport.
        window->setWaitCursor();
        window->setWaitCursor();
        window->setPreviousCursor();
        QCOMPARE(viewport->cursor().shape(), Qt::WaitCursor);
    }

    void destructionWritesNoOptionsAndRemovesOnlyTheNamedWorkFolder_data()
    {
        QTest::addColumn<QString>("workFolderName");
        QTest::addColumn<QString>("removed");
        // Without a work folder name, nothing is removed.
        QTest::newRow("none") << QString() << QString();
        QTest::newRow("named") << QStringLiteral("work-a") << buildPath("work-a");
        // A name that leads out of the build folder, or that names the build folder itself,
        // removes nothing.
        QTest::newRow("outside") << QStringLiteral("../outside") << QString();
        QTest::newRow("build folder itself") << QStringLiteral(".") << QString();
    }

    void destructionWritesNoOptionsAndRemovesOnlyTheNamedWorkFolder()
    {
        QFETCH(QString, workFolderName);
        QFETCH(QString, removed);
        QFile::remove(settingsFile(QStringLiteral("rc")));
        // work-b, and a folder beside build, show that only the named folder goes.
        const QStringList folders = {buildPath("work-a"), buildPath("work-b"),
                                     QDir::homePath() + QStringLiteral("/corvane/outside")};
        for (const QString& folder : folders) {
            makeFolderWithFile(folder);
        }
        {
            // At the end of this scope the window is destroyed before the control, and the checks
            // after the scope look at what that destruction did.
            MainControl control(QStringLiteral("English"), testServices());
            std::unique_ptr<MainWindow> window(control.newWindow());
            // drawBox is changed in code rather than through accepted option pages, so it counts
            // as no user change and no settings file is written.
            window->options().drawBox = true;
            window->fileNew();
            // The work folder name is taken relative to the build folder.
            window->project()->workFolderName = workFolderName;
        }
        // The options were not changed by the user in this window: another
        // window may have written newer ones.
        QVERIFY(!QFile::exists(settingsFile(QStringLiteral("rc"))));
        for (const QString& folder : folders) {
            // Only the folder named by the row loses keep.txt; every other folder keeps it.
            QCOMPARE(QFile::exists(folder + QStringLiteral("/keep.txt")), folder != removed);
        }
        // The build folder itself survives in every row.
        QVERIFY(QDir(buildPath(QString())).exists());
    }

    // The servers found below a folder: J-Link GDB server programs only, nested folders
    // searched, links left out.
    void jlinkUrlSearchFindsServers_data()
    {
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QStringList>("plain");
        QTest::addColumn<QStringList>("links");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("found");
        const QStringList none;
        // A server program inside nested folders, even with a space in a folder name, is reported
        // by its path.
        QTest::newRow("nested") << QStringList{"a/b c/JLinkGDBServer"} << none << none << ""
                                << QStringList{"a/b c/JLinkGDBServer"};
        QTest::newRow("windows name") << QStringList{"JLinkGDBServer.exe"} << none << none << ""
                                      << QStringList{"JLinkGDBServer.exe"};
        QTest::newRow("command-line server") << QStringList{"x/JLinkGDBServerCLExe"} << none << none
                                             << "" << QStringList{"x/JLinkGDBServerCLExe"};
        QTest::newRow("link left out")
            << QStringList{"real/JLinkGDBServer"} << none << QStringList{"JLinkGDBServerLink"} << ""
            << QStringList{"real/JLinkGDBServer"};
        // A matching name without the execute permission is not counted as a server.
        QTest::newRow("not executable")
            << none << QStringList{"JLinkGDBServer"} << none << "" << none;
        // Programs with other names are ignored.
        QTest::newRow("another program")
            << QStringList{"gdb", "bin/arm-none-eabi-gdb"} << none << none << "" << none;
        // A folder that does not exist yields an empty list.
        QTest::newRow("missing folder")
            << QStringList{"JLinkGDBServer"} << none << none << "missing" << none;
    }

    void jlinkUrlSearchFindsServers()
    {
        QFETCH(QStringList, programs);
        QFETCH(QStringList, plain);
        QFETCH(QStringList, links);
        QFETCH(QString, folder);
        QFETCH(QStringList, found);
        QTemporaryDir dir;
        // Creates the file and its folders with owner read and write, plus execute when asked.
        const auto make = [&dir](const QString& name, bool executable) {
            const QString path = dir.filePath(name);
            QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("#!/bin/sh\n");
            file.close();
            QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
            if (executable)
                permissions |= QFileDevice::ExeOwner;
            QVERIFY(file.setPermissions(permissions));
        };
        for (const QString& name : programs)
            make(name, true);
        for (const QString& name : plain)
            make(name, false);
        // A link's target lies outside the searched tree, so only the link could bring it in.
        QTemporaryDir outside;
        for (const QString& name : links) {
            // Every link points at the same executable target file outside the searched tree.
            const QString target = outside.filePath(QStringLiteral("JLinkGDBServer"));
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            QVERIFY(QFile::link(target, dir.filePath(name)));
        }
        QStringList expected;
        for (const QString& name : found)
            expected << QFileInfo(dir.filePath(name)).absoluteFilePath();
        MainControl control(QStringLiteral("English"), testServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        const QString searched = folder.isEmpty() ? dir.path() : dir.filePath(folder);
        QStringList result = window->jlinkUrlSearch(searched);
        // Both lists are sorted, so the order of the search plays no part in the check.
        result.sort();
        expected.sort();
        QCOMPARE(result, expected);
    }

    // The program's factory makes every service from the subsystem's own class; what works
    // through a main window's hosts is made for a main window only.
    void programServicesAreTheRealClasses()
    {
        const ServiceFactory services = programServices();
        QWidget plain;
        std::unique_ptr<CodeEditor> editor(services.codeEditor(&plain));
        // An editor made for a plain widget is the CustomTextEdit class.
        QVERIFY(dynamic_cast<CustomTextEdit*>(editor.get()));
        editor->setParent(nullptr);
        // Services that work through a main window's hosts give null for a plain widget.
        QVERIFY(!services.debugger(&plain, nullptr));
        QVERIFY(!services.sourceViewer(&plain));
        QVERIFY(!services.boardCommands(&plain, nullptr));
        QVERIFY(!services.taskConfigurator(&plain, nullptr));
        // The other services are all set in the program's factory.
        QVERIFY(services.openDesktop && services.fileDialogs && services.liveDisplay);

        MainControl control(QStringLiteral("English"), programServices());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // A window made from the program's factory holds the debugger, board-command and simulator
        // objects as its children.
        QVERIFY(window->findChild<GdbManager*>());
        QVERIFY(window->findChild<Stm32Commands*>());
        QVERIFY(window->findChild<Simulator*>());
        std::unique_ptr<SourceViewer> viewer(services.sourceViewer(window.get()));
        // For a main window the factory does make a source viewer, and it is a CodeReader.
        QVERIFY(dynamic_cast<CodeReader*>(viewer.get()));
        viewer->setParent(nullptr);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
