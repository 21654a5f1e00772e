#pragma once

#include "model/objectkind.h"

#include <QFont>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

class GITransition;
class GObject;
class GState;
class GTransition;
class ICheck;
class IOInfo;
class InterfaceManager;
class Project;
class State;

// Limits of one task.
int maxStates();
int maxEvents();

// True when every character up to the end (or a NUL) is '0' or '1'.
bool isBinaryString(const QString& text);

// One task as a finite state machine; the connection diagram is a Machine
// too. Deletion is by flag: deleted states and transitions keep their places
// in the lists. The machine owns every state and transition its lists ever
// held, deleted ones included, and frees them when it is destroyed.
class Machine : public QObject
{
    Q_OBJECT

public:
    explicit Machine(QObject* parent = nullptr, const char* name = nullptr);
    Machine(QObject* parent, const QString& name, const QString& version, const QString& author,
            const QString& description, int type, int nummooreout, const QString& mooreOutputNames,
            int numin, const QString& inputNames, int numout, const QString& outputNames,
            const QFont& stateFont, const QFont& transFont, int arrowtype);
    ~Machine() override;

    static QFont defaultFont();

    // States.
    int stateCount() const;
    int liveStateCount() const;
    int liveStateCount2() const;
    GState* stateAt(int index) const;
    int indexOfState(State* state) const;
    GState* firstSelectedState() const;
    GState* firstLiveState() const;
    GState* stateByName(const QString& name) const;
    GState* stateByCode(int code) const;
    QList<GState*> finalStates() const;
    void addState(GState* state, bool recordUndo);
    GState* newState(const QString& name, const QString& description, int code,
                     IOInfo* mooreOutputs, double x, double y, int radius, double zoom,
                     const QPen& pen, bool finalstate, bool recordUndo, const QString& entry,
                     const QString& exit);
    void deleteState(GState* state);
    void updateInitialTransition();

    // Ownership registry. Adding a state or attaching a transition registers
    // it; code that puts objects into the lists by hand may register them
    // here. Registering twice is harmless.
    void adoptState(GState* state);
    void adoptTransition(GTransition* transition);
    bool ownsState(GState* state) const;
    bool ownsTransition(GTransition* transition) const;
    // An initial-state arrow taken out of use stays alive until the machine
    // goes, because undo records may still name it.
    void keepArrow(GITransition* arrow);

    // Codes.
    int firstFreeCode() const;
    void renumberStates();
    int numStateCodeBits() const;
    QString stateCodeBitNames(const QString& separator) const;
    bool stateCodesValid() const;

    // Canvas.
    void setCanvasSize(int width, int height);
    void canvasSize();

    // Hit tests; the point is in canvas pixels.
    GState* stateAtPoint(int x, int y, double zoom) const;
    GObject* objectAt(int x, int y, double zoom, ObjectKind& kind) const;

    // Name lists.
    void setNumMooreOutputs(int count);
    void setNumInputs(int count);
    void setNumOutputs(int count);
    void setInputNames(int count, const QString& text);
    void setOutputNames(int count, const QString& text);
    void setMooreOutputNames(int count, const QString& text);
    // Each name list filled (with filler names) or cut to its count, the
    // names it holds kept: what a read or a paste leaves must save as it
    // reopens.
    void fitNamesToCounts();
    // The compact form of a name list: parts separated by ",", each a name
    // or "base[hi..lo]" (hi >= lo) standing for base[hi] down to base[lo].
    // Parts are trimmed; an empty part is a blank name and keeps its place.
    static QStringList expandNameList(const QString& text);
    // The number of names the compact text asks for, ranges counted in full,
    // computed without building them; stops counting once above limit.
    static qint64 nameListCount(const QString& text, qint64 limit);
    static QString compressNameList(const QStringList& names);
    QString inputNamesText() const;
    QString inputNamesText2(int unused) const;
    QString outputNamesText() const;
    QString mooreOutputNamesText() const;
    QStringList actionFunctionNames() const;
    QString asyncOutputNamesText(const QString& separator) const;
    // Empties the list (without freeing its values) and fills it with new
    // values the caller deletes.
    void collectInputConditions(QList<IOInfo*>& list) const;

    // Attaches the check to this task, runs it and shows its result without
    // blocking; closing the result reaches checkFinished(). Null does nothing.
    void runIntegrityCheck(ICheck* icheck);

    InterfaceManager* interface;
    QString board;
    QString initOrder;
    QString block;
    QString setting;
    QString path;
    QString command;
    QString table;
    bool dirty;
    Project* project;
    QString name;
    QString version;
    QString author;
    QString description;
    int type;
    int nummooreout;
    int numin;
    int numout;
    QStringList inputNames;
    QStringList outputNames;
    QStringList mooreOutputNames;
    QFont stateFont;
    QFont transFont;
    int arrowtype;
    QList<GState*> states;
    GState* initialState;
    GState* phantomState;
    GITransition* initialTransition;
    int canvasWidth;
    int canvasHeight;
    ICheck* check;
    bool draw_it;

    // The connection from the running check's result dialog that
    // checkFinished() undoes.
    QMetaObject::Connection checkConnection;

signals:
    void newCanvasSize(int width, int height);
    void repaint();

public slots:
    void updateCanvasSize(int width, int height, double zoom);
    void updateCanvasSize(int width, int height);
    void resetMarks();
    void checkFinished(int result);

private:
    void init();
    void growForState(GState* state, double zoom);
    void setFirstLiveStateInitial(GState* state);

    QList<GState*> m_ownedStates;
    QSet<GState*> m_ownedStateSet;
    QList<GTransition*> m_ownedTransitions;
    QSet<GTransition*> m_ownedTransitionSet;
    QList<GITransition*> m_keptArrows;
};
