// The code view in a real window on a temporary copy of the code-view fixture: entering,
// typing, the three ways out that read the text back, a text that does not read back,
// the jumps and the error and declaration lists.

#include "../analysis/readbacktest.h"
#include "codegen/sourcegenerator.h"
#include "companionanswers.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/icheckdlgimpl.h"
#include "installedmessages.h"
#include "shell/programservices.h"

#include "files/filedialogs.h"
#include "files/fileio.h"
#include "model/selection.h"
#include "services/codeeditor.h"
#include "services/sourceviewer.h"
#include "shell/commands/codeviewcycle.h"
#include "shell/commands/sourcecommands.h"
#include "shell/commands/windowdebughost.h"
#include "shell/docks/mytreewidget.h"
#include "shell/docks/outputview.h"
#include "shell/docks/sourcetrees.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include "standins/debuggerstandin.h"

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryFile>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTreeWidget>

#include <unistd.h>

using namespace readbacktest;

namespace {

QPlainTextEdit* editWidget(MainWindow& window)
{
    // Null when the editor's widget is not a QPlainTextEdit; the callers do not check.
    return qobject_cast<QPlainTextEdit*>(window.codeEditor()->editorWidget());
}

// Types the whole text anew, as a user's edit: the document becomes modified.
void typeText(MainWindow& window, const QString& text)
{
    QPlainTextEdit* edit = editWidget(window);
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    // Selecting the whole document and inserting replaces it in one edit, which the code view
    // treats as typed.
    cursor.insertText(text);
}

// Answers the folder dialog with a folder (null: cancelled); every other dialog is cancelled,
// the name a save dialog offered kept.
class FolderDialogs : public FileDialogs
{
public:
    // `answer` is dereferenced whenever the code output folder is asked for, so it must point at a
    // live string; `offered` may be null.
    explicit FolderDialogs(QString* answer, QString* offered = nullptr)
        : m_answer(answer), m_offered(offered)
    {
    }
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString& selected, const QString&) override
    {
        // The offered name is recorded before the dialog counts as cancelled, so tests can check
        // which name a save would have proposed.
        if (m_offered)
            *m_offered = selected;
        return QString();
    }
    bool askStateCodes(const QString&) override { return false; }
    QString getExistingDirectory(const QString& title, const QString&) override
    {
        // The title selects the folder question; every other folder question is cancelled with an
        // empty string.
        return title == QLatin1String("Select Code output Directory") ? *m_answer : QString();
    }

private:
    QString* m_answer;
    QString* m_offered;
};

// A session that starts as the debug session does, through the window's real debug host,
// without a board: the window's running flag then comes from its own Start Debug.
class HostedSession : public DebuggerStandIn
{
public:
    // The debug host is built on the same window with default tool paths, so its flags are the
    // window's own.
    HostedSession(MainWindow* window, ServiceHost* services)
        : DebuggerStandIn(window, services), m_host(window, ToolPaths())
    {
    }
    bool startSession() override
    {
        // The session's own flag is set before the host is told, and the window's debug action is
        // checked as a started session would leave it.
        m_running = true;
        m_host.setDebugSession(true);
        m_host.setDebugChecked(true);
        return true;
    }
    void stopSession() override
    {
        // Stopping clears the session flag only; the debug action's checked state is left as it
        // is.
        m_running = false;
        m_host.setDebugSession(false);
    }
    bool sessionRunning() const override { return m_running; }

private:
    WindowDebugHost m_host;
    bool m_running = false;
};

// Everything written to standard error while it lives, read at the end.
class CapturedStderr
{
public:
    CapturedStderr()
    {
        m_file.open();
        // Flushing first lets anything already buffered go to the real standard error before the
        // descriptor is redirected.
        fflush(stderr);
        // The original descriptor is kept so take() can put it back.
        m_saved = dup(STDERR_FILENO);
        // From here every write to descriptor 2, including libclang's, lands in the temporary
        // file.
        dup2(m_file.handle(), STDERR_FILENO);
    }
    QString take()
    {
        // Flushed before restoring, so buffered output still reaches the file.
        fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        // The file was written through the shared descriptor, so it is rewound before reading.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Writes the project's .clang_complete flags file, replacing any earlier one; the tests put one
// flag or argument per line.
void writeFlags(const QString& folder, const QString& lines)
{
    QFile file(folder + QStringLiteral("/.clang_complete"));
    // QVERIFY in a void helper returns only from the helper, so a failed open does not stop the
    // calling test.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(lines.toUtf8());
}

// The save question answered by its button.
void answerSaveQuestion(QMessageBox::StandardButton answer)
{
    // The handler must be queued before the action that asks, and only acts with DialogRunner's
    // test mode on.
    DialogRunner::expect([answer](QDialog* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        QVERIFY(box);
        // Fails if the asked box has no button for the given answer.
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
}

// The colour of the Output log's first line that starts with `start`; invalid without one.
QColor outputColour(MainWindow& window, const QString& start)
{
    const QTextDocument* log = window.outputView()->document();
    // Blocks are walked from the top, so the first matching line wins.
    for (QTextBlock block = log->begin(); block.isValid(); block = block.next()) {
        if (block.text().startsWith(start)) {
            // The colour is the foreground of the line's first fragment only.
            return block.begin().fragment().charFormat().foreground().color();
        }
    }
    return QColor();
}

} // namespace

class TestCodeView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
    // Read through pointers by FolderDialogs, so a test sets it before the export that asks.
    QString m_folderAnswer;
    // Written by FolderDialogs when a save dialog is asked; tests clear it first.
    QString m_offeredName;

    // A window on a fresh copy, in the state view of task `task`.
    MainWindow& openTask(int task, bool withFlags = true, bool realEditor = false)
    {
        // The window goes before the control that made it, then the old folder is replaced.
        m_window.reset();
        m_control.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        // Fills the fresh folder with the code-view fixture; withFlags decides whether its flags
        // file is there.
        copyCodeview(*m_dir, withFlags);
        const QString file = m_dir->path() + QStringLiteral("/codeview.zarn");
        QFile::copy(dataPath(QStringLiteral("codeview/codeview.zarn")), file);
        ServiceFactory services = shellTestServices();
        // Every window gets a HostedSession, so debug tests run without a board.
        services.debugger = [](QWidget* window, ServiceHost* host) -> Debugger* {
            return new HostedSession(qobject_cast<MainWindow*>(window), host);
        };
        // Pointers to the members are captured, so later changes to the answers reach dialogs made
        // after openTask returns.
        QString* answer = &m_folderAnswer;
        QString* offered = &m_offeredName;
        services.fileDialogs = [answer, offered](QWidget*) {
            return std::unique_ptr<FileDialogs>(new FolderDialogs(answer, offered));
        };
        if (realEditor) {
            // Only with realEditor is the program's own code editor used instead of the test
            // services' one.
            services.codeEditor = programServices().codeEditor;
        }
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), services);
        m_window.reset(m_control->newWindow());
        m_window->fileOpenRecent(file);
        m_window->setViewKind(ViewKind::States);
        m_window->project()->currentMachine = m_window->project()->machineAt(task);
        // Opening and choosing the task count as no change, so each test starts from an unchanged
        // project.
        m_window->project()->changed = false;
        return *m_window;
    }

    Machine* task(int index) { return m_window->project()->machineAt(index); }

private slots:
    void withADebugSessionTheViewerIsShown()
    {
        MainWindow& window = openTask(0);
        const QString before = window.codeEditor()->text();
        // The checked debug action plus machineDebug start HostedSession through the window.
        window.actions()->debugAct->setChecked(true);
        window.machineDebug();
        QVERIFY(window.debugRunning());
        window.actions()->codeViewAct->trigger();
        QVERIFY(window.codeViewShown());
        // The viewer, not the editor, is the central widget during a debug session.
        QCOMPARE(window.centralStack()->currentWidget(), window.viewSourceViewer()->viewerWidget());
        // The model is not regenerated into the editor while the board is debugged.
        QCOMPARE(window.codeEditor()->text(), before);
        QVERIFY(window.project()->codeFiles.isEmpty());
        QVERIFY(!window.project()->changed);

        window.actions()->codeViewAct->trigger();
        // The second trigger leaves the view; machineDebug then stops the session.
        window.machineDebug();
        QVERIFY(!window.debugRunning());
    }

    void enterShowsTheRegeneratedSource()
    {
        MainWindow& window = openTask(0);
        QVERIFY(window.project());
        // Worked out before entering, from the same model, so the editor text must match the
        // generator exactly.
        const QString expected = SourceGenerator(window.project()).machineCode(task(0), true);
        window.actions()->codeViewAct->trigger();
        QVERIFY(window.codeViewShown());
        // Index 1 of the central stack is the code view, 0 the canvas.
        QCOMPARE(window.centralStack()->currentIndex(), 1);
        QVERIFY(window.actions()->codeViewAct->isChecked());
        QCOMPARE(window.codeEditor()->text(), expected);
        QVERIFY(!window.docks()->sourceFilesDock->isHidden());
        // The code files map the source list's item name to the task it shows.
        QCOMPARE(window.project()->codeFiles.value(QStringLiteral("m0.c -led_ctl")), task(0));
        QCOMPARE(window.project()->codeMachine, task(0));

        // Unedited: leaving reads nothing back and changes nothing.
        const QStringList before = picture(task(0));
        // Leaving without an edit must leave the picture and the changed flag as they were.
        window.actions()->codeViewAct->trigger();
        QVERIFY(!window.codeViewShown());
        QCOMPARE(window.centralStack()->currentIndex(), 0);
        QCOMPARE(picture(task(0)), before);
        QVERIFY(!window.project()->changed);
    }

    void editsAreReadBackOnEveryWayOut_data()
    {
        QTest::addColumn<int>("way");
        // The row value picks the way out in the test below: 0 toggles, 1 saves, 2 switches to the
        // connection view.
        QTest::newRow("toggle") << 0;
        QTest::newRow("save") << 1;
        QTest::newRow("connection view") << 2;
    }

    void editsAreReadBackOnEveryWayOut()
    {
        QFETCH(int, way);
        MainWindow& window = openTask(0);
        // Enters the code view of task 0.
        window.cppAction();
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks += 2;"));
        // A new empty function before the User Include marker becomes a new event, appended to the
        // task's inputs after tick and go_on.
        text.replace(QStringLiteral("/* User Include"),
                     QStringLiteral("static void evtStart()\n{\n}\n/* User Include"));
        typeText(window, text);
        // Typing marks the project changed at once.
        QVERIFY(window.project()->changed);
        QVERIFY(window.project()->codeEdited);
        if (way == 0) {
            window.cppAction();
        } else if (way == 1) {
            QVERIFY(window.fileSave());
        } else {
            window.connectionView();
        }
        QVERIFY(picture(task(0)).contains(
            QStringLiteral("transition Wait_ack go_on={\n    ticks += 2;\n}")));
        QCOMPARE(task(0)->inputNames, QStringList({QStringLiteral("tick"), QStringLiteral("go_on"),
                                                   QStringLiteral("evtStart")}));
        // Clean means the text was read back, not held raw.
        QVERIFY(!task(0)->dirty);
    }

    void aBrokenSourceIsKeptAsTyped()
    {
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        // The added word makes the body fail to parse.
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks++ oops;"));
        typeText(window, text);
        const QStringList before = picture(task(0));
        // Leaving with a broken text keeps it raw: the task turns dirty and its block holds the
        // typed text as is.
        window.cppAction();
        QVERIFY(task(0)->dirty);
        QCOMPARE(task(0)->block, text);
        // The Output log names the error and its line.
        QVERIFY(window.outputView()->toPlainText().contains(QStringLiteral("error")));
        QVERIFY(window.outputView()->toPlainText().contains(QStringLiteral("line ")));
        // Shown raw next time, and read back once it parses.
        window.cppAction();
        QCOMPARE(window.codeEditor()->text(), text);
        text.replace(QStringLiteral("    ticks++ oops;"), QStringLiteral("    ticks++;"));
        // The fixed text is typed again, so the next leave reads it back.
        typeText(window, text);
        window.cppAction();
        QVERIFY(!task(0)->dirty);
        // Every picture line but the first must match the picture taken before the broken edit.
        QCOMPARE(picture(task(0)).mid(1), before.mid(1));
    }

    // The manual's picture of the code view: the program's own editor, with
    // the fixture's missing source list kept off the status bar.
    void manualPictureOfTheCodeView()
    {
        // Task 1 with its flags file and the program's real code editor.
        MainWindow& window = openTask(1, true, true);
        window.cppAction();
        QVERIFY(window.codeViewShown());
        window.show();
        // The window must be on screen before grab can paint it.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Cleared so the picture shows no status text.
        window.statusBar()->clearMessage();
        // The pictures folder may not exist yet.
        QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
        QVERIFY(window.grab().save(QStringLiteral(CORVANE_PICTURES "/manual-codeview.png")));
    }

    // Every task's machine carries the same stored name; what names a task
    // to the user is its box's name.
    void messagesNameTheTaskBox()
    {
        MainWindow& window = openTask(1);
        // Both tasks' machines carry one name, so a message could not tell them apart by it.
        task(0)->name = QStringLiteral("COMPONET");
        task(1)->name = QStringLiteral("COMPONET");
        window.cppAction();
        // The appended declaration does not parse, so leaving holds task 1 raw.
        typeText(window, window.codeEditor()->text() + QStringLiteral("\nstatic int oops = ;\n"));
        window.cppAction();
        QVERIFY(task(1)->dirty);
        const QString log = window.outputView()->toPlainText();
        // The box's name bus_io names the task in the log, and the machine's name never appears.
        QVERIFY2(log.contains(QStringLiteral("bus_io: line ")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("COMPONET")), qPrintable(log));
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("The source of bus_io has errors; it is kept as typed."));
        // Holding the text raw leaves the stored name alone.
        QCOMPARE(task(1)->name, QStringLiteral("COMPONET"));

        // Cleared so the check below sees only the name this export offers.
        m_offeredName.clear();
        window.actions()->exportPngEntry->trigger();
        // The export's save dialog offers the box's name.
        QCOMPARE(m_offeredName, QStringLiteral("bus_io"));
    }

    void jumpsPutTheCursorInTheBody()
    {
        MainWindow& window = openTask(0);
        GState* waiting = task(0)->stateByName(QStringLiteral("Wait_ack"));
        window.canvasSelection()->selectState(waiting, true);
        // The Entry Action jump opens the code view on the selected state's entry function.
        window.codeViewCycle()->entryAction();
        QVERIFY(window.codeViewShown());
        QPlainTextEdit* edit = editWidget(window);
        QCOMPARE(edit->textCursor().block().text(), QStringLiteral("    ticks = 0;"));
        // From the same task's code view the jump stays in it.
        window.exitAction();
        QVERIFY(window.codeViewShown());
        // The cursor is on the exit function's first body line: two blocks up are its brace and
        // then its header.
        QCOMPARE(edit->textCursor().block().previous().previous().text(),
                 QStringLiteral("static void __cv_state_exit_Wait_ack()"));
        window.codeViewCycle()->timerAction();
        // The timer jump puts the cursor on the tick() call.
        QCOMPARE(edit->textCursor().block().text(), QStringLiteral("    tick();"));
    }

    void listsFillAndJump()
    {
        MainWindow& window = openTask(0);
        CodeViewCycle* cycle = window.codeViewCycle();
        // Not while the canvas is shown.
        cycle->showError(3, 2, QStringLiteral("late"), true);
        QCOMPARE(window.docks()->errorList()->count(), 0);
        window.cppAction();
        // Of each pair, the first call with an empty text and a true last argument adds no row:
        // the error list ends with one row.
        emit window.codeEditor()->showError(0, 0, QString(), true);
        emit window.codeEditor()->showError(12, 5, QStringLiteral("bad thing"), false);
        emit window.codeEditor()->showVar(0, 0, QString(), true);
        emit window.codeEditor()->showVar(7, 3, QStringLiteral("ticks"), false);
        QCOMPARE(window.docks()->errorList()->count(), 1);
        QCOMPARE(window.docks()->errorList()->item(0)->text(),
                 QStringLiteral("line 12 column 5 error bad thing"));
        QCOMPARE(window.docks()->varList()->item(0)->text(), QStringLiteral("ticks"));
        // Filling the error list shows its dock.
        QVERIFY(!window.docks()->errorDock->isHidden());
        emit window.docks()->errorList()->itemDoubleClicked(window.docks()->errorList()->item(0));
        QPlainTextEdit* edit = editWidget(window);
        QCOMPARE(edit->textCursor().blockNumber(), 11);
        QCOMPARE(edit->textCursor().positionInBlock(), 4);
        emit window.docks()->varList()->itemDoubleClicked(window.docks()->varList()->item(0));
        QCOMPARE(edit->textCursor().blockNumber(), 6);
        QCOMPARE(edit->textCursor().positionInBlock(), 2);
    }

    void connectionViewHasNoCodeView()
    {
        MainWindow& window = openTask(0);
        window.setViewKind(ViewKind::Connections);
        // The connection machine is current, which has no code view.
        window.project()->currentMachine = window.project()->zarnMachine;
        window.cppAction();
        QVERIFY(!window.codeViewShown());
        QVERIFY(!window.actions()->codeViewAct->isChecked());
        // cppAction in this view leaves a block, not the code view.
        QVERIFY(window.getBlock());
    }

    void checkCodeMarksOnlyTheCodeEdited()
    {
        MainWindow& window = openTask(1);
        window.cppAction();
        // Cleared after entering, so only the check's effect is seen.
        window.project()->changed = false;
        window.actions()->checkCodeAct->trigger();
        QVERIFY(window.project()->codeEdited);
        // Check Code marks the code as edited without marking the project changed.
        QVERIFY(!window.project()->changed);
    }

    void exportWritesEveryFileOrSaysWhy()
    {
        MainWindow& window = openTask(0);
        QTemporaryDir out;
        // Cancelled: nothing written, the folder is not taken.
        m_folderAnswer.clear();
        // An empty folder answer is a cancel: the export fails and writes nothing.
        QVERIFY(!window.fileExportCode());
        QVERIFY(QDir(out.path()).isEmpty());

        m_folderAnswer = out.path();
        QVERIFY(window.fileExportCode());
        // Every task's file and the shared headers are written.
        for (const char* name : {"task.h", "globaltype.h", "m0.c", "m1.c", "task.c"}) {
            QVERIFY2(QFileInfo(out.filePath(QLatin1String(name))).isFile(), name);
        }
        // The chosen folder is remembered for the next export.
        QCOMPARE(SourceCommands::exportFolder(), out.path());

        // A dirty task is named and nothing is exported; its box is selected.
        QTemporaryDir second;
        m_folderAnswer = second.path();
        // Any dirty task stops the whole export, even into a new folder.
        task(1)->dirty = true;
        QVERIFY(!window.fileExportCode());
        QVERIFY(QDir(second.path()).isEmpty());
        // The box of the dirty task, task 1, is selected so the user sees which one.
        QVERIFY(window.project()->zarnMachine->stateAt(1)->selected);
    }

    void correctCodesNeedsAShownMachine()
    {
        MainWindow& window = openTask(0);
        task(0)->states.at(0)->code = 5;
        // With the canvas shown, correcting codes does nothing.
        window.machineCorrectCodes();
        QCOMPARE(task(0)->states.at(0)->code, 5);
        window.cppAction();
        window.project()->changed = false;
        window.machineCorrectCodes();
        // In the code view the state's code is reset to 0 and the project marked changed.
        QCOMPARE(task(0)->states.at(0)->code, 0);
        QVERIFY(window.project()->changed);
        window.project()->changed = false;
        // A second run finds nothing to correct and leaves the project unchanged.
        window.machineCorrectCodes();
        QVERIFY(!window.project()->changed);
    }

    // The integrity check runs only on a shown machine, shows its result
    // dialog, restores the cursors and changes nothing.
    void integrityCheckNeedsAShownMachine()
    {
        MainWindow& window = openTask(0);
        // With the canvas shown no result dialog is made.
        window.machineICheck();
        QVERIFY(!window.findChild<ICheckDlgImpl*>());
        window.cppAction();
        window.project()->changed = false;
        // The viewport's cursor is recorded before the check, to be compared after.
        const Qt::CursorShape viewport = window.canvasViewport()->cursor().shape();
        window.machineICheck();
        auto* dialog = window.findChild<ICheckDlgImpl*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Check finished."));
        // The window's own cursor ends as the arrow, whatever the check set while running.
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(window.canvasViewport()->cursor().shape(), viewport);
        QVERIFY(!window.project()->changed);
        // Closed so it does not outlive the test.
        dialog->close();
    }

    // The code view is left before the save question: the answer covers the typed text,
    // and after Close the window holds nothing of the closed task.
    void closingLeavesTheCodeViewFirst_data()
    {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("answer");
        enum
        {
            // Values 0, 1 and 2 match the `way` numbers the test compares against.
            Close,
            CloseWindow,
            Quit
        };
        QTest::newRow("Close, Yes") << int(Close) << int(QMessageBox::Yes);
        QTest::newRow("Close, No") << int(Close) << int(QMessageBox::No);
        QTest::newRow("Close, Cancel") << int(Close) << int(QMessageBox::Cancel);
        QTest::newRow("window closed, Yes") << int(CloseWindow) << int(QMessageBox::Yes);
        QTest::newRow("window closed, Cancel") << int(CloseWindow) << int(QMessageBox::Cancel);
        QTest::newRow("Quit, Yes") << int(Quit) << int(QMessageBox::Yes);
    }

    void closingLeavesTheCodeViewFirst()
    {
        QFETCH(int, way);
        QFETCH(int, answer);
        MainWindow& window = openTask(0);
        const QString file = m_dir->path() + QStringLiteral("/codeview.zarn");
        window.actions()->codeViewAct->trigger();
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks += 2;"));
        typeText(window, text);

        DialogRunner::setTestMode(true);
        // Queued before the close so the save question is answered with this row's button.
        answerSaveQuestion(QMessageBox::StandardButton(answer));
        if (way == 0) {
            window.actions()->closeAct->trigger();
        } else if (way == 1) {
            window.close();
        } else {
            window.actions()->quitAct->trigger();
        }
        // 0 means the save question was asked and answered.
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::setTestMode(false);

        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const bool savedEdit = saved.readAll().contains("ticks += 2;");
        // Only Yes writes the typed edit into the file.
        QCOMPARE(savedEdit, answer == QMessageBox::Yes);
        if (answer == QMessageBox::Cancel) {
            // Kept: the text is in the task, the project still changed and open.
            QVERIFY(window.project());
            QVERIFY(window.project()->changed);
            QVERIFY(picture(task(0)).contains(
                QStringLiteral("transition Wait_ack go_on={\n    ticks += 2;\n}")));
            QVERIFY(!window.codeViewShown());
            return;
        }
        if (way != 0) {
            // The window goes once the event loop comes round.
            QVERIFY(window.isClosing());
            // The closed window deletes itself on a deferred delete; releasing keeps the unique
            // pointer from deleting it a second time.
            m_window.release();
            // Runs the deferred delete now, within this test.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return;
        }
        // Close leaves the window without a project.
        QVERIFY(!window.project());
        window.fileNew();
        QVERIFY(window.project());
        QVERIFY(!window.codeViewShown());
        QCOMPARE(window.centralStack()->currentIndex(), 0);
        QVERIFY(!window.actions()->codeViewAct->isChecked());
        // A new project shows the canvas, unchecked code-view action and an empty editor: nothing
        // of the closed task.
        QCOMPARE(window.codeEditor()->text(), QString());
    }

    // Entry Action on the canvas lands in the state's entry function in the code view.
    void canvasEntryActionJumpsIntoTheCodeView()
    {
        MainWindow& window = openTask(0);
        GState* waiting = task(0)->stateByName(QStringLiteral("Wait_ack"));
        window.canvasSelection()->selectState(waiting, true);
        // Updates the actions so Entry Action is enabled for the selected state.
        window.updateAll();
        DialogRunner::setTestMode(true);
        QVERIFY(window.actions()->stateEntryActionEntry->isEnabled());
        window.actions()->stateEntryActionEntry->trigger();
        // The jump opens no dialog.
        QVERIFY(DialogRunner::runs().isEmpty());
        DialogRunner::setTestMode(false);
        QVERIFY(window.codeViewShown());
        QCOMPARE(window.centralStack()->currentIndex(), 1);
        // As in jumpsPutTheCursorInTheBody, the cursor lands on the entry body's first line.
        QCOMPARE(editWidget(window)->textCursor().block().text(), QStringLiteral("    ticks = 0;"));
    }

    // While a task's text does not read back, the dialogs that write its code are off and
    // say where it is fixed; fixing the text turns them on again.
    void dirtyTaskTurnsItsCodeDialogsOff()
    {
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks++ oops;"));
        typeText(window, text);
        // Leaving with the broken text holds task 0 raw.
        window.cppAction();
        QVERIFY(task(0)->dirty);
        MainActions* actions = window.actions();
        // Both the timer and the block dialog are off, and their status tips point to the code
        // view.
        for (QAction* action : {actions->timerEntry, actions->blockEntry}) {
            QVERIFY(!action->isEnabled());
            QVERIFY2(action->statusTip().contains(QStringLiteral("code view")),
                     qPrintable(action->statusTip()));
        }
        window.connectionView();
        // Selecting task 0's box in the connection view turns Configure off for it too.
        window.canvasSelection()->selectState(window.project()->zarnMachine->stateAt(0), true);
        window.updateAll();
        QVERIFY(!actions->boxConfigureEntry->isEnabled());
        QVERIFY(actions->boxConfigureEntry->statusTip().contains(QStringLiteral("code view")));

        // Fixed in the code view: back on.
        window.canvasSelection()->deselectAll(window.project()->zarnMachine);
        window.setViewKind(ViewKind::States);
        window.project()->currentMachine = task(0);
        window.cppAction();
        text.replace(QStringLiteral("    ticks++ oops;"), QStringLiteral("    ticks++;"));
        typeText(window, text);
        // The fixed text reads back and the task is clean again.
        window.cppAction();
        QVERIFY(!task(0)->dirty);
        // Updated so the actions take the clean state.
        window.updateAll();
        QVERIFY(actions->timerEntry->isEnabled());
        QVERIFY(!actions->timerEntry->statusTip().contains(QStringLiteral("code view")));
        window.connectionView();
        window.canvasSelection()->selectState(window.project()->zarnMachine->stateAt(0), true);
        window.updateAll();
        // With the task clean its box can be configured again.
        QVERIFY(actions->boxConfigureEntry->isEnabled());
    }

    // A read-back that would delete transitions asks; No keeps the model and the text.
    void removalsAreAskedFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    void removalsAreAskedFirst()
    {
        QFETCH(bool, yes);
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        // Removing the tick function leaves a transition without its event.
        text.replace(QStringLiteral("static void tick()\n{\n}\n"), QString());
        typeText(window, text);
        const QStringList before = picture(task(0));
        InstalledMessages boxes;
        // The confirmation is answered Ok or Cancel by the row.
        boxes.confirmAnswer = yes ? MessageOk : MessageCancel;
        window.cppAction();
        // Exactly one question, naming the transition that would go.
        QCOMPARE(boxes.confirms.size(), 1);
        QVERIFY2(boxes.confirms.first().contains(QStringLiteral("transition run -> run on event "
                                                                "tick")),
                 qPrintable(boxes.confirms.first()));
        if (yes) {
            QVERIFY(!task(0)->dirty);
            // Yes reads back and marks the transition deleted in the picture.
            QVERIFY(picture(task(0)).join('\n').contains(QStringLiteral("transition run tick "
                                                                        "(deleted)")));
            return;
        }
        QVERIFY(task(0)->dirty);
        // No holds the task raw with the typed text as its block.
        QCOMPARE(task(0)->block, text);
        // Only the kept text and the mark differ.
        QCOMPARE(picture(task(0)).mid(1, before.size() - 2), before.mid(1, before.size() - 2));
        window.cppAction();
        // Entering again shows the held text unchanged.
        QCOMPARE(window.codeEditor()->text(), text);
    }

    // The user's comment over a handler stays, with a line saying where; code in an event
    // body is refused with its function and line.
    void nothingTypedVanishes()
    {
        MainWindow& window = openTask(0);
        window.cppAction();
        const QString generated = window.codeEditor()->text();
        QString text = generated;
        // A user's doc comment is put right above the generated handler.
        text.replace(
            QStringLiteral("static void __cv_event_Wait_ack_go_on()"),
            QStringLiteral("/// counts the acks\nstatic void __cv_event_Wait_ack_go_on()"));
        typeText(window, text);
        window.cppAction();
        QVERIFY(!task(0)->dirty);
        QVERIFY(task(0)->block.contains(QStringLiteral("/// counts the acks\n")));
        // The Output log says where the comment was kept.
        QVERIFY(window.outputView()->toPlainText().contains(
            QStringLiteral("the comment above __cv_event_Wait_ack_go_on")));

        // Enters again so the next edit starts from the text after the read-back.
        window.cppAction();
        text = window.codeEditor()->text();
        text.replace(QStringLiteral("static void go_on()\n{\n}\n"),
                     QStringLiteral("static void go_on()\n{\n    return;\n}\n"));
        typeText(window, text);
        window.cppAction();
        QVERIFY(task(0)->dirty);
        QVERIFY2(window.outputView()->toPlainText().contains(
                     QStringLiteral("line %1 column 5 error go_on: an event function's body "
                                    "stays empty: its code would never run: \"return;\"")
                         .arg(lineOf(text, QStringLiteral("    return;")))),
                 qPrintable(window.outputView()->toPlainText()));
    }

    // A state named in its dialog with a digit first: its banners stay the generator's, so
    // going in and out of the code view leaves the task's block and text as they were.
    void aStateNamedWithADigitFirstKeepsItsBanners()
    {
        MainWindow& window = openTask(0);
        window.canvasSelection()->selectState(task(0)->stateByName(QStringLiteral("run")), true);
        DialogRunner::setTestMode(true);
        // The queued answer names the state "1st" in its dialog.
        answer::node({QStringLiteral("1st")});
        window.stateEdit();
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::setTestMode(false);
        QVERIFY(task(0)->stateByName(QStringLiteral("1st")));

        const QString block = task(0)->block;
        window.cppAction();
        const QString text = window.codeEditor()->text();
        // The generator's banner holds the name as is.
        QVERIFY(text.contains(QStringLiteral("** state  <1st>  entry **")));
        // Left without an edit, so nothing is read back.
        window.cppAction();
        for (int pass = 0; pass < 3; ++pass) {
            window.cppAction();
            QCOMPARE(window.codeEditor()->text(), text);
            // Typed again as it stands: read back on the way out.
            typeText(window, text);
            window.cppAction();
            QVERIFY(!task(0)->dirty);
            QCOMPARE(task(0)->block, block);
        }
        // No part of the text may be moved to the end by the read-back.
        QVERIFY2(!window.outputView()->toPlainText().contains(QStringLiteral("is kept at the end")),
                 qPrintable(window.outputView()->toPlainText()));
    }

    // An error outside the task's text names its own file and line: a file of the project
    // folder relative to it, any other by its absolute path. A header not found in a board
    // folder without its flags file also asks for the board project to be loaded.
    void readBackErrorsNameTheirFile_data()
    {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<bool>("board");
        // The file the line names; "@OUT@" stands for a folder outside the project's, and
        // an empty one for the task's text.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("at");
        // Whether the board-project warning box is expected.
        QTest::addColumn<bool>("cube");
        const QString missing = QStringLiteral("#include \"board_hal.h\"");
        QTest::newRow("header of task.h, board folder")
            << missing + "\n"
            << ""
            << "" << true << "corvane/task.h" << missing << true;
        QTest::newRow("header of task.h, no board project")
            << missing + "\n"
            << ""
            << "" << false << "corvane/task.h" << missing << false;
        QTest::newRow("header outside the project folder")
            << "#include \"outside.h\"\n"
            << ""
            << "" << true << "@OUT@/outside.h" << missing << true;
        QTest::newRow("header of the task's text")
            << ""
            << "#include \"board.h\"" << missing << true << "" << missing << true;
        QTest::newRow("syntax error in the task's text") << ""
                                                         << "    ticks++;"
                                                         << "    ticks++ oops;" << true << ""
                                                         << "ticks++ oops" << false;
    }

    void readBackErrorsNameTheirFile()
    {
        QFETCH(QString, declarations);
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(bool, board);
        QFETCH(QString, file);
        QFETCH(QString, at);
        QFETCH(bool, cube);
        // No flags file, so only the project's include setting is used.
        MainWindow& window = openTask(0, false);
        QTemporaryDir outside;
        // The outside header includes the missing board header on its third line.
        const QString outsideHeader = QStringLiteral("#pragma once\n\n#include \"board_hal.h\"\n");
        QFile header(outside.filePath(QStringLiteral("outside.h")));
        QVERIFY(header.open(QIODevice::WriteOnly));
        header.write(outsideHeader.toUtf8());
        header.close();
        if (board) {
            // The board rows write a board.ioc into the project folder.
            QFile ioc(m_dir->filePath(QStringLiteral("board.ioc")));
            QVERIFY(ioc.open(QIODevice::WriteOnly));
            ioc.write("Mcu.Family=STM32F1\n");
        }
        window.project()->headerText = declarations;
        // Two include folders, one per line: the project's Inc and the outside folder.
        window.project()->includesetting =
            m_dir->filePath(QStringLiteral("Inc")) + "\n" + outside.path();
        window.cppAction();
        QString text = window.codeEditor()->text();
        if (!find.isEmpty()) {
            // Without the text to replace, the row's edit would silently do nothing.
            QVERIFY(text.contains(find));
            text.replace(find, replace);
        }
        typeText(window, text);
        InstalledMessages boxes;
        window.cppAction();
        // Every row ends with the task held raw.
        QVERIFY(task(0)->dirty);

        // The line comes from the text the named file holds: the typed text, the outside header,
        // or the task.h built from the declarations and the text.
        const int line = file.isEmpty() ? lineOf(text, at)
                         : file.contains("@OUT@")
                             ? lineOf(outsideHeader, at)
                             : lineOf(partialTaskHeader(declarations, text), at);
        const QString named = file.isEmpty() ? QStringLiteral("led_ctl")
                                             : QString(file).replace("@OUT@", outside.path());
        const QString log = window.outputView()->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("%1: line %2 column ").arg(named).arg(line)),
                 qPrintable(log));
        // The warning box appears only for the rows marked cube.
        QCOMPARE(boxes.warnings, cube ? QStringList{QStringLiteral("Please loading/update the "
                                                                   "cube project.")}
                                      : QStringList());
    }

    // A text held raw because a board header was missing reads back on the next way out of
    // the code view once the header is found, with nothing typed again.
    void aHeldTextReadsBackOnceItsHeaderIsFound()
    {
        MainWindow& window = openTask(0, false);
        // The board header is missing and there is no flags file to find it.
        window.project()->headerText = QStringLiteral("#include \"board_hal.h\"\n");
        window.cppAction();
        QString text = window.codeEditor()->text();
        QVERIFY(text.contains(QStringLiteral("    ticks++;")));
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks += 2;"));
        typeText(window, text);
        window.cppAction();
        // Leaving holds the edited text raw.
        QVERIFY(task(0)->dirty);

        QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("Hal")));
        QFile hal(m_dir->filePath(QStringLiteral("Hal/board_hal.h")));
        QVERIFY(hal.open(QIODevice::WriteOnly));
        hal.write("#pragma once\n");
        hal.close();
        // The flags now reach both Inc and the new Hal folder.
        writeFlags(m_dir->path(), QStringLiteral("-I%1/Inc\n-I%1/Hal\n").arg(m_dir->path()));
        window.cppAction();
        // Entering and leaving again reads the held text back, with nothing typed.
        window.cppAction();
        QVERIFY2(!task(0)->dirty, qPrintable(window.outputView()->toPlainText()));
        window.cppAction();
        // The edit survives the read-back.
        QVERIFY(window.codeEditor()->text().contains(QStringLiteral("    ticks += 2;")));
        window.cppAction();
    }

    // A comment of the user's that looks like a banner is kept: through leaving and entering
    // the code view again, and into the saved file.
    void aBannerShapedCommentIsKept()
    {
        MainWindow& window = openTask(0);
        window.cppAction();
        // The stars match the width of the generator's banner, as the contains check on `banner`
        // below requires.
        const QString stars(138, QLatin1Char('*'));
        const QString comment = "/" + stars + "\n** my own note **\n" + stars + "/";
        const QString banner = "/" + stars + "\n** state  <Wait_ack>  exit **";
        QString text = window.codeEditor()->text();
        QVERIFY(text.contains(banner));
        // The comment is put just above the exit banner of Wait_ack.
        typeText(window, text.replace(banner, comment + "\n" + banner));
        window.cppAction();
        QVERIFY2(!task(0)->dirty, qPrintable(window.outputView()->toPlainText()));
        window.cppAction();
        // Entering again still shows the user's comment.
        QVERIFY(window.codeEditor()->text().contains(comment));
        window.cppAction();
        QVERIFY(window.fileSave());
        QFile saved(m_dir->filePath(QStringLiteral("codeview.zarn")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        std::unique_ptr<Project> read = std::make_unique<Project>();
        // The saved file is read into a separate project, so the check covers what was written,
        // not what is in memory.
        QVERIFY(ProjectReader().readProjectText(read.get(), saved.readAll(), true));
        QVERIFY2(read->machineAt(0)->block.contains(comment),
                 qPrintable(read->machineAt(0)->block));
    }

    // A task held raw says so once each time the code view shows the tasks' sources again:
    // on entry, and on a switch to another task inside the view.
    void aHeldTaskSaysItsErrorOncePerShow()
    {
        MainWindow& window = openTask(0, false);
        window.project()->headerText = QStringLiteral("#include \"board_hal.h\"\n");
        window.cppAction();
        // An added newline is enough to count as typed.
        typeText(window, window.codeEditor()->text() + QStringLiteral("\n"));
        window.cppAction();
        QVERIFY(task(0)->dirty);
        const QString error = QStringLiteral("Have error for task: led_ctl!");
        // Counts how often the held-task error stands in the Output log.
        const auto said = [&window, &error] {
            return int(window.outputView()->toPlainText().count(error));
        };
        const int before = said();
        // Entering again says it once more.
        window.cppAction();
        QCOMPARE(said(), before + 1);

        Machine* other = task(1);
        // The source list item name for task 1, taken from the code files map.
        const QString otherItem = window.project()->codeFiles.key(other);
        QVERIFY(!otherItem.isEmpty());
        const QList<QTreeWidgetItem*> items = window.docks()->sourceFilesTree()->findItems(
            otherItem, Qt::MatchExactly | Qt::MatchRecursive);
        QCOMPARE(items.size(), 1);
        // Switching tasks inside the view shows the sources again and says the error once more.
        window.sourceTrees()->fileEditTreeChanged(items.first(), 0);
        QCOMPARE(window.project()->codeMachine, other);
        QCOMPARE(said(), before + 2);
        // Leaves the code view.
        window.cppAction();
    }

    // What the read-back tells without a failure is a plain Output line; a removal is red.
    void readBackNotesArePlainLines_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("replace");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("red");
        // Every "tick()" becomes "evtTock()", which reads back as a renamed event.
        QTest::newRow("event renamed") << "tick()"
                                       << "evtTock()"
                                       << "led_ctl: event tick renamed evtTock" << false;
        QTest::newRow("comment kept")
            << "static void __cv_event_Wait_ack_go_on()"
            << "/// counts the acks\nstatic void __cv_event_Wait_ack_go_on()"
            << "led_ctl: the comment above __cv_event_Wait_ack_go_on" << false;
        QTest::newRow("transition removed")
            << "static void tick()\n{\n}\n"
            << ""
            << "remove the transiton for undefined event:tick" << true;
    }

    void readBackNotesArePlainLines()
    {
        QFETCH(QString, find);
        QFETCH(QString, replace);
        QFETCH(QString, line);
        QFETCH(bool, red);
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        QVERIFY(text.contains(find));
        // The row's edit is typed as one replacement of every occurrence.
        typeText(window, text.replace(find, replace));
        InstalledMessages boxes;
        window.cppAction();
        QVERIFY(!task(0)->dirty);
        const QColor colour = outputColour(window, line);
        QVERIFY2(colour.isValid(), qPrintable(window.outputView()->toPlainText()));
        // Only the removal line is pure red.
        QCOMPARE(colour == QColor(255, 0, 0), red);
    }

    // A text libclang cannot parse at all: each command says it failed, none says "ok".
    void failedChecksSaySo_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("success");
        QTest::newRow("Check Code") << "check"
                                    << "Check code failed"
                                    << "Check code finish.";
        QTest::newRow("View Define") << "define"
                                     << "View Define failed"
                                     << "Update decalre ok!";
        QTest::newRow("Call Tip") << "tip"
                                  << "Call Tip failed"
                                  << "Update call tips ok!";
    }

    void failedChecksSaySo()
    {
        QFETCH(QString, command);
        QFETCH(QString, failure);
        QFETCH(QString, success);
        MainWindow& window = openTask(0, true, true);
        // A target libclang does not know: no translation unit at all.
        writeFlags(m_dir->path(), QStringLiteral("-target\nnonsense-zz\n"));
        window.cppAction();
        QVERIFY(window.codeViewShown());
        // The row's command picks Check Code, View Define or Call Tip.
        QAction* action = command == QLatin1String("check")    ? window.actions()->checkCodeAct
                          : command == QLatin1String("define") ? window.actions()->viewDefineAct
                                                               : window.actions()->callTipAct;
        action->trigger();
        // The status bar starts with the failure text.
        QVERIFY2(window.statusBar()->currentMessage().startsWith(failure),
                 qPrintable(window.statusBar()->currentMessage()));
        QVERIFY(window.outputView()->toPlainText().contains(failure));
        // The success message never appears.
        QVERIFY(!window.outputView()->toPlainText().contains(success));
    }

    // The headers reachable only through the project's flags are found by every pass, and
    // libclang writes nothing to standard error.
    void boardHeadersFoundByEveryPass()
    {
        MainWindow& window = openTask(0, true, true);
        // No line for the generated folder: task.h is found beside the text only.
        writeFlags(m_dir->path(), QStringLiteral("-I%1/Inc\n-DBOARD=1\n").arg(m_dir->path()));
        // Captures everything written to standard error from here until take().
        CapturedStderr captured;
        window.cppAction();
        window.actions()->checkCodeAct->trigger();
        window.actions()->viewDefineAct->trigger();
        GState* waiting = task(0)->stateByName(QStringLiteral("Wait_ack"));
        window.canvasSelection()->selectState(waiting, true);
        // A jump into the code view runs one more pass.
        window.entryAction();
        // take() restores the real standard error.
        const QString written = captured.take();
        QVERIFY2(!written.contains(QStringLiteral("file not found")), qPrintable(written));
        QVERIFY2(!written.contains(QStringLiteral("error:")), qPrintable(written));
        for (int i = 0; i < window.docks()->errorList()->count(); ++i) {
            // No entry of the error list names a file not found.
            QVERIFY2(!window.docks()->errorList()->item(i)->text().contains(
                         QStringLiteral("file not found")),
                     qPrintable(window.docks()->errorList()->item(i)->text()));
        }
        // No pass reports a failure in the log.
        QVERIFY(!window.outputView()->toPlainText().contains(QStringLiteral("failed")));
    }

    // A project without a file reads its text back with the default flags, whatever sits in
    // the shared temporary folder's root.
    void unsavedProjectIgnoresTheSharedTemporaryFolder()
    {
        QTemporaryDir shared;
        writeFlags(shared.path(), QStringLiteral("-target\nnonsense-zz\n"));
        const QByteArray oldTemp = qgetenv("TMPDIR");
        // The temporary folders made by openTask now sit under `shared`, whose root holds a flags
        // file with an unknown target.
        qputenv("TMPDIR", shared.path().toLocal8Bit());
        MainWindow& window = openTask(0, false);
        // The project has no file from here, so it has no folder of its own.
        window.canvasFileIO()->forgetFileName();
        window.project()->includesetting = m_dir->path() + QStringLiteral("/Inc");
        window.cppAction();
        // No folder, so no source list that failed to load.
        QVERIFY(window.statusBar()->currentMessage() !=
                QStringLiteral("load source file failure."));
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks += 2;"));
        typeText(window, text);
        window.cppAction();
        // Restored before the checks, so a failed check does not leave TMPDIR pointing at a folder
        // about to be removed.
        qputenv("TMPDIR", oldTemp);
        QVERIFY2(!task(0)->dirty, qPrintable(window.outputView()->toPlainText()));
        // The read-back worked with the default flags, not the shared root's.
        QVERIFY(picture(task(0)).contains(
            QStringLiteral("transition Wait_ack go_on={\n    ticks += 2;\n}")));
    }

    // The Arduino generator's warnings reach the Output log.
    void generateCppLogsTheWarnings()
    {
        MainWindow& window = openTask(0);
        GState* waiting = task(0)->stateByName(QStringLiteral("Wait_ack"));
        // The transition's event is changed to one the task does not define.
        waiting->outgoing.first()->info->setInputText(QStringLiteral("evtGone"), -1);
        window.generateCpp();
        QVERIFY2(window.outputView()->toPlainText().contains(
                     QStringLiteral("state Wait_ack: no event \"evtGone\"; its transition is left "
                                    "out.")),
                 qPrintable(window.outputView()->toPlainText()));
    }

    void cleanupTestCase()
    {
        // The window goes before the control that made it, before QApplication is torn down.
        m_window.reset();
        m_control.reset();
    }
};

QTEST_MAIN(TestCodeView)
#include "tst_codeview.moc"
