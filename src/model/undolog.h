#pragma once

#include "model/undorecord.h"

#include <QList>

class GITransition;
class GObject;
class GState;
class GTransition;
class Machine;
class Project;

// The project's stack of revertible edits, newest last. Records point at the
// live objects of a machine and keep private copies where an edit overwrites
// values.
class UndoLog
{
public:
    explicit UndoLog(Project* project);
    UndoLog(const UndoLog&) = delete;
    UndoLog& operator=(const UndoLog&) = delete;
    ~UndoLog();

    // Empties the log, the records set aside for the connection view too.
    void clear();
    // A task's state view starts with an empty log of its own; the
    // connection view's records (deleted, moved or pasted task boxes) are set
    // aside until the connection view is shown again, which drops the task
    // view's records and brings them back.
    void openTaskView();
    void showConnections();
    // Reverts the newest record in the machine it was recorded in and
    // discards it. The project's changed flag goes back to what it was when
    // the record was made only when no change was made outside the log
    // since; otherwise it stays on, and the save question covers that change.
    void undo();
    // Project::markChanged() reports each change here with its number.
    void noteChange(quint64 count);

    void recordStateAdd(Machine* machine, GState* state);
    void recordTransitionAdd(GTransition* transition);
    void recordStateChange(GState* copyFrom, GState* live, GITransition* arrow);
    void recordTransitionChange(GTransition* transition);
    void recordStraighten(const QList<GTransition*>& transitions);
    void recordMove(double dx, double dy);
    void recordDelete(const QList<GState*>& states, const QList<GTransition*>& transitions);
    void recordStateDelete(GState* state);
    void recordObjectDelete(GObject* object);
    void recordInitialMove(GITransition* arrow);
    void recordInitialStateChange(GITransition* arrow);
    void recordFinalToggle(const QList<GState*>& states);
    void recordMachineChange(Machine* machine);
    void recordPaste(const QList<GState*>& states, const QList<GTransition*>& transitions,
                     GState* initialBefore, GState* initialAfter, GITransition* arrowBefore,
                     GITransition* arrowAfter, int mooreBefore, int inputsBefore, int outputsBefore,
                     Machine* addedTask = nullptr);

    // Private copies as the records make them.
    static GState* copyState(Machine* machine, GState* state);
    static GTransition* copyTransition(GTransition* transition);
    static GITransition* copyArrow(GITransition* arrow);

    Project* project;
    QList<UndoRecord*> records;

private:
    UndoRecord* newRecord(UndoType type, Machine* machine);
    void dropRecords();
    QList<UndoRecord*> m_connectionRecords;
    bool m_inTaskView = false;
    // The number of the newest change that no record in the log can take
    // back: one made outside the log, or one whose record was dropped.
    quint64 m_lastUnrecorded = 0;
    Machine* currentMachine() const;
};
