#include "files/pasteapplier.h"

#include "files/fileslog.h"
#include "files/folders.h"
#include "files/projectelements.h"
#include "files/projectxml.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/selection.h"
#include "model/transitioninfobin.h"
#include "model/undolog.h"

namespace {

constexpr unsigned stream = ProjectElements::Stream;

} // namespace

PasteApplier::PasteApplier(Project* project, Selection* selection, bool createNew)
    : m_project(project), m_selection(selection), m_createNew(createNew)
{
}

PasteApplier::~PasteApplier()
{
    dropPending();
}

void PasteApplier::apply(const QList<XmlEvent>& events, const QList<Counts>& counts)
{
    // What one document starts afresh; the machine carries over.
    m_version = ProjectElements::programVersion();
    m_counts = &counts;
    m_nextCounts = 0;
    dropPending();
    m_initialCode = -1;
    m_inInputNames = m_inOutputNames = m_inMooreNames = m_inStateName = false;
    m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
    m_codeRead = false;
    m_hasFrom = m_hasTo = false;
    m_codeMap.clear();
    m_inMachine = false;
    m_recorded = false;

    for (const XmlEvent& event : events) {
        switch (event.kind) {
        case XmlEvent::Start:
            start(event);
            break;
        case XmlEvent::End:
            end(event.name);
            break;
        case XmlEvent::Text:
            characters(event.text);
            break;
        }
    }

    dropPending();
    m_counts = nullptr;
    if (!m_createNew && m_recorded && m_project) {
        // The paste is the edit: the undo records above hold the flag as it
        // was before it.
        m_project->markChanged();
    }
}

void PasteApplier::dropPending()
{
    // Objects made for an element that never joined a machine.
    delete m_pendingArrow;
    m_pendingArrow = nullptr;
    delete m_currentState;
    m_currentState = nullptr;
    delete m_currentTransition;
    m_currentTransition = nullptr;
}

void PasteApplier::start(const XmlEvent& event)
{
    const QString& name = event.name;
    const XmlAttributes attributes = event.attributes();
    if (name == QLatin1String("corvane")) {
        // A paste leaves the project's own type alone: its undo record could
        // not give it back.
        ProjectElements::Root root;
        root.project = m_createNew ? m_project : nullptr;
        ProjectElements::readRoot(root, attributes, stream);
        m_version = root.version;
    } else if (name == QLatin1String("zarntask")) {
        startMachine(true, attributes);
    } else if (name == QLatin1String("zarn")) {
        startMachine(false, attributes);
    } else if (name == QLatin1String("outputnames_moore")) {
        m_mooreNamesText.clear();
        m_inMooreNames = true;
    } else if (name == QLatin1String("inputnames")) {
        m_inputNamesText.clear();
        m_inInputNames = true;
    } else if (name == QLatin1String("outputnames")) {
        m_outputNamesText.clear();
        m_inOutputNames = true;
    } else if (name == QLatin1String("state")) {
        startState(attributes);
    } else if (name == QLatin1String("transition")) {
        startTransition(attributes);
    } else if (name == QLatin1String("from")) {
        m_hasFrom = true;
        m_fromText.clear();
        m_inFrom = true;
    } else if (name == QLatin1String("to")) {
        m_hasTo = true;
        m_toText.clear();
        m_inTo = true;
    } else if (name == QLatin1String("inputs")) {
        m_inputsText.clear();
        m_condition = ProjectElements::Condition();
        ProjectElements::readCondition(m_condition, attributes, stream);
        m_inInputs = true;
    } else if (name == QLatin1String("outputs")) {
        m_outputsText.clear();
        m_inOutputs = true;
    } else if (name == QLatin1String("itransition")) {
        readArrow(attributes);
    } else if (ProjectElements::isCodeElement(name) &&
               ProjectElements::takesCodeElement(name, false, stream)) {
        readCodeElement(name, attributes);
    } else if (name == QLatin1String("provider")) {
        readFunction(true, attributes);
    } else if (name == QLatin1String("user")) {
        readFunction(false, attributes);
    }
}

void PasteApplier::end(const QString& name)
{
    if (name == QLatin1String("zarntask")) {
        endMachine(true);
    } else if (name == QLatin1String("zarn")) {
        endMachine(false);
    } else if (name == QLatin1String("inputnames") || name == QLatin1String("outputnames") ||
               name == QLatin1String("outputnames_moore")) {
        endNameList(name);
    } else if (name == QLatin1String("state")) {
        endState();
    } else if (name == QLatin1String("transition")) {
        endTransition();
    } else if (name == QLatin1String("from")) {
        m_inFrom = false;
    } else if (name == QLatin1String("to")) {
        m_inTo = false;
    } else if (name == QLatin1String("inputs")) {
        m_inInputs = false;
    } else if (name == QLatin1String("outputs")) {
        m_inOutputs = false;
    }
}

void PasteApplier::characters(const QString& text)
{
    if (m_inInputNames) {
        qCDebug(lcFiles).noquote() << "inputnames:" << text;
        m_inputNamesText += text;
    } else if (m_inOutputNames) {
        m_outputNamesText += text;
    } else if (m_inMooreNames) {
        m_mooreNamesText += text;
    } else if (m_inStateName) {
        m_stateName += text;
    } else if (m_inInputs) {
        m_inputsText += text;
    } else if (m_inOutputs) {
        m_outputsText += text;
    } else if (m_inFrom) {
        m_fromText += text;
    } else if (m_inTo) {
        m_toText += text;
    }
}

void PasteApplier::startMachine(bool isTask, const XmlAttributes& attributes)
{
    dropPending();
    Machine* target = nullptr;
    if (isTask || m_createNew || !m_project->currentMachine) {
        target = new Machine(m_project);
    } else {
        target = m_project->currentMachine;
    }
    m_intoExisting = target == m_project->currentMachine && !isTask && !m_createNew;
    m_machine = target;
    m_inMachine = true;
    // An arrow without an initial state counts as one: the paste must not
    // replace (and free) an arrow that its undo record still names.
    m_hadInitialState = target->initialState != nullptr || target->initialTransition != nullptr;
    if (!m_createNew) {
        m_mooreBefore = target->nummooreout;
        m_inputsBefore = target->numin;
        m_outputsBefore = target->numout;
        m_initialBefore = target->initialState;
        m_arrowBefore = target->initialTransition;
        m_pastedStates.clear();
        m_pastedTransitions.clear();
    }
    m_initialCode = -1;
    m_inInputNames = m_inOutputNames = m_inMooreNames = m_inStateName = false;
    m_codeMap.clear();
    indexCodes();

    // The properties of a machine pasted into stay its own; its counts were
    // settled before anything was applied.
    ProjectElements::MachineElement read;
    read.machine = target;
    read.properties = !m_intoExisting;
    read.version = m_version;
    ProjectElements::readMachine(read, attributes, stream);
    m_initialCode = read.initialCode;
    const Counts counts =
        m_counts && m_nextCounts < m_counts->size() ? m_counts->at(m_nextCounts) : Counts();
    ++m_nextCounts;
    if (counts.moore >= 0) {
        target->setNumMooreOutputs(counts.moore);
    }
    if (counts.inputs >= 0) {
        target->setNumInputs(counts.inputs);
    }
    if (counts.outputs >= 0) {
        target->setNumOutputs(counts.outputs);
    }
}

void PasteApplier::endMachine(bool isTask)
{
    // The validator admits no machine element inside another, so an end tag
    // always closes the element that set the target.
    if (!m_inMachine || !m_machine) {
        return;
    }
    Machine* m = m_machine;

    const int initialCode = resolveCode(m_initialCode);
    if (!m_hadInitialState && initialCode >= 0 && m->initialTransition) {
        if (GState* initial = stateWithCode(initialCode)) {
            m->initialState = initial;
            if (m_pendingArrow) {
                // The arrow being replaced is the one the first added state
                // got; nothing else points at it.
                delete m->initialTransition;
                m_pendingArrow->end = initial;
                m->initialTransition = m_pendingArrow;
                m_pendingArrow = nullptr;
            } else {
                m->initialTransition->end = initial;
            }
            m->updateInitialTransition();
        }
    }
    // An arrow that found no state is not kept: an arrow pointing nowhere
    // beside an initial state would disagree with it.
    delete m_pendingArrow;
    m_pendingArrow = nullptr;
    // A missing name list, or a count the limit question raised, leaves a
    // list shorter than its count; the DOM reader fills the same way.
    m->fitNamesToCounts();

    if (isTask) {
        m_project->addMachine(m);
    } else if (m_createNew) {
        m_project->setZarnMachine(m);
    }

    m_inMachine = false;
    if (m_createNew) {
        return;
    }
    m_project->undoLog->recordPaste(
        m_pastedStates, m_pastedTransitions, m_initialBefore, m->initialState, m_arrowBefore,
        m->initialTransition, m_mooreBefore, m_inputsBefore, m_outputsBefore, isTask ? m : nullptr);
    m_recorded = true;
    m_pastedStates.clear();
    m_pastedTransitions.clear();
    // What stands after the element would change the machine outside the
    // record just made.
    m_machine = nullptr;
    m_intoExisting = false;
}

void PasteApplier::endNameList(const QString& name)
{
    // A paste keeps the lists of the machine it goes into.
    const bool apply = m_machine && !m_intoExisting;
    if (name == QLatin1String("inputnames")) {
        if (apply) {
            const QString& text = m_inputNamesText;
            const int count = text.isEmpty() ? 0 : int(text.count(QLatin1Char(',')) + 1);
            m_machine->setInputNames(count, text);
        }
        m_inputNamesText.clear();
        m_inInputNames = false;
    } else if (name == QLatin1String("outputnames")) {
        if (apply) {
            m_machine->setOutputNames(m_machine->numout, m_outputNamesText);
        }
        m_outputNamesText.clear();
        m_inOutputNames = false;
    } else {
        if (apply) {
            m_machine->setMooreOutputNames(m_machine->nummooreout, m_mooreNamesText);
        }
        m_mooreNamesText.clear();
        m_inMooreNames = false;
    }
}

// ---------------------------------------------------------------------------
// Codes

void PasteApplier::indexCodes()
{
    m_codeIndex.clear();
    m_freeCode = 0;
    if (!m_machine) {
        return;
    }
    for (GState* state : std::as_const(m_machine->states)) {
        addCode(state);
    }
}

void PasteApplier::addCode(GState* state)
{
    if (!state || state->deleted || m_codeIndex.contains(state->code)) {
        return;
    }
    m_codeIndex.insert(state->code, state);
}

GState* PasteApplier::stateWithCode(int code) const
{
    return m_codeIndex.value(code, nullptr);
}

int PasteApplier::firstFreeCode()
{
    // Codes are only added while a machine element is read, so the smallest
    // free code never goes down.
    while (m_codeIndex.contains(m_freeCode)) {
        ++m_freeCode;
    }
    return m_freeCode;
}

int PasteApplier::resolveCode(int code) const
{
    return m_codeMap.value(code, code);
}

// ---------------------------------------------------------------------------
// States

void PasteApplier::startState(const XmlAttributes& attributes)
{
    if (m_machine) {
        // A state element inside another: the outer one never joins.
        delete m_currentState;
        m_currentState = new GState(m_machine);
        ProjectElements::StateElement read;
        read.state = m_currentState;
        read.machineType = m_machine->type;
        read.mooreCount = m_machine->nummooreout;
        read.version = m_version;
        ProjectElements::readState(read, attributes, stream);
        m_codeRead = read.hasCode;
        if (read.hasCode) {
            // In documents of the older form the code is also the state's
            // Moore-output pattern, unless "moore_outputs" comes after it.
            const int patternAt = attributes.position(u"moore_outputs");
            const bool codeIsPattern = m_version <= ProjectElements::olderFormVersion &&
                                       (patternAt < 0 || attributes.position(u"code") > patternAt);
            readStateCode(read.code, codeIsPattern);
        }
    }
    m_stateName.clear();
    m_inStateName = true;
}

void PasteApplier::readStateCode(int code, bool codeIsPattern)
{
    // The state being read is not in the machine yet; states pasted before
    // it in the same element are.
    if (stateWithCode(code)) {
        const int given = firstFreeCode();
        m_codeMap.insert(code, given);
        code = given;
    }
    m_currentState->setCode(code);
    if (codeIsPattern) {
        delete m_currentState->mooreOutputs;
        m_currentState->mooreOutputs = new IOInfoBin(3, code, m_machine->nummooreout, 0);
    }
}

void PasteApplier::endState()
{
    if (GState* s = m_currentState) {
        m_currentState = nullptr;
        s->name = m_stateName;
        if (!m_codeRead) {
            s->setCode(firstFreeCode());
        }
        m_machine->addState(s, false);
        addCode(s);
        m_pastedStates.append(s);
        if (m_selection) {
            m_selection->selectState(s, true);
        }
    }
    m_stateName.clear();
    m_inStateName = false;
}

// ---------------------------------------------------------------------------
// Transitions and the initial-state arrow

void PasteApplier::startTransition(const XmlAttributes& attributes)
{
    m_inputsText.clear();
    m_outputsText.clear();
    m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
    m_hasFrom = m_hasTo = false;
    if (!m_machine) {
        return;
    }
    delete m_currentTransition;
    m_currentTransition = new GTransition();
    ProjectElements::TransitionElement read;
    read.transition = m_currentTransition;
    ProjectElements::readTransition(read, attributes, stream);
    m_transitionType = read.type;
}

void PasteApplier::endTransition()
{
    if (GTransition* t = m_currentTransition) {
        m_currentTransition = nullptr;
        Machine* m = m_machine;

        t->info = ProjectElements::makeCondition(m, m_inputsText, m_outputsText, m_condition,
                                                 m_transitionType);

        GState* end = m_hasTo ? stateWithCode(resolveCode(ProjectXml::toInt(m_toText))) : nullptr;
        GState* start =
            m_hasFrom ? stateWithCode(resolveCode(ProjectXml::toInt(m_fromText))) : nullptr;
        if (!start) {
            start = m->phantomState;
        }
        t->start = start;
        t->end = end;
        if (t->straight) {
            t->straighten();
        }
        start->attachTransition(m_project, t, false);
        m_pastedTransitions.append(t);
        if (m_selection) {
            m_selection->selectTransition(t, true);
        }
    }
    m_inputsText.clear();
    m_outputsText.clear();
    m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
}

void PasteApplier::readArrow(const XmlAttributes& attributes)
{
    if (!m_machine) {
        return;
    }
    auto* arrow = new GITransition();
    arrow->start = m_machine->phantomState;
    ProjectElements::readArrow(arrow, attributes, stream);
    delete m_pendingArrow;
    m_pendingArrow = arrow;
}

// ---------------------------------------------------------------------------
// Code and interface elements

void PasteApplier::readCodeElement(const QString& name, const XmlAttributes& attributes)
{
    // A paste keeps the code of the machine it goes into; inside "zarn" the
    // block is the project's global types, which an import never replaces.
    if (!m_machine || m_intoExisting) {
        return;
    }
    ProjectElements::readCode(m_machine, name, attributes, stream);
}

void PasteApplier::readFunction(bool provider, const XmlAttributes& attributes)
{
    if (!m_machine || m_intoExisting || !m_machine->interface) {
        return;
    }
    auto* function = new Interface();
    if (provider) {
        m_machine->interface->providers.append(function);
    } else {
        m_machine->interface->users.append(function);
    }
    ProjectElements::readFunction(function, attributes, stream);
}
