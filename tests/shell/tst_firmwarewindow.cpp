// The board road in a real window, offscreen, with the real tools: a project opened in a
// trusted folder takes in its STM32CubeMX project, Build holds the window while make runs
// and ends with "Build finished.", the desktop commands reach the desktop, and a window
// closed mid-build ends make. A project saved into another board folder is built there,
// and the Task dock offers that folder's library tasks instead of the old folder's;
// a build refused says why in a box; every end of a build ends make's whole process group.
// A new project saved into a board folder takes that folder in the same way whether File >
// Save As or Build asked for the file. A board the open took from the board project is said
// in the Output log, and the file that saved it opens unchanged and without a word.
#include "answeringmessages.h"
#include "boardfixture.h"
#include "diagram/drawarea.h"
#include "diagram/scrollview.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "files/folders.h"
#include "firmware/stm32commands.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"
#include "process/toolrun.h"
#include "processgroups.h"
#include "shell/docks/corvanelist.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"

#include <QAbstractButton>
#include <QDirIterator>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <memory>
#include <signal.h>

namespace {

// Queues the answer for the next dialog that DialogRunner runs, so it must be queued before the
// call that asks the question. cleanup() fails if a queued answer was never used.
void answerTrust(bool yes)
{
    DialogRunner::expect([yes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
}

// The trust question, answered, after checking that it names the folder.
void answerTrustFor(const QString& folder, bool yes)
{
    // The box must name the folder's canonical path, so a folder reached through a symbolic link
    // is still recognised.
    DialogRunner::expect([folder, yes](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QVERIFY2(box->text().contains(QDir(folder).canonicalPath()), qPrintable(box->text()));
        QTest::mouseClick(box->button(yes ? QMessageBox::Yes : QMessageBox::No), Qt::LeftButton);
    });
}

// The load that opening the project started has ended well.
bool loaded(MainWindow* window)
{
    // Spins the event loop for up to 60 seconds and returns false if the status bar never shows
    // the load message.
    return QTest::qWaitFor(
        [window] {
            return window->statusBar()->currentMessage() == QLatin1String("Load Cube ok.");
        },
        60000);
}

// The paths the entries of a library dock carry, in the dock's order.
QStringList libraryPaths(const CorvaneList* list)
{
    QStringList paths;
    for (int i = 0; i < list->count(); ++i) {
        // Each dock entry holds its file's path under Qt::UserRole.
        paths << list->item(i)->data(Qt::UserRole).toString();
    }
    return paths;
}

Stm32Commands* commandsOf(MainWindow* window)
{
    // Returns null if the window's board commands are not Stm32Commands, which lets the first test
    // check that the board commands were set up.
    return qobject_cast<Stm32Commands*>(window->commandBoardCommands());
}

// Save As answered from a list; an empty answer is a cancelled dialog.
class AnsweredDialogs : public FileDialogs
{
public:
    // Answers are taken from the front of the test's list, which this object does not own. An
    // empty list gives an empty name, which the caller takes as a cancelled dialog. askStateCodes
    // always says no.
    explicit AnsweredDialogs(QStringList* answers) : m_answers(answers) {}
    QString getOpenFileName(Dialog, const QString&) override { return next(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override { return next(); }
    bool askStateCodes(const QString&) override { return false; }

private:
    QString next() { return m_answers->isEmpty() ? QString() : m_answers->takeFirst(); }
    QStringList* m_answers;
};

// Programs that only leave a marker, where a downloaded project could plant them.
void plantTools(const QString& folder, const QString& marker)
{
    // Each planted program appends its own path ($0) to the marker file, so the marker exists only
    // if one of them ran. The names cover make and the compiler at the folder root and under
    // tools-like subfolders.
    const QByteArray script = "#!/bin/sh\necho \"$0\" >> '" + marker.toUtf8() + "'\n";
    for (const char* name :
         {"make", "arm-none-eabi-gcc", "tools/make/make", "tools/4.9/bin/arm-none-eabi-gcc"}) {
        boardfixture::writeFile(folder + QLatin1Char('/') + QLatin1String(name), script, true);
    }
}

} // namespace

// QTest calls init() before each test row and cleanup() after it, so every row starts with a fresh
// temporary root, no remembered trust and empty answer lists.
class TestFirmwareWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void openLoadsAndBuildBuilds();
    void openSaysWhatTheBoardProjectGave_data();
    void openSaysWhatTheBoardProjectGave();
    void closingMidBuildEndsMake();
    void cancelEndsAHungMake();
    void saveAsIntoAnotherBoardFolderBuildsThere();
    void saveAsIntoAnotherBoardFolderOffersOnlyItsTasks();
    void newProjectTakesItsBoardFolderInHoweverSaved_data();
    void newProjectTakesItsBoardFolderInHoweverSaved();
    void refusalsReachTheUser_data();
    void refusalsReachTheUser();
    void everyEndEndsMakesChildren_data();
    void everyEndEndsMakesChildren();

private:
    // By default the program's tool folder is empty and PATH is the test's own, so the real make
    // and compiler are found through PATH.
    ServiceFactory services(const ToolPaths& tools = ToolPaths(QString(),
                                                               qEnvironmentVariable("PATH")));
    MainWindow* openWindow(MainControl& control);

    // Stands in for the program's message boxes and keeps each warning's text in warnings.
    AnsweringMessages m_boxes;
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_projectFile;
    // The URLs sent to the desktop, recorded in order instead of being opened.
    QList<QUrl> m_opened;
    // Save and open dialog answers, used up by AnsweredDialogs one per dialog.
    QStringList m_saveAnswers;
};

void TestFirmwareWindow::init()
{
    // Test mode lets DialogRunner hand each dialog to a queued answer instead of waiting on the
    // user.
    DialogRunner::setTestMode(true);
    DialogRunner::clear();
    setMessageHandler(&m_boxes);
    // Removing the trust file means no folder counts as trusted from an earlier test, so each open
    // asks again.
    QFile::remove(trustFilePath());
    m_root = std::make_unique<QTemporaryDir>();
    // The board folder's name has a space and an "ä", so paths pass through the tools with both.
    m_projectFile = boardfixture::layOut(m_root->path() + QStringLiteral("/board ä"));
    QVERIFY(!m_projectFile.isEmpty());
    QVERIFY(QFile::setPermissions(m_projectFile, QFile::ReadOwner | QFile::WriteOwner));
    m_opened.clear();
    m_saveAnswers.clear();
    m_boxes.warnings.clear();
}

void TestFirmwareWindow::cleanup()
{
    // No answer may be left unused: each expected question must have been asked.
    QCOMPARE(DialogRunner::pending(), 0);
    DialogRunner::setTestMode(false);
    setMessageHandler(nullptr);
    // Objects queued with deleteLater are deleted before the temporary folder is removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_root.reset();
}

ServiceFactory TestFirmwareWindow::services(const ToolPaths& tools)
{
    // Starts from the program's real services and replaces only the file dialogs and the desktop
    // opener. The opener records the URL and reports success.
    ServiceFactory factory = programServices(tools);
    factory.fileDialogs = [this](QWidget*) {
        return std::unique_ptr<FileDialogs>(new AnsweredDialogs(&m_saveAnswers));
    };
    factory.openDesktop = [this](const QUrl& url) {
        m_opened << url;
        return true;
    };
    return factory;
}

MainWindow* TestFirmwareWindow::openWindow(MainControl& control)
{
    MainWindow* window = control.newWindow();
    // Opening the project asks whether to trust its folder, so the Yes is queued first.
    answerTrust(true);
    window->fileOpenRecent(m_projectFile);
    return window;
}

void TestFirmwareWindow::openLoadsAndBuildBuilds()
{
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(commandsOf(window.get()));
    QVERIFY(loaded(window.get()));
    // F1 is the framework read from the board project by the load.
    QCOMPARE(window->project()->framework, QStringLiteral("F1"));

    // Open STM32CubeMX hands the .ioc to the desktop; Explore Source the folder.
    window->stm32Cube();
    window->stm32Explore();
    // Open STM32CubeMX sends the .ioc before Explore Source sends its folder, both as local-file
    // URLs.
    QCOMPARE(m_opened, (QList<QUrl>{QUrl::fromLocalFile(QFileInfo(m_projectFile).absolutePath() +
                                                        QStringLiteral("/board.ioc")),
                                    QUrl::fromLocalFile(QFileInfo(m_projectFile).absolutePath())}));

    window->stm32Build();
    // Right after stm32Build() the make runner is busy and the progress dialog is showing and
    // modal, so the window is held until make ends.
    QVERIFY(commandsOf(window.get())->isBusy());
    QVERIFY(window->buildProgress()->isVisible());
    QVERIFY(window->buildProgress()->isModal() ||
            window->buildProgress()->windowModality() == Qt::WindowModal);
    // Waits up to 100 seconds for a real compile.
    QVERIFY(QTest::qWaitFor([&window] { return !commandsOf(window.get())->isBusy(); }, 100000));
    const QString output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));
    QVERIFY(!window->buildProgress()->isVisible());
    // The manual's picture of a finished build.
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
    QVERIFY(window->grab().save(QStringLiteral(CORVANE_PICTURES "/manual-build.png")));
    QVERIFY(QFile::exists(QFileInfo(m_projectFile).absolutePath() +
                          QStringLiteral("/build/board.elf")));
    // The load's change was saved before the build; the build itself changed nothing.
    QVERIFY(!window->project()->changed);
    // Besides the build output, the run must not have raised a single warning box.
    QCOMPARE(m_boxes.warnings, QStringList());
}

void TestFirmwareWindow::openSaysWhatTheBoardProjectGave_data()
{
    QTest::addColumn<bool>("trusted");
    // The line must appear whether the trust question was answered Yes or No.
    QTest::newRow("trusted") << true;
    QTest::newRow("not trusted") << false;
}

void TestFirmwareWindow::openSaysWhatTheBoardProjectGave()
{
    QFETCH(bool, trusted);
    const QString line = QStringLiteral("Board STM32F100RBTx taken from the board project");
    MainControl control(QStringLiteral("English"), services());
    {
        // road.zarn names no board: the link script beside it does.
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The board is taken from the board project even when the answer is No; only the load
        // waits on the answer.
        answerTrust(trusted);
        window->fileOpenRecent(m_projectFile);
        QVERIFY(window->project());
        if (trusted) {
            QVERIFY(loaded(window.get()));
        }
        // Taking the board changes the project, so the title shows "(modified)" until it is saved.
        QCOMPARE(window->windowTitle(), QStringLiteral("road.zarn (modified)"));
        const QStringList output = window->outputView()->toPlainText().split(QLatin1Char('\n'));
        // The line must appear exactly once.
        QVERIFY2(output.count(line) == 1, qPrintable(output.join(QLatin1Char('\n'))));
        // Each line of the log is one block of its document, so the line's index in the split text
        // is also its block number.
        QTextCursor cursor(
            window->outputView()->document()->findBlockByNumber(int(output.indexOf(line))));
        cursor.movePosition(QTextCursor::EndOfBlock);
        QCOMPARE(cursor.charFormat().foreground().color(), QColor(Qt::gray));
        QVERIFY(window->fileSave());
        QCOMPARE(window->windowTitle(), QStringLiteral("road.zarn"));
    }
    // The saved file holds the board: the next open takes nothing and says nothing.
    std::unique_ptr<MainWindow> window(control.newWindow());
    // No trust answer is queued for this second open.
    window->fileOpenRecent(m_projectFile);
    QVERIFY(window->project());
    if (trusted) {
        QVERIFY(loaded(window.get()));
    }
    QCOMPARE(window->project()->board, QStringLiteral("STM32F100RBTx"));
    QCOMPARE(window->windowTitle(), QStringLiteral("road.zarn"));
    QVERIFY2(!window->outputView()->toPlainText().contains(QLatin1String("taken from")),
             qPrintable(window->outputView()->toPlainText()));
    QCOMPARE(m_boxes.warnings, QStringList());
}

void TestFirmwareWindow::closingMidBuildEndsMake()
{
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(loaded(window.get()));
    window->stm32Build();
    Stm32Commands* commands = commandsOf(window.get());
    QVERIFY(commands->isBusy());
    // The process id is read while make still runs, so it can be checked after the window is gone.
    const qint64 pid = commands->makeRun()->processId();
    QVERIFY(pid > 0);
    window.reset();
    // With signal 0, kill() only checks the process; a non-zero result means no make process with
    // that id is left once the window has been destroyed.
    QVERIFY(::kill(pid_t(pid), 0) != 0);
}

void TestFirmwareWindow::cancelEndsAHungMake()
{
    // Our own make, where the program's tools are looked for: the header run ends at once,
    // the build hangs.
    const QString tools = m_root->path() + QStringLiteral("/program/tools");
    // The fake make exits at once when its arguments mention "header", which lets the load finish.
    // For the build it execs sleep 30, so the build hangs.
    boardfixture::writeFile(tools + QStringLiteral("/make/make"),
                            "#!/bin/sh\ncase \"$*\" in *header*) exit 0;; esac\nexec sleep 30\n",
                            true);
    ToolPaths paths(tools, qEnvironmentVariable("PATH"));
    MainControl control(QStringLiteral("English"), services(paths));
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(loaded(window.get()));
    window->stm32Build();
    Stm32Commands* commands = commandsOf(window.get());
    QVERIFY(commands->isBusy());
    const qint64 pid = commands->makeRun()->processId();
    // The cancel button is found as the progress dialog's only QPushButton child.
    auto* cancel = window->buildProgress()->findChild<QPushButton*>();
    QVERIFY(cancel);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancelling ends the run before the click returns: the runner is idle, the process is gone
    // and the log ends with the reason.
    QVERIFY(!commands->isBusy());
    QVERIFY(::kill(pid_t(pid), 0) != 0);
    QVERIFY(!window->buildProgress()->isVisible());
    QVERIFY(window->outputView()->toPlainText().endsWith(QLatin1String("Build failed: cancelled")));

    // The next build runs.
    window->stm32Build();
    QVERIFY(commandsOf(window.get())->isBusy());
}

void TestFirmwareWindow::saveAsIntoAnotherBoardFolderBuildsThere()
{
    // The compiler records where it ran and the m0.c it compiled, then compiles for real.
    const QString real = boardfixture::debianArmFolder();
    // The fake compiler acts only on arguments ending in corvane/m0.c. It records the folder it
    // ran in and a copy of that file, then hands every argument to the real compiler.
    QVERIFY(!real.isEmpty());
    const QString arm = m_root->path() + QStringLiteral("/program/tools/4.9/bin");
    const QString record = m_root->path() + QStringLiteral("/record");
    boardfixture::writeFile(
        arm + QStringLiteral("/arm-none-eabi-gcc"),
        "#!/bin/sh\nfor a in \"$@\"; do case \"$a\" in *corvane/m0.c) pwd >> '" + record.toUtf8() +
            "/folders'; cat \"$a\" > '" + record.toUtf8() + "/m0.c';; esac; done\nexec '" +
            real.toUtf8() + "/arm-none-eabi-gcc' \"$@\"\n",
        true);
    // The other tools are links to the real ones, placed beside the fake compiler in the program's
    // tool folder.
    for (const char* tool : {"arm-none-eabi-objcopy", "arm-none-eabi-size", "arm-none-eabi-ar"}) {
        QVERIFY(QFile::link(real + QLatin1Char('/') + QLatin1String(tool),
                            arm + QLatin1Char('/') + QLatin1String(tool)));
    }
    QVERIFY(QDir().mkpath(record));
    // Look-alikes in the working folder, the new board folder and a relative PATH entry.
    const QString marker = m_root->path() + QStringLiteral("/planted-ran");
    // The process's working folder, which holds planted programs.
    const QString work = m_root->path() + QStringLiteral("/work");
    const QString copy = m_root->path() + QStringLiteral("/copy");
    QVERIFY(boardfixture::copyTree(QStringLiteral(CORVANE_TEST_DATA "/cubeboard"), copy));
    plantTools(work, marker);
    plantTools(copy, marker);
    // The working folder and PATH are saved so they can be restored after the window is gone.
    const QString savedFolder = QDir::currentPath();
    const QByteArray savedPath = qgetenv("PATH");
    QVERIFY(QDir::setCurrent(work));
    // PATH now starts with "." and a relative entry. Only the planted programs could be found that
    // way, and any of them running would leave the marker.
    qputenv("PATH", ".:tools/make:" + savedPath);

    // The program's own tool list is given the saved PATH, without the relative entries.
    ToolPaths paths(m_root->path() + QStringLiteral("/program/tools"),
                    QString::fromUtf8(savedPath));
    {
        MainControl control(QStringLiteral("English"), services(paths));
        std::unique_ptr<MainWindow> window(openWindow(control));
        QVERIFY(loaded(window.get()));

        m_saveAnswers << copy + QStringLiteral("/road.zarn");
        // Saving into the copied board folder asks the trust question for that folder, and it is
        // answered Yes.
        answerTrustFor(copy, true);
        window->fileSaveAs();
        QCOMPARE(DialogRunner::pending(), 0);
        // Save As points the project at the new folder's .ioc.
        QCOMPARE(window->project()->boardProjectFile, copy + QStringLiteral("/board.ioc"));
        // The load there runs its header run in the new folder.
        QVERIFY(QTest::qWaitFor([&window] { return !commandsOf(window.get())->isBusy(); }, 60000));
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Load Cube ok."));

        Machine* task = window->project()->machineAt(0);
        QVERIFY(task);
        // The edit is made after Save As, so a build that used files written before the save would
        // not contain it.
        task->block += QStringLiteral("\n/* edited after Save As */\n");
        window->project()->markChanged();
        window->actions()->buildAct->trigger();
        QVERIFY(QTest::qWaitFor([&window] { return !commandsOf(window.get())->isBusy(); }, 100000));
        const QString output = window->outputView()->toPlainText();
        QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));
        QCOMPARE(m_boxes.warnings, QStringList());
    }
    QDir::setCurrent(savedFolder);
    qputenv("PATH", savedPath);
    // The folder log holds exactly one line, so m0.c was compiled once, in the copy's canonical
    // folder.
    QCOMPARE(QString::fromUtf8(boardfixture::readFile(record + QStringLiteral("/folders"))),
             QDir(copy).canonicalPath() + QLatin1Char('\n'));
    QVERIFY(boardfixture::readFile(record + QStringLiteral("/m0.c"))
                .contains("/* edited after Save As */"));
    QVERIFY(QFile::exists(copy + QStringLiteral("/build/board.elf")));
    // The original board folder gets no build output.
    QVERIFY(!QFile::exists(QFileInfo(m_projectFile).absolutePath() + QStringLiteral("/build")));
    QVERIFY2(!QFile::exists(marker), boardfixture::readFile(marker).constData());
}

void TestFirmwareWindow::saveAsIntoAnotherBoardFolderOffersOnlyItsTasks()
{
    const QString copy = m_root->path() + QStringLiteral("/copy");
    QVERIFY(boardfixture::copyTree(QStringLiteral(CORVANE_TEST_DATA "/cubeboard"), copy));
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(control.newWindow());
    CorvaneList* tasks = window->docks()->taskLibrary;
    // The dock's entries before any project is open, the program's own tasks.
    const QStringList own = libraryPaths(tasks);
    // Both folders left untrusted: the library tasks are offered all the same,
    // and no header run is left to wait for.
    answerTrust(false);
    window->fileOpenRecent(m_projectFile);
    QVERIFY(window->project());
    const QString left =
        QFileInfo(m_projectFile).absolutePath() + QStringLiteral("/Libs/led/led.task");
    // Opening adds the board folder's led.task after the program's own entries, even though the
    // trust question was answered No.
    QCOMPARE(libraryPaths(tasks), own + QStringList{left});

    m_saveAnswers << copy + QStringLiteral("/road.zarn");
    answerTrustFor(copy, false);
    window->actions()->saveAsAct->trigger();
    QCOMPARE(DialogRunner::pending(), 0);
    QCOMPARE(window->project()->boardProjectFile, copy + QStringLiteral("/board.ioc"));
    // After Save As, the old folder's led.task is gone and the copy's takes its place.
    QCOMPARE(libraryPaths(tasks), own + QStringList{copy + QStringLiteral("/Libs/led/led.task")});
}

void TestFirmwareWindow::newProjectTakesItsBoardFolderInHoweverSaved_data()
{
    QTest::addColumn<QString>("savedBy");
    QTest::addColumn<bool>("trusted");
    QTest::addColumn<QStringList>("boxes");
    const QStringList none;
    // Three rows: Save As answered Yes; Build answered Yes, where the build stops with a box
    // because loading is still running; and Build answered No.
    QTest::newRow("Save As, trusted") << "save as" << true << none;
    // The header run the load started holds the make runner: the build waits for it.
    QTest::newRow("Build, trusted")
        << "build" << true << QStringList{"Error 0: Waiting for loading!"};
    // No header run: the build goes on and asks again before make.
    QTest::newRow("Build, not trusted") << "build" << false << none;
}

void TestFirmwareWindow::newProjectTakesItsBoardFolderInHoweverSaved()
{
    QFETCH(QString, savedBy);
    QFETCH(bool, trusted);
    QFETCH(QStringList, boxes);
    const QString folder = m_root->path() + QStringLiteral("/new board");
    // The folder is copied from the test data each time, so it starts without the load's output
    // files.
    QVERIFY(boardfixture::copyTree(QStringLiteral(CORVANE_TEST_DATA "/cubeboard"), folder));
    const QString headerFiles[] = {folder + QStringLiteral("/.clang_complete"),
                                   folder + QStringLiteral("/.dummy")};

    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(control.newWindow());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->actions()->newAct->trigger();
    QVERIFY(window->project());
    window->actions()->newObjectAct->trigger();
    // Clicking the canvas with the new-object action on places one state, so the project has a
    // task to build.
    QTest::mouseClick(window->canvasView()->drawArea(), Qt::LeftButton, {}, QPoint(100, 100));
    QCOMPARE(window->project()->zarnMachine->states.size(), 1);

    m_saveAnswers << folder + QStringLiteral("/road.zarn");
    // The first trust question comes from the save, whichever action asked for the file name.
    answerTrustFor(folder, trusted);
    Stm32Commands* commands = commandsOf(window.get());
    // DialogRunner uses the answers in the order they were queued: the save's question first, then
    // the build's.
    if (savedBy == QLatin1String("save as")) {
        window->actions()->saveAsAct->trigger();
    } else {
        if (!trusted) {
            // Asked again by the build, before make: this time Yes.
            answerTrustFor(folder, true);
        }
        window->actions()->buildAct->trigger();
    }
    QCOMPARE(DialogRunner::pending(), 0);
    QCOMPARE(window->project()->boardProjectFile, folder + QStringLiteral("/board.ioc"));
    QCOMPARE(window->project()->framework, QStringLiteral("F1"));
    // .rule appears in every row; the header files checked below appear only after a Yes.
    QVERIFY(QFile::exists(folder + QStringLiteral("/.rule")));
    QCOMPARE(m_boxes.warnings, boxes);
    for (const QString& box : boxes) {
        QVERIFY2(window->outputView()->toPlainText().endsWith(box),
                 qPrintable(window->outputView()->toPlainText()));
    }
    // The make runner ends what the save started: the header run, or the build itself.
    QVERIFY(QTest::qWaitFor([commands] { return !commands->isBusy(); }, 100000));
    // The header run writes .clang_complete and .dummy, and it runs only when the trust question
    // was answered Yes.
    for (const QString& file : headerFiles) {
        QVERIFY2(QFile::exists(file) == trusted, qPrintable(file));
    }
    if (trusted) {
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("Load Cube ok."));
        // After Yes, the build asked for by Build was refused while loading, so nothing is built
        // yet and Build is started again here.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/build")));
        window->actions()->buildAct->trigger();
        QVERIFY(commands->isBusy());
        QVERIFY(QTest::qWaitFor([commands] { return !commands->isBusy(); }, 100000));
    }
    const QString output = window->outputView()->toPlainText();
    QVERIFY2(output.endsWith(QLatin1String("Build finished.")), qPrintable(output));
    // Every row ends with a real build in the new folder.
    QVERIFY(QFile::exists(folder + QStringLiteral("/build/board.elf")));
    QCOMPARE(m_boxes.warnings, boxes);
}

void TestFirmwareWindow::refusalsReachTheUser_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QStringList>("boxes");
    // Four rows: a copied project in a folder without a board project, a new project whose Save As
    // is cancelled, the same with the save answered, and a project opened with a No whose states
    // are all deleted.
    QTest::newRow("no make file, no .ioc")
        << "plain folder" << QStringList{"Error 6: Not set cube project"};
    // A cancelled Save As ends the build without a box.
    QTest::newRow("no file, Save As cancelled") << "new, cancelled" << QStringList();
    QTest::newRow("no file, Save As answered")
        << "new, answered" << QStringList{"Error 2: at least 1 task for the project!"};
    QTest::newRow("untrusted, no live task")
        << "untrusted" << QStringList{"Error 2: at least 1 task for the project!"};
}

void TestFirmwareWindow::refusalsReachTheUser()
{
    QFETCH(QString, setting);
    QFETCH(QStringList, boxes);
    MainControl control(QStringLiteral("English"), services());
    std::unique_ptr<MainWindow> window(control.newWindow());
    const QString plain = m_root->path() + QStringLiteral("/plain");
    QVERIFY(QDir().mkpath(plain));
    if (setting == QLatin1String("plain folder")) {
        // The copied project file sits in a folder without the board project beside it.
        QVERIFY(QFile::copy(m_projectFile, plain + QStringLiteral("/road.zarn")));
        window->fileOpenRecent(plain + QStringLiteral("/road.zarn"));
    } else if (setting.startsWith(QLatin1String("new"))) {
        window->fileNew();
        if (setting.endsWith(QLatin1String("answered"))) {
            // Without this answer, Save As gets an empty name and counts as cancelled.
            m_saveAnswers << plain + QStringLiteral("/new.zarn");
        }
    } else {
        answerTrust(false);
        window->fileOpenRecent(m_projectFile);
        for (GState* node : window->project()->zarnMachine->states) {
            // Marking every state deleted leaves the project with no live task.
            node->deleted = true;
        }
    }
    QVERIFY(window->project());
    window->actions()->buildAct->trigger();
    // Each refusal happens before make starts, so the runner is idle right after the trigger.
    QVERIFY(!commandsOf(window.get())->isBusy());
    QCOMPARE(m_boxes.warnings, boxes);
    const QString output = window->outputView()->toPlainText();
    for (const QString& box : boxes) {
        // Each row has at most one box, so each box's text must be the last thing in the log.
        QVERIFY2(output.endsWith(box), qPrintable(output));
    }
    if (setting == QLatin1String("new, answered")) {
        // The answered Save As still writes the file, although the build is then refused.
        QVERIFY(QFile::exists(plain + QStringLiteral("/new.zarn")));
    }
}

void TestFirmwareWindow::everyEndEndsMakesChildren_data()
{
    QTest::addColumn<QString>("end");
    // Three ways a build can end early: the cancel button, the build time limit and closing the
    // window.
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("limit") << "limit";
    QTest::newRow("window closed") << "close";
}

void TestFirmwareWindow::everyEndEndsMakesChildren()
{
    QFETCH(QString, end);
    // The real make; a compiler that takes its time and then writes a marker.
    const QString tools = m_root->path() + QStringLiteral("/program/tools");
    // The compiler writes the marker only after sleeping 3 seconds, so the marker shows whether it
    // outlived the build's end.
    const QString marker = m_root->path() + QStringLiteral("/compiled");
    boardfixture::writeFile(tools + QStringLiteral("/4.9/bin/arm-none-eabi-gcc"),
                            "#!/bin/sh\nsleep 3\necho done >> '" + marker.toUtf8() + "'\n", true);
    ToolPaths paths(tools, qEnvironmentVariable("PATH"));
    // The real make must be found, so the fake compiler runs under make as a child process.
    QVERIFY(!paths.make().isEmpty());
    MainControl control(QStringLiteral("English"), services(paths));
    std::unique_ptr<MainWindow> window(openWindow(control));
    QVERIFY(loaded(window.get()));
    Stm32Commands* commands = commandsOf(window.get());
    // At 1.5 seconds the limit passes before the compiler's 3-second sleep ends.
    commands->buildLimitMs = 1500;
    window->actions()->buildAct->trigger();
    QVERIFY(commands->isBusy());
    // The build's process group, which includes make and the children it starts.
    const qint64 group = commands->makeRun()->processGroup();
    QVERIFY(group > 0);
    // make has started the compiler.
    QVERIFY(QTest::qWaitFor([group] { return processgroups::runningMembers(group).size() > 1; },
                            10000));
    // More than one running member of the group means make has started the compiler.
    if (end == QLatin1String("cancel")) {
        auto* cancel = window->buildProgress()->findChild<QPushButton*>();
        QVERIFY(cancel);
        QTest::mouseClick(cancel, Qt::LeftButton);
    } else if (end == QLatin1String("limit")) {
        QVERIFY(QTest::qWaitFor([commands] { return !commands->isBusy(); }, 10000));
    } else {
        window.reset();
    }
    // However the build ended, no member of the group is left, the compiler included.
    QVERIFY(!processgroups::alive(group));
    // When the window was closed there is no log left to read.
    if (window) {
        const QString output = window->outputView()->toPlainText();
        QVERIFY2(output.contains(QLatin1String("Build failed: ")), qPrintable(output));
    }
    // 3.5 seconds is longer than the compiler's sleep, so if it had survived it would have written
    // the marker by now.
    QTest::qWait(3500);
    QVERIFY(!QFile::exists(marker));
}

QTEST_MAIN(TestFirmwareWindow)
#include "tst_firmwarewindow.moc"
