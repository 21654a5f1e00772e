// The object commands of a real main window on a fixture project, triggered
// from the menus, the context menus and the canvas, with the property
// dialogs answered through the seam.

#include "answeringmessages.h"
#include "diagram/scrollview.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/undolog.h"
#include "model/undorecord.h"
#include "objectwindow.h"
#include "services/taskconfigurator.h"
#include "shell/docks/outputview.h"
#include "shell/maincontrol.h"
#include "shelltestservices.h"

#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <memory>

using namespace objects;

namespace {

// Pairs a setup step with the measured command; command() takes its baseline between the two
// steps.
struct Command
{
    // Brings the window into the state the command starts from; what it
    // changes is not counted.
    Step prepare;
    // Its effects on the project text, the changed flag, the change signal and the undo log are
    // what each row checks.
    Step trigger;
};

// The tasks the configuration was run on.
QList<Machine*>& configured()
{
    // A function-local static outlives each configurator the window creates; init empties it
    // before every test.
    static QList<Machine*> tasks;
    return tasks;
}

class RecordingConfigurator : public TaskConfigurator
{
public:
    using TaskConfigurator::TaskConfigurator;
    // Appends the task instead of configuring it, so tests can check which tasks were reached and
    // in what order.
    void configure(Machine* task) override { configured().append(task); }
};

// Starts from the shell test services and swaps in the recording configurator for every window.
ServiceFactory services()
{
    ServiceFactory factory = shellTestServices();
    factory.taskConfigurator = [](QWidget* window, ServiceHost*) -> TaskConfigurator* {
        return new RecordingConfigurator(window);
    };
    return factory;
}

} // namespace

// Registers Command as a metatype so it can be a QTest data column.
Q_DECLARE_METATYPE(Command)

class TestObjectCommands : public QObject
{
    Q_OBJECT

private slots:
    // The message seams are entered once for the whole case, and m_boxes answers the boxes of
    // every test.
    void initTestCase() { answer::enterSeams(&m_boxes); }
    void cleanupTestCase() { answer::leaveSeams(); }
    void init()
    {
        // Dialog expectations and recorded tasks are cleared, so each row starts from nothing left
        // by the previous one.
        DialogRunner::clear();
        configured().clear();
        m_control = std::make_unique<MainControl>(QStringLiteral("English"), services());
        m_window.reset(m_control->newWindow());
        open(*m_window);
        QVERIFY(m_window->project());
        // Clicks and key presses in the tests need the window to be active.
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }
    void cleanup()
    {
        // Open popups are closed before the window goes, and the window is released before the
        // control that created it.
        closePopups();
        m_window.reset();
        m_control.reset();
        // Every dialog a test expected must have been consumed by the end.
        QCOMPARE(DialogRunner::pending(), 0);
    }

    void command_data();
    void command();
    void transitionViewEmptiesTheUndoLog();
    void canvasFollowsTheShownMachine();
    void objectRule_data();
    void objectRule();
    void contextMenus();
    void taskMenuShowsTheBoxFlags();
    void configurationReachesTheClickedBoxTask();
    void boardTask();
    void frameworkCheckSelectsForeignBoxes();
    void stateLimitWritesTheRedLine();

private:
    AnsweringMessages m_boxes;
    std::unique_ptr<MainControl> m_control;
    std::unique_ptr<MainWindow> m_window;
};

void TestObjectCommands::command_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<bool>("modelChanged");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<int>("signalCount");
    QTest::addColumn<QList<int>>("records");

    // Expected record list for commands that must leave the undo log untouched.
    const QList<int> none;

    // inTask shows a task first; the node answer is queued before the click, so the new-state
    // dialog finds it.
    QTest::newRow("add state") << Command{inTask({}),
                                          [](MainWindow& w) {
                                              w.setMode(CanvasMode::NewNode);
                                              answer::node({"D"});
                                              leftClick(w, pixel(w, 500, 400));
                                          }}
                               << true << true << 1 << QList<int>{StateAdded};
    // With no prepare step, the connection view is shown, where the same click adds a box and its
    // task as one StateAdded record.
    QTest::newRow("add box with its task") << Command{{},
                                                      [](MainWindow& w) {
                                                          w.setMode(CanvasMode::NewNode);
                                                          leftClick(w, pixel(w, 500, 400));
                                                      }}
                                           << true << true << 1 << QList<int>{StateAdded};

    QTest::newRow("edit state changed") << Command{selecting("B"), editState({"Beta", "60"})}
                                        << true << true << 1 << QList<int>{StateChanged};
    // An empty answer keeps every field, so the edit changes nothing, raises no signal and records
    // nothing.
    QTest::newRow("edit state unchanged")
        << Command{selecting("B"), editState({})} << false << false << 0 << none;
    QTest::newRow("edit state cancelled")
        << Command{selecting("B"), withAnswer(answer::cancel, &MainActions::editStateEntry)}
        << false << false << 0 << none;
    QTest::newRow("edit box to series F4")
        << Command{selectingBox("X"), withAnswer(
                                          [] {
                                              answer::node({QString(), QString(), QString(), "F4"});
                                          },
                                          &MainActions::boxPropertyEntry)}
        << true << true << 1 << QList<int>{StateChanged};
    // bindXToF4 first puts X on series F4, so switching it to All is a real change.
    QTest::newRow("edit box to series All")
        << Command{bindXToF4, withAnswer(
                                  [] {
                                      answer::node({QString(), QString(), QString(), "All"});
                                  },
                                  &MainActions::boxPropertyEntry)}
        << true << true << 1 << QList<int>{StateChanged};

    QTest::newRow("set initial: another state")
        << Command{selecting("B"), [](MainWindow& w) { w.actions()->setInitialEntry->trigger(); }}
        << true << true << 1 << QList<int>{InitialStateChanged};
    // A is already the initial state, so setting it again is a no-op.
    QTest::newRow("set initial: the initial state")
        << Command{selecting("A"), [](MainWindow& w) { w.actions()->setInitialEntry->trigger(); }}
        << false << false << 0 << none;
    // Two selected states are toggled by one command and give a single FinalToggled record.
    QTest::newRow("toggle final") << Command{inTask([](MainWindow& w) {
                                                 select(w, {node(w, "B"), node(w, "C")});
                                             }),
                                             [](MainWindow& w) { w.stateSetFinal(); }}
                                  << true << true << 1 << QList<int>{FinalToggled};

    QTest::newRow("add transition") << Command{inTask({}), link("C", "A", [] { answer::event(3); })}
                                    << true << true << 1 << QList<int>{TransitionAdded};
    QTest::newRow("edit transition changed") << Command{selectingEdge("e[0]"), editTransition(3)}
                                             << true << true << 1 << QList<int>{TransitionChanged};
    // Keeping the edge's own event is no change. Choosing the event that another edge already uses
    // is refused, so that row also changes nothing.
    QTest::newRow("edit transition to its own event")
        << Command{selectingEdge("e[0]"), editTransition(-1)} << false << false << 0 << none;
    QTest::newRow("edit transition to another edge's event")
        << Command{selectingEdge("e[0]"), editTransition(1)} << false << false << 0 << none;
    QTest::newRow("edit transition cancelled")
        << Command{selectingEdge("e[0]"),
                   withAnswer(answer::cancel, &MainActions::editTransitionEntry)}
        << false << false << 0 << none;

    QTest::newRow("add connection") << Command{{}, connectBoxes("X", "Z", "sig", "slt")} << true
                                    << true << 1 << QList<int>{TransitionAdded};
    // The fixture already has X to Y with sig and slt, so the same pair is refused. The reverse
    // direction or a different pair is a new connection.
    QTest::newRow("add connection: duplicate")
        << Command{{}, connectBoxes("X", "Y", "sig", "slt")} << false << false << 0 << none;
    QTest::newRow("add connection: opposite direction")
        << Command{{}, connectBoxes("Y", "X", "sig", "slt")} << true << true << 1
        << QList<int>{TransitionAdded};
    QTest::newRow("add connection: other pair")
        << Command{{}, connectBoxes("X", "Y", "sig2", "slt2")} << true << true << 1
        << QList<int>{TransitionAdded};
    // The connection edge is found by its slot label.
    QTest::newRow("edit connection changed")
        << Command{[](MainWindow& w) { select(w, {}, {edge(w, "slt")}); },
                   withAnswer([] { answer::connection("sig2", "slt2"); },
                              &MainActions::editConnectionAct)}
        << true << true << 1 << QList<int>{TransitionChanged};
    // Empty strings keep the current pair, so nothing changes.
    QTest::newRow("edit connection to its own pair")
        << Command{[](MainWindow& w) { select(w, {}, {edge(w, "slt")}); },
                   withAnswer([] { answer::connection(QString(), QString()); },
                              &MainActions::editConnectionAct)}
        << false << false << 0 << none;

    // One Straightened record covers both the ordinary edge and the self-loop.
    QTest::newRow("straighten an edge and a self-loop")
        << Command{inTask([](MainWindow& w) {
                       select(w, {}, {edge(w, "e[0]"), edge(w, "e[1]")});
                   }),
                   [](MainWindow& w) { w.actions()->straightenAct->trigger(); }}
        << true << true << 1 << QList<int>{Straightened};
    QTest::newRow("straighten nothing") << Command{inTask([](MainWindow& w) { select(w, {}); }),
                                                   [](MainWindow& w) { w.transStraighten(); }}
                                        << false << false << 0 << none;

    // The two task flags record no undo step.
    QTest::newRow("High Priority")
        << Command{[](MainWindow& w) { rightClick(w, node(w, "X")); },
                   [](MainWindow& w) { w.actions()->taskHighAct->trigger(); }}
        << true << true << 1 << none;
    // Like High Priority, it sets the changed flag and signals once with no record, so command()
    // skips the undo check for it.
    QTest::newRow("Enable Trace") << Command{[](MainWindow& w) { rightClick(w, node(w, "X")); },
                                             [](MainWindow& w) {
                                                 w.actions()->taskTraceAct->trigger();
                                             }}
                                  << true << true << 1 << none;
}

void TestObjectCommands::command()
{
    QFETCH(Command, command);
    QFETCH(bool, modelChanged);
    QFETCH(bool, changed);
    QFETCH(int, signalCount);
    QFETCH(QList<int>, records);

    MainWindow& w = *m_window;
    // Setup runs before the baseline, so anything it changes is not counted.
    if (command.prepare)
        command.prepare(w);
    Project* project = w.project();
    const QByteArray before = text(w);
    // The flag is cleared, so only the trigger can set it.
    project->changed = false;
    const qsizetype recordsBefore = project->undoLog->records.size();
    // The spy is attached after setup, so it only counts signals from the trigger.
    QSignalSpy changes(project, &Project::signalChanged);

    command.trigger(w);

    QCOMPARE(text(w) != before, modelChanged);
    QCOMPARE(project->changed, changed);
    QCOMPARE(changes.count(), signalCount);
    QList<int> added;
    // Collects the types of the records the trigger appended, in order.
    for (qsizetype i = recordsBefore; i < project->undoLog->records.size(); ++i)
        added.append(project->undoLog->records.at(i)->type);
    QCOMPARE(added, records);

    if (records.isEmpty())
        return;
    // One undo per new record must restore the text exactly and also clear the changed flag.
    for (qsizetype i = 0; i < records.size(); ++i)
        project->undoLog->undo();
    QCOMPARE(text(w), before);
    QVERIFY(!project->changed);
}

void TestObjectCommands::transitionViewEmptiesTheUndoLog()
{
    MainWindow& w = *m_window;
    // The queued name answers the property dialog; renaming X leaves one record in the log.
    answer::node({"Xbox"});
    rightClick(w, node(w, "X"));
    w.actions()->boxPropertyEntry->trigger();
    QCOMPARE(w.project()->undoLog->records.size(), 1);

    rightClick(w, node(w, "T"));
    // Opening box T's task switches to its states and makes machine 3 current; the test expects
    // the undo log to be emptied and the selection cleared.
    w.actions()->boxViewEntry->trigger();
    QCOMPARE(w.canvasViewKind(), ViewKind::States);
    QCOMPARE(w.project()->currentMachine, w.project()->machineAt(3));
    QVERIFY(w.project()->undoLog->records.isEmpty());
    QVERIFY(w.canvasSelection()->selectedStates().isEmpty());

    // While tracing, the view change is announced.
    w.setViewKind(ViewKind::Connections);
    w.project()->currentMachine = w.project()->zarnMachine;
    select(w, {w.project()->zarnMachine->stateByName("T")});
    w.setMode(CanvasMode::Session);
    // In Session mode, with T selected, componentView must emit changeView exactly once; the mode
    // is reset afterwards.
    QSignalSpy announced(&w, &MainWindow::changeView);
    w.componentView();
    QCOMPARE(announced.count(), 1);
    w.setMode(CanvasMode::Select);
}

void TestObjectCommands::canvasFollowsTheShownMachine()
{
    MainWindow& w = *m_window;
    // The task of box T reaches far beyond the view.
    Machine* task = w.project()->machineAt(3);
    // A state placed at 2500 by 2400 with size 40 lies far outside a viewport smaller than 2000
    // pixels.
    task->newState(QStringLiteral("far"), QString(), task->firstFreeCode(), nullptr, 2500, 2400, 40,
                   1.0, QPen(), false, false, QString(), QString());
    ScrollView* view = w.canvasView();
    // As after an open: the canvas laid out for the connection view.
    view->resizeCanvas();
    const QSize viewport = view->viewport()->contentsRect().size();
    QVERIFY(viewport.width() < 2000 && viewport.height() < 2000);
    QVERIFY(canvas(w)->width() < 2000);

    select(w, {w.project()->zarnMachine->stateByName("T")});
    w.componentView();
    QCOMPARE(shown(w), task);
    // The canvas takes the task's drawing: all of it can be scrolled to.
    QCOMPARE(canvas(w)->size(), QSize(task->canvasWidth, task->canvasHeight));
    // The task's canvas must reach past the far state's position plus its size, which gives both
    // scroll bars room.
    QVERIFY(task->canvasWidth >= 2500 + 40 && task->canvasHeight >= 2400 + 40);
    QVERIFY(view->horizontalScrollBar()->maximum() > 0);
    QVERIFY(view->verticalScrollBar()->maximum() > 0);

    w.connectionView();
    QCOMPARE(shown(w), w.project()->zarnMachine);
    Machine* zarn = w.project()->zarnMachine;
    // The connection view's canvas is the viewport grown to the machine's size; e.g. an 800×600
    // viewport and a 1000×400 machine give 1000×600.
    QCOMPARE(canvas(w)->size(), view->viewport()->contentsRect().size().expandedTo(
                                    QSize(zarn->canvasWidth, zarn->canvasHeight)));
}

void TestObjectCommands::objectRule_data()
{
    QTest::addColumn<bool>("edgeCommand");
    QTest::addColumn<bool>("contextMenu");
    QTest::addColumn<QString>("rightClicked");
    QTest::addColumn<QString>("expected");

    // Each case runs twice, once through the context-menu entries and once through the menu-bar
    // entries.
    for (bool contextMenu : {true, false}) {
        const char* from = contextMenu ? "context menu" : "menu bar";
        QTest::addRow("node, right-clicked, %s", from) << false << contextMenu << "C"
                                                       << "C";
        // With no right click, the first node in selection order, B, is the one edited.
        QTest::addRow("node, first selected, %s", from) << false << contextMenu << ""
                                                        << "B";
        // A right click on an object that was not selected leaves it the
        // only selected one.
        QTest::addRow("node, after a right click on an edge, %s", from)
            << false << contextMenu << "e[1]"
            << "";
        QTest::addRow("edge, right-clicked, %s", from) << true << contextMenu << "e[0]"
                                                       << "e[0]";
        // Edges were selected as e[2] then e[0], so e[2] counts as first.
        QTest::addRow("edge, first selected, %s", from) << true << contextMenu << ""
                                                        << "e[2]";
        QTest::addRow("edge, after a right click on a node, %s", from) << true << contextMenu << "A"
                                                                       << "";
    }
}

void TestObjectCommands::objectRule()
{
    QFETCH(bool, edgeCommand);
    QFETCH(bool, contextMenu);
    QFETCH(QString, rightClicked);
    QFETCH(QString, expected);

    MainWindow& w = *m_window;
    showTask(w);
    // Selection order matters here: nodes B then C, edges e[2] then e[0].
    select(w, {node(w, "B"), node(w, "C")}, {edge(w, "e[2]"), edge(w, "e[0]")});
    if (!rightClicked.isEmpty()) {
        GObject* object = rightClicked.startsWith('e')
                              ? static_cast<GObject*>(edge(w, rightClicked))
                              : static_cast<GObject*>(node(w, rightClicked.toLatin1().constData()));
        rightClick(w, object);
    }

    QString seen;
    if (!expected.isEmpty()) {
        // A dialog is expected only when one should open; the handler reads the shown name or
        // event and rejects, so nothing is changed.
        DialogRunner::expect([&seen, edgeCommand](QDialog* d) {
            if (edgeCommand) {
                auto* events = qobject_cast<TransitionProperties*>(d);
                QVERIFY(events);
                seen = events->getEvent();
            } else {
                auto* state = qobject_cast<StatePropertiesDlgImpl*>(d);
                QVERIFY(state);
                seen = state->le_name->text();
            }
            d->reject();
        });
    }
    // Counting runs beforehand checks that exactly one dialog opened, or none when expected is
    // empty.
    const qsizetype runs = DialogRunner::runs().size();
    MainActions* a = w.actions();
    QAction* entry = edgeCommand ? (contextMenu ? a->transEventEntry : a->editTransitionEntry)
                                 : (contextMenu ? a->statePropertyEntry : a->editStateEntry);
    // Entries the refresh disabled for this selection are reached as slots.
    if (entry->isEnabled())
        entry->trigger();
    else if (edgeCommand)
        w.transEdit();
    else
        w.stateEdit();

    QCOMPARE(seen, expected);
    QCOMPARE(DialogRunner::runs().size(), runs + (expected.isEmpty() ? 0 : 1));
}

void TestObjectCommands::contextMenus()
{
    MainWindow& w = *m_window;
    MainActions* a = w.actions();
    // Right-clicks a canvas point, captures the popup that opened and closes it, so the next click
    // starts with no menu up.
    const auto popupAfter = [&w](const QPoint& p) {
        QTest::mouseClick(canvas(w), Qt::RightButton, {}, p);
        QWidget* popup = QApplication::activePopupWidget();
        closePopups();
        return popup;
    };
    QCOMPARE(popupAfter(pixelOf(w, node(w, "X"))), a->taskBoxMenu);
    QCOMPARE(popupAfter(pixelOf(w, edge(w, "slt"))), a->connectionMenu);
    // An empty spot of the connection canvas opens the canvas menu.
    QCOMPARE(popupAfter(pixel(w, 700, 500)), a->canvasMenu);
    // In a task view, states and transitions have their own menus.
    showTask(w);
    QCOMPARE(popupAfter(pixelOf(w, node(w, "B"))), a->stateMenu);
    QCOMPARE(popupAfter(pixelOf(w, edge(w, "e[2]"))), a->transitionMenu);
}

void TestObjectCommands::taskMenuShowsTheBoxFlags()
{
    MainWindow& w = *m_window;
    // The flags are set directly; each right click refreshes the check marks from the clicked box.
    node(w, "X")->high = true;
    node(w, "Y")->vartrace = true;
    rightClick(w, node(w, "X"));
    QVERIFY(w.actions()->taskHighAct->isChecked());
    QVERIFY(!w.actions()->taskTraceAct->isChecked());
    rightClick(w, node(w, "Y"));
    QVERIFY(!w.actions()->taskHighAct->isChecked());
    QVERIFY(w.actions()->taskTraceAct->isChecked());

    // Unticking clears the box's flag.
    w.actions()->taskTraceAct->trigger();
    QVERIFY(!node(w, "Y")->vartrace);
    QVERIFY(w.project()->changed);
}

void TestObjectCommands::configurationReachesTheClickedBoxTask()
{
    MainWindow& w = *m_window;
    // X is bound to F4 first; double clicks on X and Y, then the context entry on Z, must reach
    // machines 0, 1 and 2 in that order.
    bindXToF4(w);
    select(w, {});
    // X is bound to a series (its final flag is set), Y is for all.
    QTest::mouseDClick(canvas(w), Qt::LeftButton, {}, pixelOf(w, node(w, "X")));
    QTest::mouseDClick(canvas(w), Qt::LeftButton, {}, pixelOf(w, node(w, "Y")));
    rightClick(w, node(w, "Z"));
    w.actions()->boxConfigureEntry->trigger();
    QCOMPARE(configured(), (QList<Machine*>{w.project()->machineAt(0), w.project()->machineAt(1),
                                            w.project()->machineAt(2)}));
}

void TestObjectCommands::boardTask()
{
    MainWindow& w = *m_window;
    // No box starts with the final flag, so there is no board task and boardConf configures
    // nothing.
    QVERIFY(!w.getBoardMachine());
    w.boardConf();
    QVERIFY(configured().isEmpty());

    // The first live box with the final flag.
    node(w, "X")->finalstate = true;
    node(w, "X")->deleted = true;
    node(w, "Z")->finalstate = true;
    node(w, "T")->finalstate = true;
    QCOMPARE(w.getBoardMachine(), w.project()->machineAt(2));
    w.boardConf();
    QCOMPARE(configured(), QList<Machine*>{w.project()->machineAt(2)});
}

void TestObjectCommands::frameworkCheckSelectsForeignBoxes()
{
    MainWindow& w = *m_window;
    // The check passes while no machine has its own board; with machine 0 on F4 and machine 2 on
    // F7, it fails and selects only Z.
    QVERIFY(w.checkMachineFramework());
    w.project()->machineAt(0)->board = "F4";
    w.project()->machineAt(2)->board = "F7";
    QVERIFY(!w.checkMachineFramework());
    QCOMPARE(w.canvasSelection()->selectedStates(), QList<GState*>{node(w, "Z")});
}

void TestObjectCommands::stateLimitWritesTheRedLine()
{
    MainWindow& w = *m_window;
    showTask(w);
    Machine* task = shown(w);
    // States are added straight to the task until its live count reaches maxStates().
    for (int i = task->liveStateCount(); i < maxStates(); ++i)
        task->addState(new GState(task, "s", QString(), 0, nullptr, 600, 600, 40, QPen(Qt::black),
                                  false, QString(), QString()),
                       false);
    w.setMode(CanvasMode::NewNode);
    // The click in NewNode mode must add nothing and write the limit message to the output view.
    leftClick(w, pixel(w, 700, 100));
    QCOMPARE(task->liveStateCount(), maxStates());
    QVERIFY(w.outputView()->toPlainText().contains("add state fail, suport at most 256 states."));
}

QTEST_MAIN(TestObjectCommands)
#include "tst_objectcommands.moc"
