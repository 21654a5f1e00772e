#pragma once

#include "files/projectelements.h"
#include "files/xmlevents.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

class GITransition;
class GState;
class GTransition;
class Machine;
class Project;
class Selection;

// Applies the events of a checked document to a project for the streaming
// reader: as new machines (createNew), or as a paste, where a "zarn"
// element goes into the project's current machine, clashing state codes are
// renumbered, the pasted objects are selected and every machine element
// leaves one undo record. Elements are taken by name wherever they stand.
//
// It asks nothing: the counts each machine element sets were settled
// before, and the events were checked (ProjectCheck) before they come here.
class PasteApplier
{
public:
    // The counts one machine element gives its machine; -1 leaves a count
    // as it is.
    struct Counts
    {
        int moore = -1;
        int inputs = -1;
        int outputs = -1;
    };

    PasteApplier(Project* project, Selection* selection, bool createNew);
    ~PasteApplier();
    PasteApplier(const PasteApplier&) = delete;
    PasteApplier& operator=(const PasteApplier&) = delete;

    // counts: one entry per machine element, in document order.
    void apply(const QList<XmlEvent>& events, const QList<Counts>& counts);

    // The machine that takes what stands outside the machine elements: the
    // one the last machine element filled, when loading; none after a paste.
    Machine* machine() const { return m_machine; }

private:
    void start(const XmlEvent& event);
    void end(const QString& name);
    void characters(const QString& text);

    void startMachine(bool isTask, const XmlAttributes& attributes);
    void endMachine(bool isTask);
    void endNameList(const QString& name);
    void startState(const XmlAttributes& attributes);
    void readStateCode(int code, bool codeIsPattern);
    void endState();
    void startTransition(const XmlAttributes& attributes);
    void endTransition();
    void readArrow(const XmlAttributes& attributes);
    void readCodeElement(const QString& name, const XmlAttributes& attributes);
    void readFunction(bool provider, const XmlAttributes& attributes);
    void dropPending();

    // Code lookups on the target machine: the first live state with a code,
    // and the smallest code no live state has. Kept on the side because the
    // machine's own lookups walk every state.
    void indexCodes();
    void addCode(GState* state);
    GState* stateWithCode(int code) const;
    int firstFreeCode();
    int resolveCode(int code) const;

    Project* m_project;
    Selection* m_selection;
    bool m_createNew;
    Machine* m_machine = nullptr;

    double m_version = 0.0;
    const QList<Counts>* m_counts = nullptr;
    qsizetype m_nextCounts = 0;
    GState* m_currentState = nullptr;
    GTransition* m_currentTransition = nullptr;
    GITransition* m_pendingArrow = nullptr;
    int m_initialCode = -1;

    // A machine element is open (between its start and end tag).
    bool m_inMachine = false;
    // The open element pastes into a machine that was there before.
    bool m_intoExisting = false;

    QString m_inputNamesText;
    QString m_outputNamesText;
    QString m_mooreNamesText;
    QString m_stateName;
    bool m_inInputNames = false;
    bool m_inOutputNames = false;
    bool m_inMooreNames = false;
    bool m_inStateName = false;
    bool m_codeRead = false;

    int m_transitionType = 0;
    QString m_inputsText;
    QString m_outputsText;
    ProjectElements::Condition m_condition;
    bool m_inFrom = false;
    bool m_inTo = false;
    bool m_inInputs = false;
    bool m_inOutputs = false;
    bool m_hasFrom = false;
    bool m_hasTo = false;
    QString m_fromText;
    QString m_toText;

    QMap<int, int> m_codeMap;
    QHash<int, GState*> m_codeIndex;
    int m_freeCode = 0;

    bool m_hadInitialState = true;
    QList<GState*> m_pastedStates;
    QList<GTransition*> m_pastedTransitions;
    GState* m_initialBefore = nullptr;
    GITransition* m_arrowBefore = nullptr;
    bool m_recorded = false;

    int m_mooreBefore = 0;
    int m_inputsBefore = 0;
    int m_outputsBefore = 0;
};
