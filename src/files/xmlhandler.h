#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QXmlStreamAttributes>

class GITransition;
class GState;
class GTransition;
class Machine;
class Project;
class Selection;

// The streaming reader of the project vocabulary. It loads documents as new
// machines of a project (quiet, createNew), or pastes them: a "zarn" element
// then goes into the project's current machine, clashing state codes are
// renumbered, larger input, output and Moore-output counts are asked about,
// the pasted objects are selected and every machine element leaves one undo
// record. Besides the current vocabulary it takes the attributes of older
// documents: "numbits" as the Moore-output count (version 0.41 or lower),
// "moore_outputs", "endstate" and "brushcolor".
//
// The handler operations are fed by parse(), which reads the whole text
// first: a text that is not well-formed, whose root is not "corvane", or that
// asks for more than the model holds (see ProjectXml's bounds) is refused
// whole and nothing in the project changes.
//
// A paste changes only what its undo record restores (states, transitions,
// the initial state and arrow, the three counts): the properties, name lists
// and code of the machine pasted into stay as they are, so do the project's
// type and whatever stands outside the machine elements. A paste that would
// give a task more than 256 states is refused. A paste marks the project
// changed.
class XMLHandler : public QObject
{
    Q_OBJECT

public:
    // The project becomes the handler's parent, so a handler made on the
    // stack must go before its project.
    XMLHandler(Project* project, Selection* selection, bool quiet, bool createNew);
    ~XMLHandler() override;

    // Reads one document; false, with the reason in errorString(), when it
    // was refused.
    bool parse(const QByteArray& text);
    QString errorString() const { return m_error; }

    // The handler operations, in the order a document drives them. Elements
    // are told apart by their qualified name wherever they stand. Each
    // returns true: the handler never stops a read.
    bool startDocument();
    bool startElement(const QString& namespaceUri, const QString& localName,
                      const QString& qualifiedName, const QXmlStreamAttributes& attributes);
    bool characters(const QString& text);
    bool endElement(const QString& namespaceUri, const QString& localName,
                    const QString& qualifiedName);
    bool endDocument();

private:
    void readRoot(const QXmlStreamAttributes& attributes);
    void startMachine(bool isTask, const QXmlStreamAttributes& attributes);
    void applyMachineAttribute(const QString& name, const QString& value);
    void settleLimits();
    void endMachine(bool isTask);
    void endNameList(const QString& name);
    void startState(const QXmlStreamAttributes& attributes);
    void readStateCode(const QString& value);
    void endState();
    void startTransition(const QXmlStreamAttributes& attributes);
    void endTransition();
    void readArrow(const QXmlStreamAttributes& attributes);
    void readCodeElement(const QString& name, const QXmlStreamAttributes& attributes);
    void readFunction(bool provider, const QXmlStreamAttributes& attributes);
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
    Machine* m_machine = nullptr;
    bool m_quiet;
    bool m_createNew;
    Selection* m_selection;
    QString m_error;

    double m_version = 0.0;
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
    bool m_invert = false;
    bool m_any = false;
    bool m_isDefault = false;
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

    int m_fileMooreCount = 0;
    int m_fileInputCount = 0;
    int m_fileOutputCount = 0;
    int m_mooreBefore = 0;
    int m_inputsBefore = 0;
    int m_outputsBefore = 0;
};
