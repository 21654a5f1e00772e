// Undo, Copy, Paste, Delete, the selection commands and the return to the
// connection view, in real windows on a fixture of three task boxes joined
// pump -> valve -> tank.

#include "answeringmessages.h"
#include "diagram/drawarea.h"
#include "diagram/interfacetree.h"
#include "diagram/scrollview.h"
#include "diagram/selecttool.h"
#include "files/mimemachine.h"
#include "files/projectwriter.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/commands/editcommands.h"
#include "shell/frame/mainactions.h"
#include "shell/frame/maindocks.h"
#include "shell/frame/mainwindow.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"
#include "standins/codeeditorstandin.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDockWidget>
#include <QListWidget>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// Three task boxes joined pump -> valve -> tank; box() indexes them with pump at 0, and
// connection(…, 1) is valve -> tank.
const QString kFixture = QStringLiteral(CORVANE_TEST_DATA "/shell/pump.zarn");

// Counts how often the window asked for the code view's text back.
class RecordingEditor : public CodeEditorStandIn
{
public:
    using CodeEditorStandIn::CodeEditorStandIn;
    QString text() const override
    {
        ++readBacks;
        return CodeEditorStandIn::text();
    }
    mutable int readBacks = 0;
};

// The shared test services with only the code editor swapped for a RecordingEditor, so a test can
// cast window->codeEditor() back and read the count.
ServiceFactory services()
{
    ServiceFactory factory = shellTestServices();
    factory.codeEditor = [](QWidget* window) -> CodeEditor* { return new RecordingEditor(window); };
    return factory;
}

// Looks a box up by its position in zarnMachine->states; at() needs a valid index, and the fixture
// holds three.
GState* box(MainWindow& window, int index)
{
    return window.project()->zarnMachine->states.at(index);
}

// The first outgoing connection of a box; used only with boxes 0 and 1, the two with a connection
// leaving them.
GTransition* connection(MainWindow& window, int boxIndex)
{
    return box(window, boxIndex)->outgoing.first();
}

using Select = std::function<void(MainWindow&)>;

} // namespace

// Lets a std::function travel as a data column, so each deleteCounts row carries the selection it
// makes.
Q_DECLARE_METATYPE(Select)

class TestEditCommands : public QObject
{
    Q_OBJECT

private slots:
    // One AnsweringMessages answers the boxes of every test in this class.
    void initTestCase() { setMessageHandler(&m_boxes); }
    void cleanupTestCase() { setMessageHandler(nullptr); }

    void pastedTasksLandInTheOtherWindowSelectedAndOffset_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 7") << 7u;
    }

    // Copies the whole fixture in one window and pastes it into a fresh project in another; a
    // seeded generator is handed to the paste so the offset it picks can be predicted.
    void pastedTasksLandInTheOtherWindowSelectedAndOffset()
    {
        QFETCH(quint32, seed);
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> source(control.newWindow());
        source->fileOpenRecent(kFixture);
        source->editSelectAll();
        source->editCopy();
        QCOMPARE(source->statusBar()->currentMessage(), QStringLiteral("clipboard copied."));

        std::unique_ptr<MainWindow> target(control.newWindow());
        target->fileNew();
        QRandomGenerator random(seed);
        target->editCommands()->setRandom(&random);
        QSignalSpy changes(target->project(), &Project::signalChanged);
        target->editPaste();

        Project* pasted = target->project();
        QCOMPARE(pasted->machines.size(), 3);
        // The non-ASCII description shows that the text survives the trip through the clipboard
        // unchanged.
        QCOMPARE(pasted->machineAt(0)->description, QStringLiteral("Pumpe für Ωmega – насос"));
        QCOMPARE(target->canvasSelection()->selectedStates().size(), 3);
        QCOMPARE(target->canvasSelection()->selectedTransitions().size(), 2);
        // Pasted objects arrive selected and grouped; one change signal is sent and no undo record
        // is written.
        QVERIFY(target->canvasView()->drawArea()->group());
        QVERIFY(pasted->changed);
        QCOMPARE(changes.count(), 1);
        QVERIFY(pasted->undoLog->records.isEmpty());

        // The same seed replays the draws: the first gives dx, the second dy, each (draw % 4)
        // steps of 50 divided by zoom and truncated. With draws 6 and 3 at zoom 1, dx = 100 and dy
        // = 150; at zoom 2, dx = 50.
        QRandomGenerator expected(seed);
        const double zoom = target->canvasView()->drawArea()->getZoom();
        const int dx = int((expected.generate() % 4) * 50 / zoom);
        const int dy = int((expected.generate() % 4) * 50 / zoom);
        // Every box moves by the same offset, so their relative positions are kept.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(box(*target, i)->xpos, box(*source, i)->xpos + dx);
            QCOMPARE(box(*target, i)->ypos, box(*source, i)->ypos + dy);
        }
        // The source is as it was.
        QCOMPARE(source->project()->machines.size(), 3);
        QVERIFY(!source->project()->changed);
    }

    void foreignOrBrokenClipboardPastesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("plain text") << "text";
        QTest::newRow("truncated document") << "truncated";
        QTest::newRow("foreign root") << "foreign";
        QTest::newRow("empty payload") << "empty";
    }

    // Each row puts something on the clipboard that is not a usable project, before the window
    // exists; the paste must leave the three tasks, the changed flag and the signal count
    // untouched.
    void foreignOrBrokenClipboardPastesNothing()
    {
        QFETCH(QString, kind);
        QClipboard* clipboard = QApplication::clipboard();
        if (kind == QLatin1String("text")) {
            // Plain text, not a MimeMachine, even though it looks like markup.
            clipboard->setText(QStringLiteral("<corvane/>"));
        } else if (kind == QLatin1String("truncated")) {
            QString whole = QString::fromUtf8(readFixture());
            // Half the fixture text, cut off mid-document.
            clipboard->setMimeData(new MimeMachine(whole.left(whole.size() / 2)));
        } else if (kind == QLatin1String("foreign")) {
            clipboard->setMimeData(new MimeMachine(QStringLiteral("<svg><g/></svg>")));
        } else {
            clipboard->setMimeData(new MimeMachine(QString()));
        }
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(kFixture);
        QSignalSpy changes(window->project(), &Project::signalChanged);
        window->editPaste();
        QCOMPARE(window->project()->machines.size(), 3);
        QCOMPARE(window->project()->zarnMachine->states.size(), 3);
        QVERIFY(!window->project()->changed);
        QCOMPARE(changes.count(), 0);
    }

    void deleteCountsWhatItDeletes_data()
    {
        QTest::addColumn<Select>("select");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("records");
        QTest::newRow("nothing") << Select([](MainWindow&) {}) << "0 objects deleted." << 0;
        QTest::newRow("everything")
            << Select([](MainWindow& w) { w.editSelectAll(); }) << "5 objects deleted." << 1;
        // Copy unselects valve -> tank, whose ends are not both selected:
        // the pump goes alone.
        QTest::newRow("after Copy") << Select([](MainWindow& w) {
            w.canvasSelection()->selectState(box(w, 0), true);
            w.canvasSelection()->selectTransition(connection(w, 1), true);
            w.editCopy();
        }) << "1 object deleted." << 1;
    }

    // The two connections are taken before the delete so their deleted flags can still be read
    // afterwards.
    void deleteCountsWhatItDeletes()
    {
        QFETCH(Select, select);
        QFETCH(QString, text);
        QFETCH(int, records);
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(kFixture);
        GTransition* pumpValve = connection(*window, 0);
        GTransition* valveTank = connection(*window, 1);
        select(*window);
        window->editDelete();
        QCOMPARE(window->statusBar()->currentMessage(), text);
        QCOMPARE(window->project()->undoLog->records.size(), qsizetype(records));
        // A step is recorded, and the project marked changed, only when something was deleted.
        QCOMPARE(window->project()->changed, records > 0);
        QVERIFY(window->canvasSelection()->selectedStates().isEmpty());
        // valve -> tank goes only in the row that deletes everything.
        QCOMPARE(valveTank->deleted, text.startsWith(QLatin1Char('5')));

        // Undo brings back what went and the flag it had.
        window->editUndo();
        for (int i = 0; i < 3; ++i) {
            QVERIFY(!box(*window, i)->deleted);
        }
        QVERIFY(!pumpValve->deleted);
        QVERIFY(!valveTank->deleted);
        QVERIFY(!window->project()->changed);
    }

    // One key must not lose a task for good: the connection view offers
    // Undo for what its log holds, also after a task's view was opened.
    void deletedBoxComesBackWithUndo()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // Shown and exposed, since boxes are picked with real mouse clicks and keys.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->fileOpenRecent(kFixture);
        const QByteArray before = ProjectWriter::projectFileText(window->project());
        QAction* undo = window->actions()->undoAct;
        DrawArea* canvas = window->canvasView()->drawArea();
        // Clicks the box at its stored position, expects it alone selected, deletes it with the
        // Delete key and expects one undo record.
        auto deleteBox = [&](int index) {
            const GState* node = box(*window, index);
            const QPoint at(int(node->xpos), int(node->ypos));
            QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at);
            QCOMPARE(window->canvasSelection()->selectedStates().size(), 1);
            QTest::keyClick(canvas, Qt::Key_Delete);
            QVERIFY(box(*window, index)->deleted);
            QCOMPARE(window->project()->undoLog->records.size(), 1);
        };

        deleteBox(1);
        QVERIFY(undo->isVisible());
        QVERIFY(undo->isEnabled());
        undo->trigger();
        // Byte-equal project text shows the undo restored everything; with the log empty, Undo is
        // disabled.
        QCOMPARE(ProjectWriter::projectFileText(window->project()), before);
        QVERIFY(!undo->isEnabled());

        // A task's view has a log of its own; the way back finds the
        // connection view's again.
        deleteBox(1);
        window->canvasSelection()->deselectAll(window->project()->currentMachine);
        window->canvasSelection()->selectState(box(*window, 0), true);
        // Opens the view of box 0's task, whose own log is empty, so Undo is disabled there.
        window->componentView();
        QCOMPARE(window->canvasViewKind(), ViewKind::States);
        QVERIFY(!undo->isEnabled());
        // Coming back must find the connection view's log again, still holding the second delete.
        window->connectionView();
        QVERIFY(undo->isVisible());
        QVERIFY(undo->isEnabled());
        undo->trigger();
        QCOMPARE(ProjectWriter::projectFileText(window->project()), before);
    }

    void selectAllGroupsAndFramesWhatItSelected()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(kFixture);
        QSignalSpy selected(window.get(), &MainWindow::allSelected);
        // One allSelected signal, a group around the selection and a frame of non-zero width.
        window->editSelectAll();
        QCOMPARE(selected.count(), 1);
        QVERIFY(window->canvasView()->drawArea()->group());
        const SelectTool* tool = window->canvasView()->drawArea()->selectTool();
        QVERIFY(tool->frame().x2 > tool->frame().x1);
        window->editDeselectAll();
        QVERIFY(window->canvasSelection()->selectedStates().isEmpty());
        QVERIFY(!box(*window, 0)->selected);

        // A machine without live objects: no signal, a cleared frame.
        window->fileClose();
        window->fileNew();
        window->editSelectAll();
        QCOMPARE(selected.count(), 1);
        QCOMPARE(tool->frame().x2 - tool->frame().x1, 0.0);
    }

    void connectionViewFromTheCodeViewKeepsTheEdits()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(kFixture);
        // A task shown in the code view with edits pending, the error dock open and one variable
        // listed.
        window->setViewKind(ViewKind::States);
        window->project()->currentMachine = window->project()->machineAt(0);
        // An edited task in the code view: its text is read back on the way out.
        window->project()->codeMachine = window->project()->machineAt(0);
        window->project()->codeEdited = true;
        window->setCodeViewShown(true);
        window->centralStack()->setCurrentIndex(1);
        window->docks()->errorDock->show();
        window->docks()->varList()->addItem(QStringLiteral("main"));
        // connectionView reads the edited text back exactly once. It hides the code view and the
        // error dock, empties the variable list and shows the zarn machine in the connection view.
        window->connectionView();
        QVERIFY(window->docks()->errorDock->isHidden());
        QCOMPARE(window->docks()->varList()->count(), 0);
        QCOMPARE(static_cast<RecordingEditor*>(window->codeEditor())->readBacks, 1);
        QVERIFY(!window->codeViewShown());
        QCOMPARE(window->centralStack()->currentIndex(), 0);
        QCOMPARE(window->canvasViewKind(), ViewKind::Connections);
        QCOMPARE(window->project()->currentMachine, window->project()->zarnMachine);
    }

    void interfaceTreeFollowsTheShownTask()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        window->fileOpenRecent(kFixture);
        InterfaceTree* tree = window->interfaceTree();
        // Empty while the connection view is shown.
        QCOMPARE(tree->topLevelItemCount(), 0);
        window->setViewKind(ViewKind::States);
        window->project()->currentMachine = window->project()->machineAt(1);
        window->project()->machineAt(1)->inputNames = {QStringLiteral("open"),
                                                       QStringLiteral("shut")};
        window->updateAll();
        // Four top-level entries once a task is shown; the third, event, lists that task's two
        // inputs.
        QCOMPARE(tree->topLevelItemCount(), 4);
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("event"));
        QCOMPARE(tree->topLevelItem(2)->childCount(), 2);
        window->connectionView();
        QCOMPARE(tree->topLevelItemCount(), 0);
        // The task is made current again before the close, which must still leave the tree empty.
        window->project()->currentMachine = window->project()->machineAt(1);
        window->updateAll();
        QVERIFY(window->fileClose());
        QCOMPARE(tree->topLevelItemCount(), 0);
    }

    void commandsWithoutAProjectDoNothing()
    {
        MainControl control(QStringLiteral("English"), services());
        std::unique_ptr<MainWindow> window(control.newWindow());
        // Without a project each command returns quietly: no project appears and the status bar
        // stays blank.
        window->editUndo();
        window->editCopy();
        window->editPaste();
        window->editDelete();
        window->editSelectAll();
        window->editDeselectAll();
        window->connectionView();
        window->machineEdit();
        window->interfaceEvent();
        window->initOderProc();
        window->taskSave();
        QVERIFY(!window->project());
        QCOMPARE(window->statusBar()->currentMessage(), QString());
    }

private:
    static QByteArray readFixture()
    {
        QFile file(kFixture);
        // An empty array when the file cannot be opened; the truncated row would then offer an
        // empty payload.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    AnsweringMessages m_boxes;
};

QTEST_MAIN(TestEditCommands)
#include "tst_editcommands.moc"
