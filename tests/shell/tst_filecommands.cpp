// The file commands in real windows: open, save, save as, close, the recent
// list, the hand-over to a second window, the trust asked before a project
// folder's make file may run, and a file from a newer version. File dialogs
// and boxes are answered through their seams; HOME is the test's own.

#include "answeringmessages.h"
#include "dialogs/dialogrunner.h"
#include "files/filedialogs.h"
#include "files/fileio.h"
#include "files/folders.h"
#include "files/mimemachine.h"
#include "model/gstate.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "objectwindow.h"
#include "shell/commands/filecommands.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include "standins/boardcommandsstandin.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDockWidget>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <memory>

namespace {

// Every window's file dialogs answer from one shared script; an empty
// script cancels.
struct DialogScript
{
    // answers is consumed from the front; asked counts every request, including those that found
    // the script empty and so cancelled.
    QStringList answers;
    int asked = 0;
};

// Both the open and the save dialog take the next scripted answer. Many ScriptedDialogs share one
// script through the shared_ptr, so answers set after a window was made still reach its dialogs.
class ScriptedDialogs : public FileDialogs
{
public:
    explicit ScriptedDialogs(std::shared_ptr<DialogScript> script) : m_script(std::move(script)) {}
    QString getOpenFileName(Dialog, const QString&) override { return next(); }
    QString getSaveFileName(Dialog, const QString&, const QString&) override { return next(); }
    // Always answers no.
    bool askStateCodes(const QString&) override { return false; }

private:
    QString next()
    {
        ++m_script->asked;
        return m_script->answers.isEmpty() ? QString() : m_script->answers.takeFirst();
    }
    std::shared_ptr<DialogScript> m_script;
};

void writeFile(const QString& path, const QByteArray& data)
{
    // A failed open fails the test, but QVERIFY returns only from this helper, so the caller goes
    // on.
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray readFile(const QString& path)
{
    // Empty when the file cannot be opened.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A writable copy of a fixture in the folder; null when it could not be made.
QString copyInto(const QTemporaryDir& dir, const QString& fixture, const QString& name)
{
    // Any file of that name is removed first because QFile::copy does not overwrite; the copy is
    // then made readable and writable by its owner so tests can save over it.
    const QString path = dir.filePath(name);
    QFile::remove(path);
    if (!QFile::copy(fixture, path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner)) {
        return QString();
    }
    return path;
}

// A copy of the minimal project, in a folder of an STM32CubeMX project
// when withBoard; with a make file that would leave a marker when withMake.
QString projectIn(const QTemporaryDir& dir, const QString& name, bool withBoard = true,
                  bool withMake = false)
{
    // Returns null as soon as the copy fails, before any other file is written.
    const QString path = copyInto(dir, QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"), name);
    if (path.isNull()) {
        return QString();
    }
    if (withBoard) {
        // A board.ioc beside the project makes the folder an STM32CubeMX project folder.
        writeFile(dir.filePath(QStringLiteral("board.ioc")), "Mcu.Family=STM32F1\n");
    }
    if (withMake) {
        // Its target would create ran-make-marker in the folder; makeRunsOnlyInATrustedFolder
        // checks that the marker never appears.
        writeFile(dir.filePath(QStringLiteral("Makefile")), "header:\n\ttouch ran-make-marker\n");
    }
    return path;
}

// Answers the next box, whose text begins with `begins`, with the button.
void answerBox(const QString& begins, QMessageBox::StandardButton button)
{
    // Queues a handler that DialogRunner runs on the next dialog. The dialog must be a QMessageBox
    // whose text starts with begins, and the given button is clicked. cleanup requires the queue
    // to be empty, so every answer queued must be used.
    DialogRunner::expect([begins, button](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        QVERIFY2(box->text().startsWith(begins), qPrintable(box->text()));
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

void answerTrust(bool yes)
{
    // Matches only the fixed opening of the trust question, up to Trust the folder.
    answerBox(QStringLiteral("This project folder holds a make file. Opening the project runs make "
                             "on it, and a make file can run any command. Trust the folder "),
              yes ? QMessageBox::Yes : QMessageBox::No);
}

const QString kSaveQuestion = QStringLiteral("The file has been changed. Do you want to save it?");

// What the window says of a file from a newer version, on open and before a
// save over it.
QString newerFileNotice(const QString& fileName)
{
    // The same text serves as the output log line, the status bar message and the box asked before
    // a save, so one string feeds outputLines and answerBox.
    return QStringLiteral("File %1 comes from a newer version of Corvane. Saving it here drops "
                          "what this version cannot read.")
        .arg(fileName);
}

// The tasks a project text holds, by name.
QStringList taskNames(const QString& text)
{
    QStringList names;
    // Static so the pattern is compiled once; globalMatch yields the name attribute of each
    // zarntask element in document order.
    static const QRegularExpression task(QStringLiteral("<zarntask name=\"([^\"]*)\""));
    for (const QRegularExpressionMatch& match : task.globalMatch(text)) {
        names.append(match.captured(1));
    }
    return names;
}

// The lines of the output log that read text, with their colours.
QList<QColor> outputLines(MainWindow& window, const QString& text)
{
    QList<QColor> colours;
    const QTextDocument* log = window.outputView()->document();
    // Walks every block of the log; a line written twice yields two colours, so the list size
    // counts how often the text was logged.
    for (QTextBlock block = log->begin(); block.isValid(); block = block.next()) {
        if (block.text() == text) {
            // The colour of the line's first fragment is taken as the line's colour.
            colours.append(block.begin().fragment().charFormat().foreground().color());
        }
    }
    return colours;
}

std::optional<bool> permission(MainWindow* window)
{
    // The static_cast relies on the test services providing a BoardCommandsStandIn; the optional
    // can hold no value, which the checks keep apart from false.
    return static_cast<BoardCommandsStandIn*>(window->commandBoardCommands())->makeAllowed;
}

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Fresh state for each test: dialogs in test mode with no queued answers, the message
        // handler with its recorded texts cleared, a new empty script, and no recent-file or trust
        // file from an earlier test.
        DialogRunner::setTestMode(true);
        DialogRunner::clear();
        setMessageHandler(&m_boxes);
        m_boxes.asked.clear();
        m_script = std::make_shared<DialogScript>();
        QFile::remove(mruFilePath());
        QFile::remove(trustFilePath());
    }

    void cleanup()
    {
        // Every answer a test queued must have been used.
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::setTestMode(false);
        setMessageHandler(nullptr);
        // Flushes objects scheduled with deleteLater so they are gone before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void openEditSaveReopen()
    {
        QTemporaryDir dir;
        const QString pump = projectIn(dir, QStringLiteral("pump.zarn"));
        MainControl control(QStringLiteral("English"), services());
        // Added before the window exists, so the open has to move pump ahead of it.
        control.addRecentFile(QStringLiteral("/elsewhere/other.zarn"));
        std::unique_ptr<MainWindow> window(control.newWindow());

        window->fileOpenRecent(pump);
        QVERIFY(window->project());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File pump.zarn loaded."));
        QCOMPARE(window->windowTitle(), QStringLiteral("pump.zarn"));
        QCOMPARE(window->project()->currentMachine, window->project()->zarnMachine);
        QCOMPARE(control.recentFiles.first(), pump);
        // The list is written to disk at once, with pump on the first line.
        QCOMPARE(readFile(mruFilePath()).split('\n').first(), pump.toUtf8());

        // An edit, then Save: written, log emptied, the list not reordered.
        control.addRecentFile(QStringLiteral("/elsewhere/other.zarn"));
        Machine* task = window->project()->machineAt(0);
        // The change is recorded in the undo log first; the save must empty that log.
        window->project()->undoLog->recordMachineChange(task);
        task->description = QStringLiteral("saved and read back");
        window->project()->changed = true;
        window->updateAll();
        QCOMPARE(window->windowTitle(), QStringLiteral("pump.zarn (modified)"));
        QVERIFY(window->fileSave());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File pump.zarn saved."));
        QCOMPARE(window->windowTitle(), QStringLiteral("pump.zarn"));
        QVERIFY(!window->project()->changed);
        QVERIFY(window->project()->undoLog->records.isEmpty());
        QCOMPARE(control.recentFiles.first(), QStringLiteral("/elsewhere/other.zarn"));

        // Save As always moves the new path to the front.
        const QString copy = dir.filePath(QStringLiteral("copy.zarn"));
        // The path the Save As dialog will return.
        m_script->answers = {copy};
        QVERIFY(window->fileSaveAs());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File copy.zarn saved."));
        QCOMPARE(control.recentFiles.first(), copy);

        QVERIFY(window->fileClose());
        QVERIFY(!window->project());
        // Close names the file the project was last saved as.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File copy.zarn closed."));
        window->fileOpenRecent(pump);
        QVERIFY(window->project());
        // pump.zarn was saved before the Save As, so it still holds the edit.
        QCOMPARE(window->project()->machineAt(0)->description,
                 QStringLiteral("saved and read back"));
    }

    void newProjectJoinsTheListOnItsFirstSave()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("board.ioc")), "Mcu.Family=STM32F1\n");
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileNew();
        QVERIFY(window->project());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("zarn created."));
        QVERIFY(!window->project()->changed);

        // The dialog's answer has no extension; the save adds .zarn.
        const QString path = dir.filePath(QStringLiteral("fresh"));
        m_script->answers = {path};
        QVERIFY(window->fileSave());
        QCOMPARE(control.recentFiles, QStringList{path + QStringLiteral(".zarn")});
        control.addRecentFile(QStringLiteral("/elsewhere/other.zarn"));
        // The project now has a file name, so this save asks no dialog (asked stays 1) and leaves
        // the list order alone.
        QVERIFY(window->fileSave());
        QCOMPARE(m_script->asked, 1);
        QCOMPARE(control.recentFiles.first(), QStringLiteral("/elsewhere/other.zarn"));
    }

    void closingANeverSavedProjectNamesNoFile()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileNew();
        QVERIFY(window->fileClose());
        // The file name is empty, hence the two spaces between File and closed.
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File  closed."));
        // With no project left, close, save and save as all return false.
        QVERIFY(!window->fileClose());
        QVERIFY(!window->fileSave());
        QVERIFY(!window->fileSaveAs());
    }

    void unreadableFileLeavesTheWindowAsItWas_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // reason is what the message must carry right after the path: a line position for the
        // truncated file, only a line break for the foreign root.
        QTest::newRow("truncated")
            << QStringLiteral(CORVANE_TEST_DATA "/xml/truncated.zarn") << QStringLiteral("\nLine ");
        QTest::newRow("foreign root")
            << QStringLiteral(CORVANE_TEST_DATA "/xml/wrong_root.xml") << QStringLiteral("\n");
    }

    void unreadableFileLeavesTheWindowAsItWas()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        MainControl control(QStringLiteral("English"), services());
        control.addRecentFile(file);
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(file);
        QVERIFY(!window->project());
        // Exactly one message, beginning with the path and the reason; the unreadable file is then
        // dropped from the recent list and the status bar stays empty.
        QCOMPARE(m_boxes.asked.size(), 1);
        const QString text = m_boxes.asked.first();
        QVERIFY2(text.startsWith(QStringLiteral("File %1 could not be opened").arg(file) + reason),
                 qPrintable(text));
        QVERIFY(!control.recentFiles.contains(file));
        QCOMPARE(window->statusBar()->currentMessage(), QString());
    }

    void cancelledOpenSaysNothing()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The script is empty, so the open dialog returns nothing: that counts as a cancel, with
        // no project and no message.
        window->fileOpen();
        QCOMPARE(m_script->asked, 1);
        QVERIFY(!window->project());
        QVERIFY(m_boxes.asked.isEmpty());
    }

    void recentEntriesOpenThePathTheyShow()
    {
        QTemporaryDir dir;
        const QString first = projectIn(dir, QStringLiteral("first.zarn"));
        const QString cyrillic = projectIn(dir, QStringLiteral("насос.zarn"));
        const QString gone = dir.filePath(QStringLiteral("gone.zarn"));
        MainControl control(QStringLiteral("English"), services());
        // Another program rewrote the file: the menu shows the file's list,
        // and each entry opens what it shows.
        writeFile(mruFilePath(),
                  (gone + QLatin1Char('\n') + cyrillic + QLatin1Char('\n')).toUtf8());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // Entry 1 in memory is another file than the one the menu shows.
        control.recentFiles = {first, gone};
        QMenu menu;
        // refreshMRU builds the menu from the file on disk, not from recentFiles: two entries, the
        // second being the Cyrillic path.
        window->fileCommands()->refreshMRU(&menu);
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions().at(1)->text(), cyrillic);

        // Opens the path the entry shows, although the second entry of recentFiles is the missing
        // file.
        menu.actions().at(1)->trigger();
        QVERIFY(window->project());
        QCOMPARE(window->canvasFileIO()->fileName(), cyrillic);
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File насос.zarn loaded."));

        // A deleted file: the message, and gone from memory and the file.
        window->fileClose();
        window->fileCommands()->refreshMRU(&menu);
        // The opened file moved to the front ahead of the entries held in memory, so the list now
        // has three.
        QCOMPARE(control.recentFiles, QStringList({cyrillic, first, gone}));
        QCOMPARE(menu.actions().size(), 3);
        QCOMPARE(menu.actions().at(2)->text(), gone);
        // The missing file gives one could-not-open message with no reason appended, and its entry
        // is removed from memory and from the file.
        menu.actions().at(2)->trigger();
        QVERIFY(!window->project());
        QCOMPARE(m_boxes.asked,
                 QStringList{QStringLiteral("File %1 could not be opened").arg(gone)});
        QVERIFY(!control.recentFiles.contains(gone));
        QVERIFY(!QString::fromUtf8(readFile(mruFilePath())).contains(gone));
        window->fileCommands()->refreshMRU(&menu);
        QCOMPARE(menu.actions().size(), 2);
        QCOMPARE(menu.actions().at(1)->text(), first);
    }

    void newAndOpenInAWindowWithAProjectUseASecondWindow()
    {
        QTemporaryDir dir;
        const QString pump = projectIn(dir, QStringLiteral("pump.zarn"));
        const QString other = projectIn(dir, QStringLiteral("Überlauf.zarn"));
        MainControl control(QStringLiteral("English"), services());
        QPointer<MainWindow> first = control.newWindow();
        first->fileOpenRecent(pump);
        Project* kept = first->project();
        kept->changed = true;

        // The first window holds a changed project, so New goes to a second window and leaves this
        // one's project alone.
        first->fileNew();
        QPointer<MainWindow> second = MainWindow::lastMainWindow();
        QVERIFY(second != first);
        QVERIFY(second->project());
        QCOMPARE(second->project()->zarnMachine->name, QStringLiteral("zarn"));
        QVERIFY(second->canvasFileIO()->fileName().isNull());

        // Opening from the first window again produces a third window, not a reuse of the second.
        first->fileOpenRecent(other);
        QPointer<MainWindow> third = MainWindow::lastMainWindow();
        QVERIFY(third != second && third != first);
        QCOMPARE(third->canvasFileIO()->fileName(), other);
        QVERIFY(third->project());

        // The first window still has its project, its changed flag and its file name.
        QCOMPARE(first->project(), kept);
        QVERIFY(kept->changed);
        QCOMPARE(first->canvasFileIO()->fileName(), pump);
        // Deleted here, newest first, since no unique_ptr holds these windows.
        delete third;
        delete second;
        delete first;
    }

    void taskSaveWritesTheSelectedBoxes_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("status");
        // finalstate picks the kind of file: .task with Task saved when clear, .driver with Driver
        // saved when set.
        QTest::newRow("unbound box") << false << "out.task"
                                     << "Task saved";
        QTest::newRow("box bound to a series") << true << "out.driver"
                                               << "Driver saved";
    }

    void taskSaveWritesTheSelectedBoxes()
    {
        QFETCH(bool, bound);
        QFETCH(QString, file);
        QFETCH(QString, status);
        QTemporaryDir dir;
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(QStringLiteral(CORVANE_TEST_DATA "/shell/pump.zarn"));
        GState* valve = window->project()->zarnMachine->states.at(1);
        valve->finalstate = bound;
        window->canvasSelection()->selectState(valve, true);
        // The dialog answer has no extension; the written file takes the one for its kind.
        m_script->answers = {dir.filePath(QStringLiteral("out"))};
        window->taskSave();
        QCOMPARE(window->statusBar()->currentMessage(), status);
        const QString written = QString::fromUtf8(readFile(dir.filePath(file)));
        // Only the selected valve is written, not the pump.
        QVERIFY(written.contains(QStringLiteral("name=\"valve\"")));
        QVERIFY(!written.contains(QStringLiteral("name=\"pump\"")));
        // The project file itself was not written.
        QCOMPARE(window->canvasFileIO()->fileName(),
                 QStringLiteral(CORVANE_TEST_DATA "/shell/pump.zarn"));
    }

    void commandAfterYesActsOnTheChosenBox_data()
    {
        QTest::addColumn<bool>("copy");
        QTest::newRow("Save... of the box's menu") << false;
        QTest::newRow("Edit > Copy") << true;
    }

    void commandAfterYesActsOnTheChosenBox()
    {
        // The command in each row meets the save question first, because the project is changed.
        // The save selects another box, and the command must still act on the pump clicked before
        // the question.
        QFETCH(bool, copy);
        QTemporaryDir dir;
        const QString path = copyInto(dir, QStringLiteral(CORVANE_TEST_DATA "/shell/pump.zarn"),
                                      QStringLiteral("pump.zarn"));
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(path);
        QVERIFY(window->project());
        // Active so the simulated clicks reach the canvas and the context menu.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        MainWindow& w = *window;
        // The valve's task is bound to another series than the project's: the
        // save marks its box by selecting it.
        w.project()->machineAt(1)->board = QStringLiteral("STM32F4");
        // Marks the project changed so the next command asks the save question.
        w.project()->markChanged();
        GState* pump = w.project()->zarnMachine->states.at(0);

        // Queued before the command, since the question pops up inside it.
        answerBox(kSaveQuestion, QMessageBox::Yes);
        QString written;
        if (copy) {
            objects::leftClick(w, objects::pixelOf(w, pump));
            w.actions()->copyAct->trigger();
            written = MimeMachine::textOf(QApplication::clipboard()->mimeData());
        } else {
            m_script->answers = {dir.filePath(QStringLiteral("out"))};
            // Right-clicking opens the box's menu; Return on its save entry writes the pump's task
            // to out.task.
            QTest::mouseClick(objects::canvas(w), Qt::RightButton, {}, objects::pixelOf(w, pump));
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QCOMPARE(menu, w.actions()->taskBoxMenu);
            menu->setActiveAction(w.actions()->boxSaveEntry);
            QTest::keyClick(menu, Qt::Key_Return);
            written = QString::fromUtf8(readFile(dir.filePath(QStringLiteral("out.task"))));
        }
        // Yes saved the project, and what was written names only the pump's task.
        QVERIFY(!w.project()->changed);
        QCOMPARE(taskNames(written), QStringList{QStringLiteral("pump")});
    }

    void fileFromANewerVersionIsWrittenOverOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("newer");
        QTest::newRow("newer version with an element this one does not know")
            << QStringLiteral(CORVANE_TEST_DATA "/shell/later.zarn") << true;
        QTest::newRow("this version")
            << QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn") << false;
    }

    void fileFromANewerVersionIsWrittenOverOnlyWhenTheUserSaysSo()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, newer);
        QTemporaryDir dir;
        const QString path = copyInto(dir, fixture, QStringLiteral("board.zarn"));
        const QByteArray original = readFile(path);
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(path);
        QVERIFY(window->project());

        // Said once, as a plain line, and on the status bar.
        const QString notice = newerFileNotice(QStringLiteral("board.zarn"));
        const QList<QColor> lines = outputLines(*window, notice);
        // The notice is logged once for the newer file and not at all otherwise.
        QCOMPARE(lines.size(), newer ? 1 : 0);
        if (newer) {
            // Not red, so a plain line rather than an error; it also goes to the status bar, with
            // the output dock shown.
            QVERIFY(lines.first() != QColor(Qt::red));
            QCOMPARE(window->statusBar()->currentMessage(), notice);
            QVERIFY(!window->docks()->outputDock->isHidden());
        }

        Project* project = window->project();
        project->machineAt(0)->description = QStringLiteral("edited");
        project->markChanged();
        // Dialog runs counted before the save, to tell whether it asked.
        const int runs = int(DialogRunner::runs().size());
        if (newer) {
            answerBox(notice, QMessageBox::No);
        }
        // No is a cancelled save: nothing written, the mark stays.
        QCOMPARE(window->fileSave(), !newer);
        QCOMPARE(DialogRunner::runs().size(), runs + (newer ? 1 : 0));
        QCOMPARE(readFile(path) == original, newer);
        QCOMPARE(project->changed, newer);
        if (!newer) {
            return;
        }
        QCOMPARE(window->windowTitle(), QStringLiteral("board.zarn (modified)"));

        // Close: Yes to the save question, No to writing over the file.
        answerBox(kSaveQuestion, QMessageBox::Yes);
        answerBox(notice, QMessageBox::No);
        // Yes to the save question leads to the overwrite question; No there cancels the close, so
        // the project stays open and changed and the file untouched.
        QVERIFY(!window->fileClose());
        QCOMPARE(window->project(), project);
        QVERIFY(project->changed);
        QCOMPARE(readFile(path), original);

        // Once written, the file holds only what this version wrote.
        answerBox(notice, QMessageBox::Yes);
        QVERIFY(window->fileSave());
        // Answering Yes rewrites the file in this version's form.
        QVERIFY(readFile(path).contains("version=\"1.4\""));
        const int afterWrite = int(DialogRunner::runs().size());
        // After that write the file counts as this version's, so another save asks nothing.
        QVERIFY(window->fileSave());
        QCOMPARE(DialogRunner::runs().size(), afterWrite);
    }

    void makeRunsOnlyInATrustedFolder()
    {
        QTemporaryDir dir;
        const QString pump = projectIn(dir, QStringLiteral("pump.zarn"), true, true);
        MainControl control(QStringLiteral("English"), services());

        // No: the project opens, make may not run, and the answer is kept.
        std::unique_ptr<MainWindow> window(control.newWindow());
        // The queued No answers the trust question that the open asks because the folder holds a
        // Makefile.
        answerTrust(false);
        window->fileOpenRecent(pump);
        QVERIFY(window->project());
        QCOMPARE(permission(window.get()), std::optional<bool>(false));
        QCOMPARE(window->statusBar()->currentMessage(),
                 QStringLiteral("Make file not run: folder not trusted."));
        QVERIFY(window->fileClose());
        // Reopening asks nothing: the No is kept and the dialog count stays at 1.
        window->fileOpenRecent(pump);
        QCOMPARE(DialogRunner::runs().size(), 1);
        QCOMPARE(permission(window.get()), std::optional<bool>(false));

        // The explicit command asks again; its Yes is kept for every later open.
        answerTrust(true);
        // stm32Load asks again despite the stored answer, and its Yes replaces the No.
        window->stm32Load();
        QCOMPARE(permission(window.get()), std::optional<bool>(true));
        std::unique_ptr<MainWindow> later(control.newWindow());
        later->fileOpenRecent(pump);
        // A new window opening the same project uses the stored Yes without asking, leaving two
        // dialogs in all.
        QCOMPARE(DialogRunner::runs().size(), 2);
        QCOMPARE(permission(later.get()), std::optional<bool>(true));
        // No make ran in the folder at any point of the test.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ran-make-marker"))));
    }

    void folderWithoutAMakeFileAsksNothing()
    {
        QTemporaryDir dir;
        const QString pump = projectIn(dir, QStringLiteral("pump.zarn"));
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(pump);
        QVERIFY(window->project());
        QCOMPARE(window->statusBar()->currentMessage(), QStringLiteral("File pump.zarn loaded."));
        // Without a Makefile no trust question is asked, neither on open nor on stm32Load, and
        // makeAllowed is false.
        window->stm32Load();
        QVERIFY(DialogRunner::runs().isEmpty());
        QCOMPARE(permission(window.get()), std::optional<bool>(false));
    }

private:
    // Every window made through these services gets ScriptedDialogs sharing m_script as it is when
    // this is called; tests call it after init has made that test's script.
    ServiceFactory services()
    {
        ServiceFactory factory = shellTestServices();
        std::shared_ptr<DialogScript> script = m_script;
        factory.fileDialogs = [script](QWidget*) -> std::unique_ptr<FileDialogs> {
            return std::make_unique<ScriptedDialogs>(script);
        };
        return factory;
    }

    AnsweringMessages m_boxes;
    std::shared_ptr<DialogScript> m_script;
};

QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
