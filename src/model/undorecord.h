#pragma once

#include <QFont>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class GITransition;
class GObject;
class GState;
class GTransition;
class Machine;
class Project;

// The kinds of edit the undo log can revert.
enum UndoType
{
    StateAdded = 0,
    TransitionAdded = 1,
    StateChanged = 2,
    TransitionChanged = 3,
    Straightened = 4,
    Moved = 5,
    SelectionDeleted = 6,
    StateDeleted = 7,
    ObjectDeleted = 8,
    InitialArrowMoved = 9,
    InitialStateChanged = 10,
    FinalToggled = 11,
    TaskChanged = 12,
    Pasted = 13
};

// A state's outgoing and incoming lists as they were when it was deleted.
using TransitionLinks = QPair<QList<GTransition*>, QList<GTransition*>>;

// One revertible edit. The record points at live objects of its machine
// without owning them; the private copies its recorder made are its own and
// are freed with it (see ownsCopies). Undo that hands a copy over to the
// machine clears the pointer first.
class UndoRecord
{
public:
    explicit UndoRecord(Project* project);
    UndoRecord(const UndoRecord&) = delete;
    UndoRecord& operator=(const UndoRecord&) = delete;
    ~UndoRecord();

    UndoType type;
    Project* project;
    bool wasChanged;
    // The project's change count when the record was made: the change that
    // follows is the record's own edit.
    quint64 changesBefore = 0;
    GState* stateA;
    GState* stateB;
    GState* stateC;
    GObject* objectA;
    GTransition* objectB;
    GITransition* arrowA;
    GITransition* arrowB;
    QList<GTransition*> transitionsA;
    QList<GState*> statesA;
    QList<GState*> statesB;
    QList<GTransition*> transitionsB;
    QList<GTransition*> transitionsC;
    QList<TransitionLinks> links;
    // Transitions of links and transitionsB that were already flagged deleted
    // when a selection delete was recorded; its undo leaves them deleted.
    QList<GTransition*> deletedBefore;
    double dx;
    double dy;
    // The machine the edit was made in (for every kind, so that undo applies
    // the record there).
    Machine* machine;
    // A paste that brought a task of its own: undoing it takes the task out
    // of the project too (it stays a child of the project until that goes).
    Machine* addedTask = nullptr;
    QString name;
    QString description;
    int machineType;
    int numin;
    int numout;
    int nummooreout;
    QFont stateFont;
    QFont transFont;
    int arrowtype;
    bool draw_it;
    QStringList inputNames;
    QStringList outputNames;
    QStringList mooreOutputNames;
    // A state edit: the final flag as it was; for a task box, also its
    // task's framework text, which the box's edit sets together with the
    // flag. The task is found by the box's place when undone, so that no
    // pointer to a task that may leave the project is kept.
    bool finalBefore = false;
    bool boxEdit = false;
    QString frameworkBefore;

    // Frees a state copy together with the transition copies in its lists.
    static void destroyStateCopy(GState* copy);
};
