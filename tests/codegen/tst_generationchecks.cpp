// The checks before generation: what refers to a vanished event, signal or slot is removed
// and logged; tasks written for another series are selected.
#include "codegen/generationchecks.h"
#include "codegentest.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/selection.h"
#include "model/transitioninfo.h"
#include "model/undolog.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace codegentest;

namespace {
// Deletes and removes the first Interface whose funName matches, then stops. The list is left
// unchanged when no name matches.
void removeFunction(QList<Interface*>& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i)->funName == name) {
            delete list.takeAt(i);
            return;
        }
    }
}

// Counts the transitions not flagged deleted. Deleted ones stay in the list, so size() would count
// them too.
int liveCount(const QList<GTransition*>& list)
{
    int n = 0;
    for (const GTransition* t : list) {
        n += t->deleted ? 0 : 1;
    }
    return n;
}

// Collects the first argument of each recorded emission as text, in emission order, so logged
// messages can be compared as a list.
QStringList texts(const QSignalSpy& spy)
{
    QStringList out;
    for (const QList<QVariant>& arguments : spy) {
        out << arguments.first().toString();
    }
    return out;
}
} // namespace

class TestGenerationChecks : public QObject
{
    Q_OBJECT

private slots:
    // Turns off the model's debug category so the test output shows only the check results.
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("corvane.model.debug=false"));
    }
    void removesTransitionsForVanishedEvents();
    void removesConnectionsForVanishedSignals();
    void removesConnectionsForVanishedSlots();
    void nothingToRemoveChangesNothing();
    void tasksForAnotherSeriesAreSelected_data();
    void tasksForAnotherSeriesAreSelected();
    void projectWithoutTasksFits();
};

// Dropping "evtGo" from the source machine's inputs leaves run's transition on an undefined event.
// A single check must then delete it, log once, repaint once and mark the project changed.
void TestGenerationChecks::removesTransitionsForVanishedEvents()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    Machine* src = project->machineAt(0);
    GState* gone = src->stateByName(QStringLiteral("gone"));
    GState* run = src->stateByName(QStringLiteral("run"));
    // A deleted state's own transitions are not examined.
    gone->addTransition(project.get(), gone, run->outgoing.first()->info->clone(), 0, 0, 0, 0, 0, 0,
                        0, 0, QString(), true, false);
    // The state is flagged deleted only after its copy of the transition exists. This way the
    // check meets a transition on an undefined event that it must skip.
    gone->deleted = true;
    src->inputNames.removeAll(QStringLiteral("evtGo"));
    // The undo log size is taken before the check so that any record the check adds would show up.
    const qsizetype undoRecords = project->undoLog->records.size();

    GenerationChecks checks(project.get());
    QSignalSpy log(&checks, &GenerationChecks::logError);
    QSignalSpy repaint(&checks, &GenerationChecks::repaintCanvas);
    QSignalSpy changed(project.get(), &Project::signalChanged);
    checks.checkMachineZarn(src);

    // The message is compared character for character against the text the check emits.
    QCOMPARE(texts(log), QStringList{"remove the transiton for undefined event:evtGo"});
    QCOMPARE(repaint.count(), 1);
    QVERIFY(run->outgoing.first()->deleted);
    QVERIFY(!gone->outgoing.first()->deleted);
    // The idle state keeps one live outgoing transition, so the removal reaches no further than
    // the undefined event.
    QCOMPARE(liveCount(src->stateByName(QStringLiteral("idle"))->outgoing), 1);
    QVERIFY(project->changed);
    QCOMPARE(changed.count(), 1);
    // Not an undo record: undoing it alone would restore a transition for an event gone.
    QCOMPARE(project->undoLog->records.size(), undoRecords);
}

// Removing the signal sigInt from machine 0's user functions must remove both connections that use
// it. Each removal is logged, and the first box of zarnMachine keeps two live outgoing
// connections.
void TestGenerationChecks::removesConnectionsForVanishedSignals()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    removeFunction(project->machineAt(0)->interface->users, QStringLiteral("sigInt"));
    GenerationChecks checks(project.get());
    QSignalSpy log(&checks, &GenerationChecks::logError);
    checks.checkMachineZarn(project->machineAt(0));
    QCOMPARE(texts(log), (QStringList{"remove the connection for undefined signal:sigInt",
                                      "remove the connection for undefined signal:sigInt"}));
    // Connections are transitions of the boxes in zarnMachine, and deleted ones remain in the list
    // flagged.
    QCOMPARE(liveCount(project->zarnMachine->stateAt(0)->outgoing), 2);
}

// Removing the slot sloB from machine 1's provider functions must remove both connections that
// target it. Each removal is logged with the same message wording as for a signal.
void TestGenerationChecks::removesConnectionsForVanishedSlots()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    removeFunction(project->machineAt(1)->interface->providers, QStringLiteral("sloB"));
    GenerationChecks checks(project.get());
    QSignalSpy log(&checks, &GenerationChecks::logError);
    // The slot's connections come in to the target task's box.
    checks.checkMachineZarn(project->machineAt(1));
    QCOMPARE(texts(log), (QStringList{"remove the connection for undefined signal:sloB",
                                      "remove the connection for undefined signal:sloB"}));
    const GState* node = project->zarnMachine->stateAt(0);
    // Builds "output->input" for each live connection in list order, so only the surviving sloA
    // connections should remain.
    QStringList live;
    for (const GTransition* t : node->outgoing) {
        if (!t->deleted) {
            live << t->info->outputText() + "->" + t->info->inputText();
        }
    }
    QCOMPARE(live, (QStringList{"sigInt->sloA", "sigVoid->sloA"}));
}

// A project that is left untouched logs nothing when both machines are checked. It also emits no
// change signal and keeps its changed flag false.
void TestGenerationChecks::nothingToRemoveChangesNothing()
{
    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    GenerationChecks checks(project.get());
    QSignalSpy log(&checks, &GenerationChecks::logError);
    QSignalSpy changed(project.get(), &Project::signalChanged);
    checks.checkMachineZarn(project->machineAt(0));
    checks.checkMachineZarn(project->machineAt(1));
    QCOMPARE(log.count(), 0);
    QCOMPARE(changed.count(), 0);
    QVERIFY(!project->changed);
}

// Both "All" and the empty board fit any series, and an exact match fits. The comparison is
// case-sensitive, so "f4" does not fit "F4".
void TestGenerationChecks::tasksForAnotherSeriesAreSelected_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("fits");

    QTest::newRow("All") << "All" << true;
    QTest::newRow("empty") << "" << true;
    QTest::newRow("same series") << "F4" << true;
    QTest::newRow("differs in case") << "f4" << false;
    QTest::newRow("other series") << "F1" << false;
}

void TestGenerationChecks::tasksForAnotherSeriesAreSelected()
{
    QFETCH(QString, board);
    QFETCH(bool, fits);

    std::unique_ptr<Project> project(loadProject(QStringLiteral("pair.zarn")));
    QVERIFY(project);
    project->framework = QStringLiteral("F4");
    project->currentMachine = project->zarnMachine;
    project->machineAt(1)->board = board;
    // A deleted box is never marked.
    project->machineAt(0)->board = QStringLiteral("L0");
    project->zarnMachine->stateAt(0)->deleted = true;

    Selection selection;
    GState* other = project->zarnMachine->stateAt(0);
    // The deleted box is selected first, so the test can see that the check replaces any earlier
    // selection.
    selection.selectState(other, true);
    GenerationChecks checks(project.get());
    checks.setSelection(&selection);
    QSignalSpy update(&checks, &GenerationChecks::updateAll);
    QSignalSpy repaint(&checks, &GenerationChecks::repaintCanvas);
    // Returns true only when every task whose box is not deleted fits the project's series.
    QCOMPARE(checks.checkMachineFramework(), fits);

    GState* node = project->zarnMachine->stateAt(1);
    QCOMPARE(node->selected, !fits);
    QVERIFY(!other->selected);
    // Afterwards the selection holds only the box whose board does not fit, or nothing when every
    // board fits.
    QCOMPARE(selection.selectedStates(), fits ? QList<GState*>() : QList<GState*>{node});
    // The check emits updateAll and repaintCanvas once each, whether or not anything is selected.
    QCOMPARE(update.count(), 1);
    QCOMPARE(repaint.count(), 1);
}

// A project with no tasks fits, since there is no board to mismatch.
void TestGenerationChecks::projectWithoutTasksFits()
{
    Project project;
    GenerationChecks checks(&project);
    QVERIFY(checks.checkMachineFramework());
}

QTEST_GUILESS_MAIN(TestGenerationChecks)
#include "tst_generationchecks.moc"
