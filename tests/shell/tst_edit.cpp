/*
 * Tests Edit's deleteSelection, copy and paste on a shared fixture task whose initial state a has
 * an arrow, alongside state b and transitions ab, ba and loop. Each test builds a fresh Fixture
 * and acts through the Selection its window holds. It then checks the model's deleted and selected
 * flags and the project's undo log. Deletes are undone again to show that each step restores what
 * it took. Copy and paste are first shown refusing null or unusable input, then accepting one
 * call.
 */
#include "answeringmessages.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/machine.h"
#include "model/messagehandler.h"
#include "model/messages.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/undolog.h"
#include "shell/commands/edit.h"
#include "taskfixture.h"

#include <QtTest>

namespace {

// The shown task of the shared fixture and the companion under test.
struct Fixture : taskfixture::Fixture
{
    // Adds a zarn machine first, then points currentMachine back at the task and clears changed,
    // so each test starts with the task shown and an unmodified project; the check that a delete
    // leaves changed false relies on this reset.
    Fixture()
    {
        project->newZarnMachine("zarn", "1.0", "corvane", QString(), 0, 0, QString(), 0, QString(),
                                0, QString(), Machine::defaultFont(), Machine::defaultFont(), 4,
                                false);
        project->currentMachine = task;
        project->changed = false;
    }
    Selection* selection() { return window.selection; }

    Edit edit;
};

} // namespace

class TstEdit : public QObject
{
    Q_OBJECT

private slots:
    void deletingTheInitialStateTakesItsArrowAndUndoBringsItBack();
    void deletingALoneTransitionLeavesBothStates();
    void anArrowNamedByAnOlderUndoStepOutlivesTheDelete();
    void emptySelectionRecordsAnEmptyStep();
    void copyWritesTheSelectedObjects();
    void pasteReadsIntoTheShownTaskOrRefuses();
};

void TstEdit::deletingTheInitialStateTakesItsArrowAndUndoBringsItBack()
{
    Fixture f;
    QCOMPARE(f.task->initialState, f.a);
    QVERIFY(f.task->initialTransition);
    // a is the initial state, so deleting it must also take the initial arrow.
    f.selection()->selectState(f.a, true);
    f.selection()->selectTransition(f.ab, true);

    f.edit.deleteSelection(f.selection(), f.task);

    QVERIFY(f.selection()->selectedStates().isEmpty());
    QVERIFY(f.selection()->selectedTransitions().isEmpty());
    QVERIFY(f.a->deleted);
    QVERIFY(!f.a->selected);
    QVERIFY(!f.b->deleted);
    // loop and ba were never selected; they go because they are attached to the deleted a.
    QVERIFY(f.ab->deleted && f.loop->deleted && f.ba->deleted);
    QVERIFY(!f.task->initialState);
    QVERIFY(!f.task->initialTransition);
    QCOMPARE(f.project->undoLog->records.size(), 1);
    // The caller marks the project changed, not the companion.
    QVERIFY(!f.project->changed);

    // The state, its transitions and the arrow share that one record, so a single undo restores
    // them all and empties the log.
    f.project->undoLog->undo();
    QVERIFY(!f.a->deleted);
    QVERIFY(!f.ab->deleted && !f.loop->deleted && !f.ba->deleted);
    QCOMPARE(f.task->initialState, f.a);
    QVERIFY(f.task->initialTransition);
    QVERIFY(f.project->undoLog->records.isEmpty());
}

void TstEdit::deletingALoneTransitionLeavesBothStates()
{
    Fixture f;
    f.selection()->selectTransition(f.ba, true);
    f.edit.deleteSelection(f.selection(), f.task);

    QVERIFY(f.ba->deleted);
    QVERIFY(!f.ba->selected);
    // Only the selected transition goes; its ends, the other transitions and the initial state
    // stay.
    QVERIFY(!f.a->deleted && !f.b->deleted);
    QVERIFY(!f.ab->deleted && !f.loop->deleted);
    QCOMPARE(f.task->initialState, f.a);
    QVERIFY(f.selection()->selectedTransitions().isEmpty());

    f.project->undoLog->undo();
    QVERIFY(!f.ba->deleted);
}

void TstEdit::anArrowNamedByAnOlderUndoStepOutlivesTheDelete()
{
    // A paste step remembers the live arrow that was there before it; when
    // the delete freed that arrow, undoing the paste would bring back a
    // freed arrow (the sanitizers catch it).
    Fixture f;
    // Kept for a pointer comparison: after the last undo the arrow must be this same object.
    GITransition* before = f.task->initialTransition;
    // A paste step that added nothing, naming before as the arrow that was there; the task's own
    // nummooreout, numin and numout are passed so undoing it changes none of them.
    f.project->undoLog->recordPaste({}, {}, f.a, nullptr, before, nullptr, f.task->nummooreout,
                                    f.task->numin, f.task->numout);
    f.selection()->selectState(f.a, true);
    f.edit.deleteSelection(f.selection(), f.task);
    QVERIFY(!f.task->initialTransition);

    // Undo runs newest first: this reverts the delete, the next one the paste.
    f.project->undoLog->undo();
    QCOMPARE(f.task->initialState, f.a);
    f.project->undoLog->undo();
    QCOMPARE(f.task->initialTransition, before);
    QCOMPARE(f.task->initialTransition->end, f.a);
}

void TstEdit::emptySelectionRecordsAnEmptyStep()
{
    Fixture f;
    // Even with nothing selected one step is recorded, and undoing it changes nothing.
    f.edit.deleteSelection(f.selection(), f.task);
    QCOMPARE(f.project->undoLog->records.size(), 1);
    QVERIFY(!f.a->deleted && !f.b->deleted && !f.ab->deleted);
    QCOMPARE(f.task->initialState, f.a);
    f.project->undoLog->undo();
    QCOMPARE(f.task->initialState, f.a);

    // Without a machine or a selection nothing is recorded.
    f.edit.deleteSelection(nullptr, f.task);
    f.edit.deleteSelection(f.selection(), nullptr);
    QVERIFY(f.project->undoLog->records.isEmpty());
}

void TstEdit::copyWritesTheSelectedObjects()
{
    Fixture f;
    QString text = "untouched";
    // With a null project or a null machine, copy returns false and leaves the output string as it
    // was.
    QVERIFY(!f.edit.copy(f.selection(), nullptr, f.task, text));
    QVERIFY(!f.edit.copy(f.selection(), f.project, nullptr, text));
    QCOMPARE(text, QString("untouched"));

    Machine* zarn = f.project->zarnMachine;
    f.project->currentMachine = zarn;
    GState* box = zarn->newState("pump", QString(), 0, nullptr, 50, 50, 40, 1.0, QPen(), false,
                                 false, QString(), QString());
    // Marked through the box's own flag, not through the Selection, and copy still writes it.
    box->selected = true;
    QVERIFY(f.edit.copy(f.selection(), f.project, zarn, text));
    QVERIFY2(text.contains("pump"), qPrintable(text));
    // Indented by one blank per level.
    QVERIFY(text.contains("\n <"));
}

namespace {

} // namespace

void TstEdit::pasteReadsIntoTheShownTaskOrRefuses()
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA "/sax/paste_states.xml"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString payload = QString::fromUtf8(file.readAll());
    // Installed before the Fixture and removed at the end, so the messages raised by the refused
    // pastes are answered.
    AnsweringMessages answers;
    setMessageHandler(&answers);
    Fixture f;
    const qsizetype before = f.task->states.size();
    // Refused in turn: no project, a false third argument, an empty payload and text that is no
    // paste document; none may add states.
    QVERIFY(!f.edit.paste(0, nullptr, true, payload));
    QVERIFY(!f.edit.paste(0, f.project, false, payload));
    QVERIFY(!f.edit.paste(0, f.project, true, QString()));
    QVERIFY(!f.edit.paste(0, f.project, true, QStringLiteral("PK binary")));
    QCOMPARE(f.task->states.size(), before);
    QVERIFY(f.edit.paste(0, f.project, true, payload));
    QCOMPARE(f.task->states.size(), before + 2);
    setMessageHandler(nullptr);
}

QTEST_MAIN(TstEdit)
#include "tst_edit.moc"
