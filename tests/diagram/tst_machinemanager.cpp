/*
 * Checks MachineManager against a fake user. Fixture builds a project through newProject, adds one
 * current task and installs ScriptedInterfaceDialogs. Each test fills the scripted fields, calls a
 * manager edit and checks what was stored, the changed flag, the undo records and the
 * signalChanged count. The settings dialog is modal, so it is answered through DialogRunner in
 * test mode instead: a handler is queued with expect before the call, and cleanup requires that
 * none is left pending. The last test outlines InterfaceTree for the current task.
 */
#include "canvaswindowdouble.h"
#include "diagram/interfacedialogs.h"
#include "diagram/interfacetree.h"
#include "diagram/machinemanager.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/undolog.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItem>
#include <QWidget>

#include <functional>

namespace {

// Answers the interface dialogs as a user would: OK with what the test
// put here, or Cancel; it keeps what each dialog was shown.
class ScriptedInterfaceDialogs : public InterfaceDialogs
{
public:
    // Records the list it was shown before answering. On OK it hands back the scripted events and
    // renames and returns true; on Cancel it leaves both untouched.
    bool editEvents(QWidget*, QStringList& names, QMap<QString, QString>& renamed) override
    {
        shownEvents = names;
        if (accept) {
            names = events;
            renamed = renames;
        }
        return accept;
    }
    // The action and block dialogs forward to editTimer, so every code dialog fills shownCode and
    // shownWords and gets the same answer.
    bool editAction(QWidget* parent, const QString&, QString& code,
                    const QStringList& words) override
    {
        return editTimer(parent, code, words);
    }
    bool editTimer(QWidget*, QString& code, const QStringList& words) override
    {
        shownCode = code;
        shownWords = words;
        // keepCode stands for pressing OK without editing: the shown code is returned unchanged.
        if (accept && !keepCode) {
            code = this->code;
        }
        return accept;
    }
    bool editBlock(QWidget* parent, QString& code, const QStringList& words) override
    {
        return editTimer(parent, code, words);
    }
    bool editSignals(QWidget*, Machine* machine) override { return editFunctions(machine); }
    bool editSlots(QWidget*, Machine* machine) override { return editFunctions(machine); }

    // Records the machine and returns listChanged as the dialog's answer. The accept field has no
    // effect on signals or slots.
    bool editFunctions(Machine* machine)
    {
        shownMachine = machine;
        return listChanged;
    }

    // accept answers OK or Cancel for the event and code dialogs. keepCode, listChanged, events,
    // renames and code are the answers; the shown fields keep what the last dialog received.
    bool accept = true;
    bool keepCode = false;
    bool listChanged = false;
    QStringList events;
    QMap<QString, QString> renames;
    QString code;
    QStringList shownEvents;
    QString shownCode;
    QStringList shownWords;
    Machine* shownMachine = nullptr;
};

// Builds a void function entry on the heap, since the interface lists hold pointers.
Interface* function(const QString& name)
{
    auto* f = new Interface;
    f->funName = name;
    f->funType = QStringLiteral("void");
    return f;
}

// A project with its connection machine and one task, the task current.
// A window double whose dialogs open over a real widget.
struct WindowOver
{
    // widget is declared before window, so it is built first and destroyed last. This outlives the
    // parent pointer that window keeps.
    WindowOver() { window.parent = &widget; }
    QWidget widget;
    CanvasWindowDouble window;
};

// WindowOver is a base class, so its window exists before the manager member takes window's
// address.
struct Fixture : WindowOver
{
    MachineManager manager{&window};
    Project project;
    Machine* task = nullptr;
    ScriptedInterfaceDialogs dialogs;

    // newProject runs first and sets up zarnMachine. The task added after it becomes the current
    // machine, which settingsDialog relies on when it shows "Task setting".
    Fixture()
    {
        manager.newProject(&project);
        const QFont font = Machine::defaultFont();
        task = project.newMachine(QStringLiteral("COMPONET"), QStringLiteral("1.0"), QString(),
                                  QString(), 0, 0, QString(), 0, QString(), 0, QString(), font,
                                  font, 4, true);
        manager.setInterfaceDialogs(&dialogs);
    }
};

using Edit = std::function<void(MachinePropertiesDlgImpl*)>;

} // namespace

// Registers the std::function type so that it can be a QTest data column.
Q_DECLARE_METATYPE(Edit)

class TestMachineManager : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Test mode with an empty queue means each test starts without leftover dialog handlers.
        DialogRunner::setTestMode(true);
        DialogRunner::clear();
    }

    void cleanup()
    {
        // A nonzero count means a test queued a dialog answer that no dialog consumed.
        QCOMPARE(DialogRunner::pending(), 0);
        DialogRunner::setTestMode(false);
    }

    void newProjectHasTheConnectionMachineDefaults()
    {
        WindowOver over;
        MachineManager manager(&over.window);
        Project project;
        QVERIFY(manager.newProject(&project));
        Machine* zarn = project.zarnMachine;
        QVERIFY(zarn);
        QCOMPARE(project.currentMachine, zarn);
        QCOMPARE(zarn->name, QStringLiteral("zarn"));
        QCOMPARE(zarn->version, QStringLiteral("1.0"));
        QCOMPARE(zarn->author, QString());
        QCOMPARE(zarn->description, QStringLiteral("corvane"));
        QCOMPARE(zarn->arrowtype, 4);
        QVERIFY(!zarn->draw_it);
        QVERIFY(zarn->inputNames.isEmpty());
        QCOMPARE(zarn->stateFont.family(), QStringLiteral("Helvetica"));
        QCOMPARE(zarn->stateFont.pointSize(), 8);
        QCOMPARE(zarn->stateFont.styleHint(), QFont::SansSerif);
        QCOMPARE(zarn->transFont, zarn->stateFont);
        QVERIFY(project.machines.isEmpty());

        // Every new task bears the same machine name and draws its arrow.
        QVERIFY(manager.newTask(&project) && manager.newTask(&project));
        // newTask appends each new task to machines and makes the last one current.
        QCOMPARE(project.machines.size(), 2);
        for (const Machine* task : std::as_const(project.machines)) {
            QCOMPARE(task->name, QStringLiteral("COMPONET"));
            QCOMPARE(task->description, QString());
            QCOMPARE(task->arrowtype, 4);
            QVERIFY(task->draw_it);
        }
        QCOMPARE(project.currentMachine, project.machines.last());
        // Neither creating the project nor adding tasks marks it as changed.
        QVERIFY(!project.changed);
    }

    void settingsDialog_data()
    {
        QTest::addColumn<bool>("taskShown");
        QTest::addColumn<Edit>("edit");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("arrowType");
        // records is the expected number of undo records. It also gives the number of
        // signalChanged emissions and decides whether changed is set.
        QTest::addColumn<int>("records");

        const Edit none = [](MachinePropertiesDlgImpl*) {};
        const Edit text = [](MachinePropertiesDlgImpl* d) {
            d->te_description->setPlainText(QStringLiteral("a<b> & ünïcode"));
        };
        const Edit arrow = [](MachinePropertiesDlgImpl* d) { d->lbox_arrowtype->setCurrentRow(1); };
        QTest::newRow("task, OK unchanged") << true << none << true << "Task setting"
                                            << "" << 4 << 0;
        QTest::newRow("task, description") << true << text << true << "Task setting"
                                           << "a<b> & ünïcode" << 4 << 1;
        // This row types a description but presses Cancel, so the description stays empty and
        // nothing is recorded.
        QTest::newRow("task, Cancel") << true << text << false << "Task setting"
                                      << "" << 4 << 0;
        // Row 1 of the arrow list stores arrow type 1 and records one change.
        QTest::newRow("project, arrow type") << false << arrow << true << "Project setting"
                                             << "corvane" << 1 << 1;
        QTest::newRow("project, OK unchanged") << false << none << true << "Project setting"
                                               << "corvane" << 4 << 0;
    }

    void settingsDialog()
    {
        QFETCH(bool, taskShown);
        QFETCH(Edit, edit);
        QFETCH(bool, ok);
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(int, arrowType);
        QFETCH(int, records);

        Fixture f;
        // With zarnMachine current, the dialog edits the project's settings and is titled "Project
        // setting".
        if (!taskShown) {
            f.project.currentMachine = f.project.zarnMachine;
        }
        Machine* edited = f.project.currentMachine;
        QString shownTitle;
        int shownRow = -1;
        QString shownFont;
        // The handler runs when the modal dialog opens. It reads the title, arrow row and font
        // label before applying the row's edit, so they show the initial state. Then it clicks OK
        // or Cancel.
        DialogRunner::expect([&](QDialog* dialog) {
            auto* d = qobject_cast<MachinePropertiesDlgImpl*>(dialog);
            QVERIFY(d);
            shownTitle = d->windowTitle();
            shownRow = d->lbox_arrowtype->currentRow();
            shownFont = d->lb_statefont->text();
            edit(d);
            QTest::mouseClick(ok ? d->pb_ok : d->pb_cancel, Qt::LeftButton);
        });
        QSignalSpy changes(&f.project, &Project::signalChanged);

        f.manager.editMachine(&f.project);

        QCOMPARE(shownTitle, title);
        // Both the task and zarnMachine start on arrow row 4 with the Helvetica state font.
        QCOMPARE(shownRow, 4);
        QCOMPARE(shownFont, QStringLiteral("Helvetica"));
        QCOMPARE(edited->description, description);
        QCOMPARE(edited->arrowtype, arrowType);
        QCOMPARE(f.project.undoLog->records.size(), qsizetype(records));
        QCOMPARE(f.project.changed, records > 0);
        QCOMPARE(changes.count(), records);
    }

    void timerDialogProposesTheDefaultUntilStored()
    {
        Fixture f;
        // A first Cancel shows what the dialog is offered when no timer code is stored: the
        // default text of nine lines breaks.
        f.dialogs.accept = false;
        f.manager.editTimer(&f.project);
        QCOMPARE(f.dialogs.shownCode, MachineManager::defaultTimerCode());
        QCOMPARE(f.dialogs.shownCode.count(QLatin1Char('\n')), 9);
        QVERIFY(f.dialogs.shownCode.startsWith(
            QStringLiteral("/* *******************************\n** task timer action code\n")));
        QCOMPARE(f.task->interface->timer.code, QString());
        QVERIFY(!f.project.changed);

        // OK without an edit stores nothing: the proposal is an empty body
        // (storing the whole default made the unedited OK a change).
        f.dialogs.accept = true;
        f.dialogs.keepCode = true;
        f.manager.editTimer(&f.project);
        QCOMPARE(f.task->interface->timer.code, QString());
        QVERIFY(!f.project.changed);

        // An edited function keeps only its body; it is shown under the
        // same banner and head next time, and OK with it unchanged marks nothing.
        f.dialogs.keepCode = false;
        f.dialogs.code = QStringLiteral("void taskTimerAction()\n{\n    evtGo();\n}\n");
        f.manager.editTimer(&f.project);
        QCOMPARE(f.task->interface->timer.code, QStringLiteral("{\n    evtGo();\n}"));
        QVERIFY(f.project.changed);
        // The stored timer body sets changed but adds no undo record.
        QCOMPARE(f.project.undoLog->records.size(), 0);
        f.project.changed = false;
        f.dialogs.keepCode = true;
        f.manager.editTimer(&f.project);
        // The stored body comes back wrapped by timerText, which is banner, head and body, so
        // keeping it unchanged is not a change.
        QCOMPARE(f.dialogs.shownCode,
                 MachineManager::timerText(QStringLiteral("{\n    evtGo();\n}")));
        QVERIFY(f.dialogs.shownCode.endsWith(
            QStringLiteral("void taskTimerAction()\n{\n    evtGo();\n}\n")));
        QVERIFY(!f.project.changed);
    }

    void blockTakesTheDialogsCode()
    {
        Fixture f;
        f.task->inputNames = QStringList{QStringLiteral("go")};
        f.dialogs.code = QStringLiteral("int counter;\n");
        f.manager.editBlock(&f.project);
        // An empty block is shown as empty text. The words offered are the task's action function
        // names.
        QCOMPARE(f.dialogs.shownCode, QString());
        QCOMPARE(f.dialogs.shownWords, f.task->actionFunctionNames());
        QCOMPARE(f.task->block, QStringLiteral("int counter;\n"));
        QVERIFY(f.project.changed);
    }

    void eventsAreStoredOneByOne_data()
    {
        // before is the stored list, chosen is what the dialog returns, and changed says whether
        // storing it differs from before.
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("chosen");
        QTest::addColumn<bool>("changed");
        QTest::newRow("three events")
            << QStringList{} << QStringList{"evtStart", "evtStop", "e[2]"} << true;
        // Names the joined text would split or expand arrive whole.
        QTest::newRow("range-like names")
            << QStringList{} << QStringList{"b[1..0]", "a", "Ωmega"} << true;
        QTest::newRow("emptied") << QStringList{"a", "b"} << QStringList{} << true;
        QTest::newRow("unchanged") << QStringList{"a", "b"} << QStringList{"a", "b"} << false;
    }

    void eventsAreStoredOneByOne()
    {
        QFETCH(QStringList, before);
        QFETCH(QStringList, chosen);
        QFETCH(bool, changed);
        Fixture f;
        f.task->inputNames = before;
        // numin starts at 5 so that it matches no list. The check below then shows it is reset
        // only on a change: "three events" gives 3, while "unchanged" keeps 5.
        f.task->numin = 5;
        f.dialogs.events = chosen;
        f.manager.editEvents(&f.project);
        QCOMPARE(f.dialogs.shownEvents, before);
        QCOMPARE(f.task->inputNames, chosen);
        // The count follows the list it was set with.
        QCOMPARE(f.task->numin, changed ? int(chosen.size()) : 5);
        QCOMPARE(f.project.changed, changed);

        // Cancel keeps the list.
        f.dialogs.accept = false;
        // With Cancel the scripted "x" is never stored.
        f.dialogs.events = QStringList{QStringLiteral("x")};
        f.manager.editEvents(&f.project);
        QCOMPARE(f.task->inputNames, chosen);
    }

    void functionListsMarkOnlyWhenTheDialogChangedThem()
    {
        Fixture f;
        QSignalSpy changes(&f.project, &Project::signalChanged);
        // With listChanged false, neither editing signals nor editing slots emits signalChanged.
        f.manager.editSignals(&f.project);
        f.manager.editSlots(&f.project);
        QCOMPARE(f.dialogs.shownMachine, f.task);
        QCOMPARE(changes.count(), 0);
        f.dialogs.listChanged = true;
        // A single changed answer emits exactly one signalChanged and marks the project.
        f.manager.editSlots(&f.project);
        QCOMPARE(changes.count(), 1);
        QVERIFY(f.project.changed);
    }

    void withoutDialogsNothingHappens()
    {
        Fixture f;
        // Without dialogs, every edit returns without touching the project.
        f.manager.setInterfaceDialogs(nullptr);
        f.manager.editEvents(&f.project);
        f.manager.editTimer(&f.project);
        f.manager.editSignals(&f.project);
        QVERIFY(!f.project.changed);
    }

    void interfaceTreeOutlinesTheShownTask()
    {
        Fixture f;
        f.task->inputNames = QStringList{QStringLiteral("evtStart"), QStringLiteral("evtStop")};
        // The null user entry must be skipped: three users give the two names send and notify
        // under "signal".
        f.task->interface->users = {function(QStringLiteral("send")), nullptr,
                                    function(QStringLiteral("notify"))};
        f.task->interface->providers = {function(QStringLiteral("receive"))};
        InterfaceTree tree;
        tree.rebuild(&f.project);

        QStringList outline;
        for (int i = 0; i < tree.topLevelItemCount(); ++i) {
            QTreeWidgetItem* branch = tree.topLevelItem(i);
            QVERIFY(branch->isExpanded());
            QStringList children;
            for (int c = 0; c < branch->childCount(); ++c) {
                children.append(branch->child(c)->text(0));
            }
            outline.append(branch->text(0) + QLatin1Char(':') + children.join(QLatin1Char('|')));
        }
        // Users appear as "signal" and providers as "slot", followed by events and an empty timer
        // branch, in that order.
        QCOMPARE(outline, QStringList({"signal:send|notify", "slot:receive",
                                       "event:evtStart|evtStop", "timer:"}));

        // A refresh with nothing changed keeps the items; a renamed event
        // is shown by the next one.
        const QTreeWidgetItem* events = tree.topLevelItem(2);
        tree.rebuild(&f.project);
        QCOMPARE(tree.topLevelItem(2), events);
        f.task->inputNames[1] = QStringLiteral("evtHalt");
        tree.rebuild(&f.project);
        QCOMPARE(tree.topLevelItem(2)->child(1)->text(0), QStringLiteral("evtHalt"));

        // When zarnMachine is current, or there is no project, the tree is empty.
        f.project.currentMachine = f.project.zarnMachine;
        tree.rebuild(&f.project);
        QCOMPARE(tree.topLevelItemCount(), 0);
        tree.rebuild(nullptr);
        QCOMPARE(tree.topLevelItemCount(), 0);
    }
};

QTEST_MAIN(TestMachineManager)
#include "tst_machinemanager.moc"
