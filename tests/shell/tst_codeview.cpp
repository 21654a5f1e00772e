// The code view in a real window on a temporary copy of the code-view fixture: entering,
// typing, the three ways out that read the text back, a text that does not read back,
// the jumps and the error and declaration lists.

#include "../analysis/readbacktest.h"
#include "codegen/sourcegenerator.h"
#include "dialogs/icheckdlgimpl.h"

#include "files/filedialogs.h"
#include "model/selection.h"
#include "services/codeeditor.h"
#include "shell/commands/codeviewcycle.h"
#include "shell/commands/sourcecommands.h"
#include "shell/docks/outputview.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include <QStatusBar>

#include <QAction>
#include <QDockWidget>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTest>
#include <QTextBlock>

using namespace readbacktest;

namespace {

QPlainTextEdit* editWidget(MainWindow& window)
{
    return qobject_cast<QPlainTextEdit*>(window.codeEditor()->editorWidget());
}

// Types the whole text anew, as a user's edit: the document becomes modified.
void typeText(MainWindow& window, const QString& text)
{
    QPlainTextEdit* edit = editWidget(window);
    QTextCursor cursor(edit->document());
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
}

// Answers the folder dialog with a folder (null: cancelled); every other dialog is cancelled,
// the name a save dialog offered kept.
class FolderDialogs : public FileDialogs
{
public:
    explicit FolderDialogs(QString* answer, QString* offered = nullptr)
        : m_answer(answer), m_offered(offered)
    {
    }
    QString getOpenFileName(Dialog, const QString&) override { return QString(); }
    QString getSaveFileName(Dialog, const QString& selected, const QString&) override
    {
        if (m_offered)
            *m_offered = selected;
        return QString();
    }
    bool askStateCodes(const QString&) override { return false; }
    QString getExistingDirectory(const QString& title, const QString&) override
    {
        return title == QLatin1String("Select Code output Directory") ? *m_answer : QString();
    }

private:
    QString* m_answer;
    QString* m_offered;
};

} // namespace

class TestCodeView : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
    QString m_folderAnswer;
    QString m_offeredName;

    // A window on a fresh copy, in the state view of task `task`.
    MainWindow& openTask(int task, bool withFlags = true)
    {
        m_window.reset();
        m_control.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        copyCodeview(*m_dir, withFlags);
        const QString file = m_dir->path() + QStringLiteral("/codeview.zarn");
        QFile::copy(dataPath(QStringLiteral("codeview/codeview.zarn")), file);
        ServiceFactory services = shellTestServices();
        QString* answer = &m_folderAnswer;
        QString* offered = &m_offeredName;
        services.fileDialogs = [answer, offered](QWidget*) {
            return std::unique_ptr<FileDialogs>(new FolderDialogs(answer, offered));
        };
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), services);
        m_window.reset(m_control->newWindow());
        m_window->fileOpenRecent(file);
        m_window->setViewKind(ViewKind::States);
        m_window->project()->currentMachine = m_window->project()->machineAt(task);
        m_window->project()->changed = false;
        return *m_window;
    }

    Machine* task(int index) { return m_window->project()->machineAt(index); }

private slots:
    void enterShowsTheRegeneratedSource()
    {
        MainWindow& window = openTask(0);
        QVERIFY(window.project());
        const QString expected = SourceGenerator(window.project()).machineCode(task(0), true);
        window.actions()->codeViewAct->trigger();
        QVERIFY(window.codeViewShown());
        QCOMPARE(window.centralStack()->currentIndex(), 1);
        QVERIFY(window.actions()->codeViewAct->isChecked());
        QCOMPARE(window.codeEditor()->text(), expected);
        QVERIFY(!window.docks()->sourceFilesDock->isHidden());
        QCOMPARE(window.project()->codeFiles.value(QStringLiteral("m0.c -led_ctl")), task(0));
        QCOMPARE(window.project()->codeMachine, task(0));

        // Unedited: leaving reads nothing back and changes nothing.
        const QStringList before = picture(task(0));
        window.actions()->codeViewAct->trigger();
        QVERIFY(!window.codeViewShown());
        QCOMPARE(window.centralStack()->currentIndex(), 0);
        QCOMPARE(picture(task(0)), before);
        QVERIFY(!window.project()->changed);
    }

    void editsAreReadBackOnEveryWayOut_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("toggle") << 0;
        QTest::newRow("save") << 1;
        QTest::newRow("connection view") << 2;
    }

    void editsAreReadBackOnEveryWayOut()
    {
        QFETCH(int, way);
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks += 2;"));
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
        QVERIFY(!task(0)->dirty);
    }

    void aBrokenSourceIsKeptAsTyped()
    {
        MainWindow& window = openTask(0);
        window.cppAction();
        QString text = window.codeEditor()->text();
        text.replace(QStringLiteral("    ticks++;"), QStringLiteral("    ticks++ oops;"));
        typeText(window, text);
        const QStringList before = picture(task(0));
        window.cppAction();
        QVERIFY(task(0)->dirty);
        QCOMPARE(task(0)->block, text);
        QVERIFY(window.outputView()->toPlainText().contains(QStringLiteral("error")));
        QVERIFY(window.outputView()->toPlainText().contains(QStringLiteral("line ")));
        // Shown raw next time, and read back once it parses.
        window.cppAction();
        QCOMPARE(window.codeEditor()->text(), text);
        text.replace(QStringLiteral("    ticks++ oops;"), QStringLiteral("    ticks++;"));
        typeText(window, text);
        window.cppAction();
        QVERIFY(!task(0)->dirty);
        QCOMPARE(picture(task(0)).mid(1), before.mid(1));
    }

    // Every task's machine carries the same stored name; what names a task
    // to the user is its box's name.
    void messagesNameTheTaskBox()
    {
        MainWindow& window = openTask(1);
        task(0)->name = QStringLiteral("COMPONET");
        task(1)->name = QStringLiteral("COMPONET");
        window.cppAction();
        // The manual's picture of the code view.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QDir().mkpath(QStringLiteral(CORVANE_PICTURES));
        QVERIFY(window.grab().save(QStringLiteral(CORVANE_PICTURES "/manual-codeview.png")));
        typeText(window, window.codeEditor()->text() + QStringLiteral("\nstatic int oops = ;\n"));
        window.cppAction();
        QVERIFY(task(1)->dirty);
        const QString log = window.outputView()->toPlainText();
        QVERIFY2(log.contains(QStringLiteral("bus_io: line ")), qPrintable(log));
        QVERIFY2(!log.contains(QStringLiteral("COMPONET")), qPrintable(log));
        QCOMPARE(window.statusBar()->currentMessage(),
                 QStringLiteral("The source of bus_io has errors; it is kept as typed."));
        QCOMPARE(task(1)->name, QStringLiteral("COMPONET"));

        m_offeredName.clear();
        window.actions()->exportPngEntry->trigger();
        QCOMPARE(m_offeredName, QStringLiteral("bus_io"));
    }

    void jumpsPutTheCursorInTheBody()
    {
        MainWindow& window = openTask(0);
        GState* waiting = task(0)->stateByName(QStringLiteral("Wait_ack"));
        window.canvasSelection()->selectState(waiting, true);
        window.codeViewCycle()->entryAction();
        QVERIFY(window.codeViewShown());
        QPlainTextEdit* edit = editWidget(window);
        QCOMPARE(edit->textCursor().block().text(), QStringLiteral("    ticks = 0;"));
        // From the same task's code view the jump stays in it.
        window.exitAction();
        QVERIFY(window.codeViewShown());
        QCOMPARE(edit->textCursor().block().previous().previous().text(),
                 QStringLiteral("static void __cv_state_exit_Wait_ack()"));
        window.codeViewCycle()->timerAction();
        QCOMPARE(edit->textCursor().block().text(), QStringLiteral("    tick();"));
    }

    void listsFillAndJump()
    {
        MainWindow& window = openTask(0);
        CodeViewCycle* cycle = window.codeViewCycle();
        // Not while the canvas is shown.
        cycle->showError(3, 2, QStringLiteral("late"), true);
        QCOMPARE(window.docks()->errorList->count(), 0);
        window.cppAction();
        emit window.codeEditor()->showError(0, 0, QString(), true);
        emit window.codeEditor()->showError(12, 5, QStringLiteral("bad thing"), false);
        emit window.codeEditor()->showVar(0, 0, QString(), true);
        emit window.codeEditor()->showVar(7, 3, QStringLiteral("ticks"), false);
        QCOMPARE(window.docks()->errorList->count(), 1);
        QCOMPARE(window.docks()->errorList->item(0)->text(),
                 QStringLiteral("line 12 column 5 error bad thing"));
        QCOMPARE(window.docks()->varList->item(0)->text(), QStringLiteral("ticks"));
        QVERIFY(!window.docks()->errorDock->isHidden());
        emit window.docks()->errorList->itemDoubleClicked(window.docks()->errorList->item(0));
        QPlainTextEdit* edit = editWidget(window);
        QCOMPARE(edit->textCursor().blockNumber(), 11);
        QCOMPARE(edit->textCursor().positionInBlock(), 4);
        emit window.docks()->varList->itemDoubleClicked(window.docks()->varList->item(0));
        QCOMPARE(edit->textCursor().blockNumber(), 6);
        QCOMPARE(edit->textCursor().positionInBlock(), 2);
    }

    void connectionViewHasNoCodeView()
    {
        MainWindow& window = openTask(0);
        window.setViewKind(ViewKind::Connections);
        window.project()->currentMachine = window.project()->zarnMachine;
        window.cppAction();
        QVERIFY(!window.codeViewShown());
        QVERIFY(!window.actions()->codeViewAct->isChecked());
        QVERIFY(window.getBlock());
    }

    void checkCodeMarksOnlyTheCodeEdited()
    {
        MainWindow& window = openTask(1);
        window.cppAction();
        window.project()->changed = false;
        window.actions()->checkCodeAct->trigger();
        QVERIFY(window.project()->codeEdited);
        QVERIFY(!window.project()->changed);
    }

    void exportWritesEveryFileOrSaysWhy()
    {
        MainWindow& window = openTask(0);
        QTemporaryDir out;
        // Cancelled: nothing written, the folder is not taken.
        m_folderAnswer.clear();
        QVERIFY(!window.fileExportCode());
        QVERIFY(QDir(out.path()).isEmpty());

        m_folderAnswer = out.path();
        QVERIFY(window.fileExportCode());
        for (const char* name : {"task.h", "globaltype.h", "m0.c", "m1.c", "task.c"}) {
            QVERIFY2(QFileInfo(out.filePath(QLatin1String(name))).isFile(), name);
        }
        QCOMPARE(SourceCommands::exportFolder(), out.path());

        // A dirty task is named and nothing is exported; its box is selected.
        QTemporaryDir second;
        m_folderAnswer = second.path();
        task(1)->dirty = true;
        QVERIFY(!window.fileExportCode());
        QVERIFY(QDir(second.path()).isEmpty());
        QVERIFY(window.project()->zarnMachine->stateAt(1)->selected);
    }

    void correctCodesNeedsAShownMachine()
    {
        MainWindow& window = openTask(0);
        task(0)->states.at(0)->code = 5;
        window.machineCorrectCodes();
        QCOMPARE(task(0)->states.at(0)->code, 5);
        window.cppAction();
        window.project()->changed = false;
        window.machineCorrectCodes();
        QCOMPARE(task(0)->states.at(0)->code, 0);
        QVERIFY(window.project()->changed);
        window.project()->changed = false;
        window.machineCorrectCodes();
        QVERIFY(!window.project()->changed);
    }

    // The integrity check runs only on a shown machine, shows its result
    // dialog, restores the cursors and changes nothing.
    void integrityCheckNeedsAShownMachine()
    {
        MainWindow& window = openTask(0);
        window.machineICheck();
        QVERIFY(!window.findChild<ICheckDlgImpl*>());
        window.cppAction();
        window.project()->changed = false;
        const Qt::CursorShape viewport = window.canvasViewport()->cursor().shape();
        window.machineICheck();
        auto* dialog = window.findChild<ICheckDlgImpl*>();
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible());
        QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Check finished."));
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(window.canvasViewport()->cursor().shape(), viewport);
        QVERIFY(!window.project()->changed);
        dialog->close();
    }

    void cleanupTestCase()
    {
        m_window.reset();
        m_control.reset();
    }
};

QTEST_MAIN(TestCodeView)
#include "tst_codeview.moc"
