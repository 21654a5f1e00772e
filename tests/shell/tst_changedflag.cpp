// One table for every command that may change the project: a fixture
// project in a real window, each command triggered as a user would, and
// what it must leave behind: the changed flag, how often signalChanged()
// fired (once for every command that changed the model, through
// Project::markChanged or undo) and how many undo records it added. Each
// command that lands adds its rows.

#include "answeringmessages.h"
#include "canvasdrops.h"
#include "canvasgestures.h"
#include "diagram/interfacedialogs.h"
#include "diagram/machinemanager.h"
#include "diagram/scrollview.h"
#include "diagram/statemanager.h"
#include "dialogs/boardsettingdlgimpl.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/globaltypedefine.h"
#include "dialogs/includesettingdlgimpl.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "editor/customtextedit.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/undolog.h"
#include "objectwindow.h"
#include "services/codeeditor.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shell/programservices.h"
#include "shelltestservices.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <memory>

namespace {

// A step of a row: acts on the window as a user would.
using Step = std::function<void(MainWindow&)>;

struct Command
{
    // Brings the window into the state the command starts from; what it
    // changes is not counted.
    Step prepare;
    Step trigger;
};

// The interface dialogs as a user leaves them: OK, with the item edited
// when `edits` is set, as it was otherwise.
class AnsweringInterfaceDialogs : public InterfaceDialogs
{
public:
    bool editEvents(QWidget*, QStringList& names, QMap<QString, QString>&) override
    {
        if (edits)
            names.append(QStringLiteral("evtNew"));
        return true;
    }
    // An edit of a function changes its body.
    bool editTimer(QWidget*, QString& code, const QStringList&) override
    {
        if (edits)
            code.replace(QStringLiteral("{\n"), QStringLiteral("{\n    evtNew();\n"));
        return true;
    }
    bool editBlock(QWidget*, QString& code, const QStringList&) override
    {
        if (edits)
            code += QStringLiteral("\n");
        return true;
    }
    bool editSignals(QWidget*, Machine*) override { return edits; }
    bool editSlots(QWidget*, Machine*) override { return edits; }
    bool editAction(QWidget* parent, const QString&, QString& code,
                    const QStringList& words) override
    {
        return editTimer(parent, code, words);
    }

    bool edits = false;
};

AnsweringInterfaceDialogs& interfaceDialogs()
{
    static AnsweringInterfaceDialogs dialogs;
    return dialogs;
}

// The first task shown, its interface dialogs answering as `edits` says.
Step showTask(bool edits)
{
    return [edits](MainWindow& window) {
        window.project()->currentMachine = window.project()->machineAt(0);
        interfaceDialogs().edits = edits;
        window.commandMachineManager()->setInterfaceDialogs(&interfaceDialogs());
    };
}

// Entry Action on the first state of the first task, in its state view, through the
// Task menu entry: the code view opens at the state's entry function.
void entryAction(MainWindow& window)
{
    objects::rightClick(window, window.project()->zarnMachine->states.first());
    window.actions()->boxViewEntry->trigger();
    Machine* task = window.project()->currentMachine;
    QVERIFY(task && task != window.project()->zarnMachine && !task->states.isEmpty());
    objects::select(window, {task->states.first()});
    QVERIFY(window.actions()->entryActionEntry->isEnabled());
    window.actions()->entryActionEntry->trigger();
    QVERIFY(window.codeViewShown());
}

// A statement typed at the cursor, in the entry function, then the code view left.
void typeEntryAndLeave(MainWindow& window)
{
    QTest::keyClicks(window.codeEditor()->editorWidget(), QStringLiteral(";"));
    window.actions()->codeViewAct->trigger();
    QVERIFY(!window.codeViewShown());
}

// The code view shows its text through setText, which is no edit.
void showInEditor(MainWindow& window)
{
    window.codeEditor()->setText(QStringLiteral("int  a ;\n"));
}

void typeInEditor(MainWindow& window)
{
    QTest::keyClicks(window.codeEditor()->editorWidget(), QStringLiteral("x"));
}

void undoInEditor(MainWindow& window)
{
    QTest::keyClick(window.codeEditor()->editorWidget(), Qt::Key_Z, Qt::ControlModifier);
}

// Runs a window command whose dialog the handler answers (the whole table
// runs its dialogs through the seam).
Step answered(void (MainWindow::*command)(), DialogRunner::Handler handler)
{
    return [command, handler](MainWindow& window) {
        DialogRunner::expect(handler);
        (window.*command)();
    };
}

// The settings dialog confirmed, its description edited when `edit` is set.
Step settingsDialog(bool edit)
{
    return answered(&MainWindow::machineEdit, [edit](QDialog* dialog) {
        auto* settings = qobject_cast<MachinePropertiesDlgImpl*>(dialog);
        QVERIFY(settings);
        if (edit)
            settings->te_description->setPlainText(QStringLiteral("edited"));
        QTest::mouseClick(settings->pb_ok, Qt::LeftButton);
    });
}

// A file of the drop fixtures dropped from the desktop onto the canvas.
Step dropped(const char* name)
{
    return [name](MainWindow& window) {
        dropFileOnCanvas(window.canvasView()->drawArea(),
                         QStringLiteral(CORVANE_TEST_DATA "/drop/") + QLatin1String(name),
                         QPoint(200, 100));
    };
}

// A left-button gesture on the canvas, in canvas pixels.
Step onCanvas(QPoint from, QPoint to)
{
    return
        [from, to](MainWindow& window) { dragOnCanvas(window.canvasView()->drawArea(), from, to); };
}

} // namespace

Q_DECLARE_METATYPE(Command)

namespace {

// The object commands and the canvas's edits, on the fixture of many
// objects. A command that changes nothing does not mark the project.
void addObjectCommandRows()
{
    using namespace objects;
    const auto on = [](const Step& then) {
        return [then](MainWindow& w) {
            open(w);
            if (then)
                then(w);
        };
    };
    const auto trigger = [](QAction* MainActions::*entry) {
        return [entry](MainWindow& w) { (w.actions()->*entry)->trigger(); };
    };
    QTest::newRow("state added on the canvas") << Command{on(inTask({})),
                                                          [](MainWindow& w) {
                                                              w.setMode(CanvasMode::NewNode);
                                                              answer::node({"D"});
                                                              leftClick(w, pixel(w, 500, 400));
                                                          }}
                                               << true << 1 << 1;
    QTest::newRow("task box added on the canvas") << Command{on({}),
                                                             [](MainWindow& w) {
                                                                 w.setMode(CanvasMode::NewNode);
                                                                 leftClick(w, pixel(w, 500, 400));
                                                             }}
                                                  << true << 1 << 1;
    QTest::newRow("state edited") << Command{on(selecting("B")), editState({"Beta"})} << true << 1
                                  << 1;
    QTest::newRow("state confirmed unchanged")
        << Command{on(selecting("B")), editState({})} << false << 0 << 0;
    QTest::newRow("initial state set")
        << Command{on(selecting("B")), trigger(&MainActions::setInitialEntry)} << true << 1 << 1;
    QTest::newRow("initial state set again")
        << Command{on(selecting("A")), trigger(&MainActions::setInitialEntry)} << false << 0 << 0;
    QTest::newRow("transition drawn")
        << Command{on(inTask({})), link("C", "A", [] { answer::event(3); })} << true << 1 << 1;
    QTest::newRow("transition event edited")
        << Command{on(selectingEdge("e[0]")), editTransition(3)} << true << 1 << 1;
    QTest::newRow("transition confirmed with its own event")
        << Command{on(selectingEdge("e[0]")), editTransition(-1)} << false << 0 << 0;
    QTest::newRow("connection drawn")
        << Command{on({}), connectBoxes("X", "Z", "sig", "slt")} << true << 1 << 1;
    QTest::newRow("edges straightened")
        << Command{on(inTask([](MainWindow& w) { select(w, {}, {edge(w, "e[0]")}); })),
                   trigger(&MainActions::straightenAct)}
        << true << 1 << 1;
    QTest::newRow("nothing to straighten")
        << Command{on(inTask({})), [](MainWindow& w) { w.transStraighten(); }} << false << 0 << 0;
    QTest::newRow("High Priority")
        << Command{on([](MainWindow& w) { rightClick(w, node(w, "X")); }),
                   trigger(&MainActions::taskHighAct)}
        << true << 1 << 0;
    QTest::newRow("Enable Trace") << Command{on([](MainWindow& w) { rightClick(w, node(w, "X")); }),
                                             trigger(&MainActions::taskTraceAct)}
                                  << true << 1 << 0;
}

} // namespace

class TestChangedFlag : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void cleanup()
    {
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::clear();
    }

    void command_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<int>("signalCount");
        QTest::addColumn<int>("undoRecords");

        QTest::newRow("editor text shown") << Command{{}, showInEditor} << false << 0 << 0;
        QTest::newRow("editor text modified")
            << Command{showInEditor, typeInEditor} << true << 1 << 0;
        QTest::newRow("editor text back to unmodified") << Command{[](MainWindow& w) {
                                                                       showInEditor(w);
                                                                       typeInEditor(w);
                                                                   },
                                                                   undoInEditor}
                                                        << false << 0 << 0;
        // clang-format's result replaces the text like an edit of the user's.
        QTest::newRow("editor text formatted")
            << Command{showInEditor,
                       [](MainWindow& w) {
                           w.codeEditor()->startFomart();
                           QTRY_COMPARE_WITH_TIMEOUT(w.codeEditor()->text(),
                                                     QStringLiteral("int a;\n"), 10000);
                       }}
            << true << 1 << 0;

        const Step selectAll = [](MainWindow& w) { w.editSelectAll(); };
        const Step copyAll = [](MainWindow& w) {
            w.editSelectAll();
            w.editCopy();
        };
        QTest::newRow("Select All") << Command{{}, selectAll} << false << 0 << 0;
        QTest::newRow("Copy") << Command{selectAll, [](MainWindow& w) { w.editCopy(); }} << false
                              << 0 << 0;
        QTest::newRow("Paste") << Command{copyAll, [](MainWindow& w) { w.editPaste(); }} << true
                               << 1 << 0;
        QTest::newRow("Paste of plain text")
            << Command{[](MainWindow&) { QApplication::clipboard()->setText("zarn"); },
                       [](MainWindow& w) { w.editPaste(); }}
            << false << 0 << 0;
        QTest::newRow("Delete") << Command{selectAll, [](MainWindow& w) { w.editDelete(); }} << true
                                << 1 << 1;
        QTest::newRow("Delete of nothing")
            << Command{{}, [](MainWindow& w) { w.editDelete(); }} << false << 0 << 0;
        QTest::newRow("Undo of a Delete") << Command{[](MainWindow& w) {
                                                         w.editSelectAll();
                                                         w.editDelete();
                                                     },
                                                     [](MainWindow& w) { w.editUndo(); }}
                                          << false << 1 << -1;
        QTest::newRow("New hands over to a new window")
            << Command{{},
                       [](MainWindow& window) {
                           window.fileNew();
                           delete MainWindow::lastMainWindow();
                       }}
            << false << 0 << 0;
        QTest::newRow("Save") << Command{{},
                                         [](MainWindow& window) {
                                             window.project()->changed = true;
                                             QVERIFY(window.fileSave());
                                         }}
                              << false << 1 << 0;
        QTest::newRow("settings confirmed unchanged")
            << Command{{}, settingsDialog(false)} << false << 0 << 0;
        QTest::newRow("settings changed") << Command{{}, settingsDialog(true)} << true << 1 << 1;
        for (const bool edits : {false, true}) {
            const char* suffix = edits ? "changed" : "unchanged";
            const int marks = edits ? 1 : 0;
            QTest::addRow("global types %s", suffix)
                << Command{{},
                           answered(&MainWindow::globalType,
                                    [edits](QDialog* dialog) {
                                        auto* types = qobject_cast<GlobalTypeDefine*>(dialog);
                                        QVERIFY(types);
                                        if (edits)
                                            types->te_description->setText("int x;");
                                        QTest::mouseClick(types->PushButton19, Qt::LeftButton);
                                    })}
                << edits << marks << 0;
            QTest::addRow("include folders %s", suffix)
                << Command{{},
                           answered(&MainWindow::includeSettingAction,
                                    [edits](QDialog* dialog) {
                                        auto* folders =
                                            qobject_cast<IncludeSettingDlgImpl*>(dialog);
                                        QVERIFY(folders);
                                        if (edits)
                                            folders->textEditor->setPlainText("/opt/inc");
                                        folders->accept();
                                    })}
                << edits << marks << 0;
            QTest::addRow("board settings %s", suffix)
                << Command{{},
                           answered(&MainWindow::boardSettingAction,
                                    [edits](QDialog* dialog) {
                                        auto* board = qobject_cast<BoardSettingDlgImpl*>(dialog);
                                        QVERIFY(board);
                                        if (edits)
                                            board->le_board->setText("uno");
                                        board->accept();
                                    })}
                << edits << marks << 0;
        }
        // Entry Action opens the code view; the text typed there changes the project at
        // once and again when it is read back into the state's entry code.
        QTest::newRow("Entry Action into the code view")
            << Command{{}, entryAction} << false << 0 << 0;
        QTest::newRow("entry code typed and read back")
            << Command{entryAction, typeEntryAndLeave} << true << 2 << 0;
        QTest::newRow("task settings changed")
            << Command{showTask(false), settingsDialog(true)} << true << 1 << 1;
        for (const bool edits : {false, true}) {
            const char* suffix = edits ? "changed" : "unchanged";
            const int marks = edits ? 1 : 0;
            // The default timer function is an empty body: OK on it stores
            // nothing.
            QTest::addRow("timer %s", suffix)
                << Command{showTask(edits), [](MainWindow& w) { w.interfaceTimer(); }} << edits
                << marks << 0;
            QTest::addRow("block %s", suffix)
                << Command{showTask(edits), [](MainWindow& w) { w.interfaceBlock(); }} << edits
                << marks << 0;
            // The new list can be undone (an event rename in use would empty the log).
            QTest::addRow("events %s", suffix)
                << Command{showTask(edits), [](MainWindow& w) { w.interfaceEvent(); }} << edits
                << marks << marks;
            QTest::addRow("signals %s", suffix)
                << Command{showTask(edits), [](MainWindow& w) { w.interfaceUser(); }} << edits
                << marks << 0;
            QTest::addRow("slots %s", suffix)
                << Command{showTask(edits), [](MainWindow& w) { w.interfaceProvider(); }} << edits
                << marks << 0;
        }
        // Showing the state of the window changes nothing of the project.
        QTest::newRow("refresh") << Command{{}, [](MainWindow& w) { w.updateAll(); }} << false << 0
                                 << 0;
        QTest::newRow("canvas modes") << Command{{},
                                                 [](MainWindow& w) {
                                                     for (int mode : {1, 2, 3, 4, 0})
                                                         w.setMode(CanvasMode(mode));
                                                 }}
                                      << false << 0 << 0;
        // The fixture's connection view has one task box at (100, 100).
        QTest::newRow("task box moved")
            << Command{{}, onCanvas({100, 100}, {130, 140})} << true << 1 << 1;
        // One 60 px step: the box grabbed at the press still moves.
        QTest::newRow("task box moved in one fast step")
            << Command{{},
                       [](MainWindow& w) {
                           DrawArea* canvas = w.canvasView()->drawArea();
                           QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, {100, 100});
                           moveOnCanvas(canvas, {160, 100});
                           QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, {160, 100});
                       }}
            << true << 1 << 1;
        QTest::newRow("task box clicked")
            << Command{{}, onCanvas({100, 100}, {100, 100})} << false << 0 << 0;
        QTest::newRow("rubber band")
            << Command{{}, onCanvas({20, 20}, {200, 200})} << false << 0 << 0;
        QTest::newRow("output line")
            << Command{{}, [](MainWindow& w) { w.logLine(QStringLiteral("make: done")); }} << false
            << 0 << 0;
        QTest::newRow("project Enable Trace")
            << Command{{}, [](MainWindow& w) { w.actions()->projectTraceAct->trigger(); }} << true
            << 1 << 0;
        QTest::newRow("Trace Configure... OK")
            << Command{{}, answered(&MainWindow::comportMenu, [](QDialog* d) { d->accept(); })}
            << false << 0 << 0;
        QTest::newRow("Trace Configure... Cancel")
            << Command{{}, answered(&MainWindow::comportMenu, [](QDialog* d) { d->reject(); })}
            << false << 0 << 0;
        QTest::newRow("options OK")
            << Command{{}, answered(&MainWindow::editOptions, [](QDialog* d) { d->accept(); })}
            << false << 0 << 0;
        QTest::newRow("options Cancel")
            << Command{{}, answered(&MainWindow::editOptions, [](QDialog* d) { d->reject(); })}
            << false << 0 << 0;
        QTest::newRow("About") << Command{{},
                                          answered(&MainWindow::helpAbout,
                                                   [](QDialog* d) { d->accept(); })}
                               << false << 0 << 0;
        // The table's window has no file dialogs: the export is cancelled.
        // The written pictures and printouts have their own test.
        QTest::newRow("export SVG, cancelled")
            << Command{{}, [](MainWindow& w) { w.fileExportSVG(); }} << false << 0 << 0;
        QTest::newRow("print, cancelled")
            << Command{{}, answered(&MainWindow::filePrint, [](QDialog* d) { d->reject(); })}
            << false << 0 << 0;
        // The test's working folder holds no manual: a box says so.
        QTest::newRow("manual") << Command{{}, [](MainWindow& w) { w.helpManual(); }} << false << 0
                                << 0;
        QTest::newRow("task file dropped") << Command{{}, dropped("pump.task")} << true << 1 << 0;
        QTest::newRow("file of unknown type dropped")
            << Command{{}, dropped("base.zarn.txt")} << false << 0 << 0;
        QTest::newRow("refused task file dropped")
            << Command{{}, dropped("cut.task")} << false << 0 << 0;
        // A task without a box is refused whole: nothing hidden stays.
        QTest::newRow("task file without a box dropped")
            << Command{{}, dropped("boxless.task")} << false << 0 << 0;
        addObjectCommandRows();
    }

    void command()
    {
        QFETCH(Command, command);
        QFETCH(bool, changed);
        QFETCH(int, signalCount);
        QFETCH(int, undoRecords);

        // A copy: rows that save must not write over the fixture.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("minimal.zarn"));
        QVERIFY(QFile::copy(QStringLiteral(CORVANE_TEST_DATA "/xml/minimal.zarn"), path));
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        // The real code editor (the stand-in knows no save point) and the real
        // trace display, whose port dialog the table answers.
        ServiceFactory services = shellTestServices();
        services.codeEditor = [](QWidget* w) -> CodeEditor* { return new CustomTextEdit(w); };
        services.traceDisplay = programServices().traceDisplay;
        MainControl control(QStringLiteral("English"), services);
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(path);
        QVERIFY(window->project());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        if (command.prepare) {
            command.prepare(*window);
        }
        // A row may start from a project of its own.
        Project* project = window->project();
        project->changed = false;
        const qsizetype recordsBefore = project->undoLog->records.size();
        QSignalSpy changes(project, &Project::signalChanged);

        command.trigger(*window);

        QCOMPARE(project->changed, changed);
        QCOMPARE(changes.count(), signalCount);
        QCOMPARE(project->undoLog->records.size() - recordsBefore, qsizetype(undoRecords));
        // The window refreshes on the signal: its title follows the flag
        // without a refresh of the command's own.
        if (signalCount > 0 && window->project() == project) {
            QCOMPARE(window->windowTitle().endsWith(QStringLiteral(" (modified)")), changed);
        }
    }

private:
    // Boxes are answered with Ok; a row that expects a question says so itself.
    AnsweringMessages m_boxes;
};

QTEST_MAIN(TestChangedFlag)
#include "tst_changedflag.moc"
