/*
 * Turns the model into the project vocabulary in one walk, writing through an XmlTextWriter. Each
 * ProjectWriter entry point builds a Writer with a Kind, a selection filter, a code mode and an
 * indent, then calls writeProject or writeTask. writeProject writes the root, then the connection
 * machine, then each task paired by index with a node of the connection machine. Before a
 * machine's states and transitions are written, prepareCodes must fill the code table that codeOf
 * reads, and m_machineContext names the machine for any dropped-character report. The DOM forms
 * parse the finished text again, so they hold exactly what the text forms write.
 */
#include "files/projectwriter.h"

#include "files/fileslog.h"
#include "files/mimemachine.h"
#include "files/projectelements.h"
#include "files/projectxml.h"
#include "files/xmltextwriter.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfo.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"

#include <QHash>

namespace {

// Project writes the whole or the selected project, and Drag also filters by selection inside
// tasks. Task and TaskShort write one task, and TaskShort leaves out path, command and table.
enum class Kind
{
    Project,
    Drag,
    Task,
    TaskShort
};

class Writer
{
public:
    // Only Codes::RenumberModel makes the writer renumber the model; KeepModel gives only the
    // written document contiguous codes.
    Writer(Kind kind, Project* project, bool onlySelected, bool forTask, GObject* alwaysInclude,
           ProjectWriter::Codes codes, int indent, QIODevice* device = nullptr)
        : m_out(indent, device), m_kind(kind), m_project(project), m_onlySelected(onlySelected),
          m_forTask(forTask), m_alwaysInclude(alwaysInclude),
          m_renumber(codes == ProjectWriter::Codes::RenumberModel)
    {
    }

    QByteArray writeProject();
    QByteArray writeTask(Machine* machine);
    // written comes from the output's ok state, and dropped lists each place where characters were
    // left out.
    ProjectWriter::FileResult result() const { return {m_out.ok(), m_out.droppedPlaces()}; }

private:
    void writeRoot(bool full);
    void writeConnectionMachine(Machine* zarn);
    void writeTaskMachine(Machine* task);
    void prepareCodes(Machine* machine);
    int codeOf(const GState* state) const;
    int codeBits() const;
    bool passes(const GObject* object) const;
    bool selectedEnd(const GState* state) const;
    void writeMachineAttributes(Machine* machine, bool withTaskFields);
    void writeNameListsAndArrow(Machine* machine);
    void writeState(const GState* state, bool withTrace);
    void writeTransition(const GTransition* transition, const GState* from, bool withDescription,
                         bool withFrom, bool withTo, bool withInputFlags);
    void writeCode(Machine* task, bool withPathCommandTable);
    void writeFunctions(const char* tag, const QList<Interface*>& functions);
    QByteArray finish();

    XmlTextWriter m_out;
    Kind m_kind;
    Project* m_project;
    bool m_onlySelected;
    bool m_forTask;
    GObject* m_alwaysInclude;
    bool m_renumber;
    // The codes written for the current machine, refilled by prepareCodes for each machine; a
    // state missing from it is written with its own code.
    QHash<const GState*, int> m_codes;
    // The largest code given to a live state. Codes kept by deleted states do not count, so
    // codeBits sizes only the live range.
    int m_largestCode = 0;
    // Set as the output's context so dropped characters can be reported by machine; writeState
    // extends it with the state's name and then restores it.
    QString m_machineContext;
};

QByteArray Writer::writeProject()
{
    m_out.writeDeclaration();
    // Without a project or a current machine, an empty root is still written, so the text parses
    // and reads as an empty document.
    if (!m_project || !m_project->currentMachine) {
        m_out.startElement("corvane");
        m_out.endElement();
        return finish();
    }
    // Only Kind::Project asks for the full root; a drag payload writes the reduced one.
    writeRoot(m_kind == Kind::Project);

    Machine* zarn = m_project->zarnMachine;
    if (zarn) {
        writeConnectionMachine(zarn);
    }
    const QList<Machine*>& machines = m_project->machines;
    for (qsizetype i = 0; i < machines.size(); ++i) {
        Machine* task = machines.at(i);
        if (!task) {
            continue;
        }
        if (m_renumber) {
            // Every task is renumbered on save, also the ones skipped below.
            task->renumberStates();
        }
        // Task i belongs to node i of the connection machine. A task without
        // a node (a connection machine shorter than the task list, or none)
        // counts as a live box that is not selected.
        const GState* node = (zarn && i < zarn->states.size()) ? zarn->states.at(i) : nullptr;
        // A deleted box drops its task even in a whole save. For example, with tasks A, B, C, node
        // 0 deleted and node 1 selected: A is skipped, B is written, and C is written only when
        // onlySelected is off.
        if (node && node->deleted) {
            continue;
        }
        if (m_onlySelected && !(node && node->selected)) {
            continue;
        }
        writeTaskMachine(task);
    }
    // Closes the root element opened by writeRoot.
    m_out.endElement();
    return finish();
}

QByteArray Writer::writeTask(Machine* machine)
{
    m_out.writeDeclaration();
    if (!machine) {
        m_out.startElement("corvane");
        m_out.endElement();
        return finish();
    }
    writeRoot(false);
    // Renumbering comes before writeTaskMachine, so prepareCodes then sees the renumbered codes.
    if (m_renumber) {
        machine->renumberStates();
    }
    writeTaskMachine(machine);
    m_out.endElement();
    return finish();
}

QByteArray Writer::finish()
{
    // Dropped characters only raise a warning; the document is still finished and returned.
    if (m_out.droppedCharacters() > 0) {
        qCWarning(lcFiles) << "dropped" << m_out.droppedCharacters()
                           << "characters that XML cannot hold";
    }
    // Flushing here sends the last buffered bytes out before the data is returned.
    m_out.flush();
    return m_out.data();
}

// Wraps a name in double quotes for the context messages.
QString quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

void Writer::writeRoot(bool full)
{
    m_out.startElement("corvane");
    ProjectElements::RootOut root;
    root.project = m_project;
    root.full = full;
    root.forTask = m_forTask;
    ProjectElements::writeRoot(m_out, root);
}

void Writer::prepareCodes(Machine* machine)
{
    // Live states get 0, 1, 2 ... in list order, deleted states keep theirs:
    // exactly what renumbering the model gives, so both code modes write the
    // same document.
    m_codes.clear();
    m_largestCode = 0;
    // For example, states [live, deleted with code 7, live] map to 0, 7 and 1, and m_largestCode
    // becomes 1.
    int next = 0;
    for (const GState* state : std::as_const(machine->states)) {
        if (!state) {
            continue;
        }
        if (state->deleted) {
            m_codes.insert(state, state->code);
        } else {
            m_largestCode = next;
            m_codes.insert(state, next++);
        }
    }
}

int Writer::codeOf(const GState* state) const
{
    // States outside the table fall back to the code the model holds.
    return m_codes.value(state, state->code);
}

int Writer::codeBits() const
{
    // The bit count is at least 1 and at most 31. For largest 5 (binary 101), shifting by 1 and by
    // 2 leaves a non-zero value and shifting by 3 gives 0, so the result is 3.
    if (m_largestCode <= 0) {
        return 1;
    }
    int bits = 1;
    while (bits < 31 && (m_largestCode >> bits) != 0) {
        ++bits;
    }
    return bits;
}

bool Writer::passes(const GObject* object) const
{
    // Null and deleted objects never pass. Under the filter, an object passes when it is selected
    // or when it is the alwaysInclude object.
    if (!object || object->deleted) {
        return false;
    }
    return !m_onlySelected || object->selected || object == m_alwaysInclude;
}

bool Writer::selectedEnd(const GState* state) const
{
    // In a selection copy a connection keeps its end only when that end is
    // copied too.
    return !m_onlySelected || state->selected;
}

void Writer::writeConnectionMachine(Machine* zarn)
{
    // The renumber runs before prepareCodes, so the model's codes and the written codes agree.
    if (m_renumber) {
        zarn->renumberStates();
    }
    prepareCodes(zarn);
    m_machineContext = QStringLiteral("machine ") + quoted(zarn->name);
    m_out.setContext(m_machineContext);
    m_out.startElement("zarn");
    writeMachineAttributes(zarn, false);
    writeNameListsAndArrow(zarn);
    for (const GState* state : std::as_const(zarn->states)) {
        if (passes(state)) {
            // The trace is written only for Kind::Project.
            writeState(state, m_kind == Kind::Project);
        }
    }
    // Transitions come after all states. A from or to is written only when that end is copied, and
    // the connection machine never writes input flags.
    for (const GState* state : std::as_const(zarn->states)) {
        if (!state) {
            continue;
        }
        for (const GTransition* transition : state->outgoing) {
            if (!passes(transition)) {
                continue;
            }
            const GState* end = transition->endState();
            writeTransition(transition, state, true, selectedEnd(state), end && selectedEnd(end),
                            false);
        }
    }
    // Transitions out of the phantom state have no source, so they are written without from or
    // description.
    if (zarn->phantomState) {
        for (const GTransition* transition : std::as_const(zarn->phantomState->outgoing)) {
            if (!passes(transition)) {
                continue;
            }
            const GState* end = transition->endState();
            writeTransition(transition, nullptr, false, false, end && selectedEnd(end), false);
        }
    }
    // The connection machine's block code goes only into project documents.
    if (m_kind == Kind::Project) {
        m_out.startElement("block");
        ProjectElements::writeCode(m_out, u"block", *zarn);
        m_out.endElement();
    }
    m_out.endElement();
}

void Writer::writeTaskMachine(Machine* task)
{
    prepareCodes(task);
    m_machineContext = QStringLiteral("task ") + quoted(task->name);
    m_out.setContext(m_machineContext);
    m_out.startElement("zarntask");
    writeMachineAttributes(task, m_kind == Kind::Project);
    writeNameListsAndArrow(task);

    // Inside a task only the drag payload filters by selection; every other
    // document carries the whole task.
    const bool filter = m_kind == Kind::Drag;
    for (const GState* state : std::as_const(task->states)) {
        // Without the filter, every live state is written, whether it is selected or not.
        if (state && (filter ? passes(state) : !state->deleted)) {
            writeState(state, false);
        }
    }
    for (const GState* state : std::as_const(task->states)) {
        if (!state) {
            continue;
        }
        for (const GTransition* transition : state->outgoing) {
            if (!transition || (filter ? !passes(transition) : transition->deleted)) {
                continue;
            }
            const GState* end = transition->endState();
            if (filter) {
                writeTransition(transition, state, true, selectedEnd(state),
                                end && selectedEnd(end), true);
            } else {
                // Without the filter, from is always written, and to is written whenever the
                // transition has an end.
                writeTransition(transition, state, true, true, end != nullptr, true);
            }
        }
    }
    if (task->phantomState) {
        for (const GTransition* transition : std::as_const(task->phantomState->outgoing)) {
            if (!transition || (filter ? !passes(transition) : transition->deleted)) {
                continue;
            }
            const GState* end = transition->endState();
            // Here, unlike the states, a to code is dropped only in a filtered drag whose end is
            // not selected.
            writeTransition(transition, nullptr, false, false, end && (!filter || selectedEnd(end)),
                            false);
        }
    }
    // TaskShort leaves out path, command and table.
    writeCode(task, m_kind != Kind::TaskShort);
    m_out.endElement();
}

void Writer::writeMachineAttributes(Machine* machine, bool withTaskFields)
{
    ProjectElements::MachineOut element;
    element.machine = machine;
    // This needs m_largestCode from prepareCodes, so prepareCodes must run before the attributes
    // are written.
    element.codeBits = codeBits();
    element.hasInitialState = machine->initialState != nullptr;
    if (element.hasInitialState) {
        element.initialCode = codeOf(machine->initialState);
    }
    element.taskFields = withTaskFields;
    ProjectElements::writeMachine(m_out, element);
}

void Writer::writeNameListsAndArrow(Machine* machine)
{
    m_out.textElement("outputnames_moore", machine->mooreOutputNamesText());
    // Events are read back by splitting at ",", so they are written the same
    // way: the compact form would turn e[1], e[0] into the one event e[1..0].
    m_out.textElement("inputnames", machine->inputNames.join(QLatin1Char(',')));
    m_out.textElement("outputnames", machine->outputNamesText());
    // The itransition element appears only when the machine has an initial transition.
    if (const GITransition* arrow = machine->initialTransition) {
        m_out.startElement("itransition");
        ProjectElements::writeArrow(m_out, *arrow);
        m_out.endElement();
    }
}

void Writer::writeState(const GState* state, bool withTrace)
{
    // Characters dropped inside this state are reported with the machine and state names; the
    // plain machine context is restored below.
    m_out.setContext(m_machineContext + QStringLiteral(", state ") + quoted(state->name));
    m_out.startElement("state");
    ProjectElements::StateOut element;
    element.state = state;
    element.code = codeOf(state);
    element.trace = withTrace;
    ProjectElements::writeState(m_out, element);
    // The state's name is the element's text, after the attributes.
    m_out.text(state->name);
    m_out.endElement();
    m_out.setContext(m_machineContext);
}

void Writer::writeTransition(const GTransition* transition, const GState* from,
                             bool withDescription, bool withFrom, bool withTo, bool withInputFlags)
{
    const TransitionInfo* info = transition->info;
    m_out.startElement("transition");
    ProjectElements::TransitionOut element;
    element.transition = transition;
    element.description = withDescription;
    ProjectElements::writeTransition(m_out, element);
    // from is written only when a source is given; the phantom state's transitions pass null.
    if (withFrom && from) {
        m_out.textElement("from", codeOf(from));
    }
    const GState* end = transition->endState();
    if (withTo && end) {
        m_out.textElement("to", codeOf(end));
    }
    m_out.startElement("inputs");
    // The inputs element is always written, with empty text when there is no info. Only tasks get
    // the invert, any and default flags.
    if (withInputFlags) {
        const IOInfo* input = info ? info->input : nullptr;
        ProjectElements::Condition flags;
        flags.invert = input && input->invert;
        flags.any = input && input->isAny();
        flags.isDefault = input && input->isDefault();
        ProjectElements::writeCondition(m_out, flags);
    }
    m_out.text(info ? info->inputText() : QString());
    m_out.endElement();
    m_out.textElement("outputs", info ? info->outputText() : QString());
    m_out.endElement();
}

void Writer::writeCode(Machine* task, bool withPathCommandTable)
{
    // The tag is both the element name and the key that ProjectElements::writeCode receives.
    auto single = [this, task](const char16_t* tag) {
        const QString name = QString::fromUtf16(tag);
        m_out.startElement(name);
        ProjectElements::writeCode(m_out, name, *task);
        m_out.endElement();
    };
    single(u"timer");
    single(u"block");
    single(u"setting");
    if (withPathCommandTable) {
        single(u"path");
        single(u"command");
        single(u"table");
    }
    // Provider functions are written before user functions, and null entries are skipped.
    if (task->interface) {
        writeFunctions("provider", task->interface->providers);
        writeFunctions("user", task->interface->users);
    }
}

void Writer::writeFunctions(const char* tag, const QList<Interface*>& functions)
{
    for (const Interface* function : functions) {
        if (!function) {
            continue;
        }
        m_out.startElement(tag);
        ProjectElements::writeFunction(m_out, *function);
        m_out.endElement();
    }
}

QDomDocument toDom(const QByteArray& text)
{
    // Parsing through ProjectXml::parse applies the same shape checks, so text that fails to parse
    // comes back as an empty document.
    return ProjectXml::parse(text);
}

} // namespace

QByteArray ProjectWriter::projectText(Project* project, bool onlySelected, bool forTask,
                                      GObject* alwaysInclude, Codes codes, int indent)
{
    Writer writer(Kind::Project, project, onlySelected, forTask, alwaysInclude, codes, indent);
    return writer.writeProject();
}

QByteArray ProjectWriter::dragText(Project* project, bool onlySelected, GObject* alwaysInclude,
                                   int indent)
{
    // Drag always keeps the model's codes and never drops the root's board and framework.
    Writer writer(Kind::Drag, project, onlySelected, false, alwaysInclude, Codes::KeepModel,
                  indent);
    return writer.writeProject();
}

QByteArray ProjectWriter::taskText(Project* project, Machine* machine, bool shortForm, Codes codes,
                                   int indent)
{
    // A single task is written whole: no selection filter and no alwaysInclude.
    Writer writer(shortForm ? Kind::TaskShort : Kind::Task, project, false, false, nullptr, codes,
                  indent);
    return writer.writeTask(machine);
}

QDomDocument ProjectWriter::toDocument(Project* project, bool onlySelected, bool forTask,
                                       GObject* alwaysInclude, Codes codes)
{
    // With its default code mode, the DOM form of a project renumbers the model the way a save
    // does.
    return toDom(
        projectText(project, onlySelected, forTask, alwaysInclude, codes, ProjectXml::fileIndent));
}

QDomDocument ProjectWriter::toDragDocument(Project* project, bool onlySelected,
                                           GObject* alwaysInclude)
{
    return toDom(dragText(project, onlySelected, alwaysInclude, ProjectXml::payloadIndent));
}

QDomDocument ProjectWriter::toTaskDocument(Project* project, Machine* machine)
{
    return toDom(taskText(project, machine, false, Codes::RenumberModel, ProjectXml::fileIndent));
}

QDomDocument ProjectWriter::toTaskDocumentShort(Project* project, Machine* machine)
{
    return toDom(taskText(project, machine, true, Codes::RenumberModel, ProjectXml::fileIndent));
}

ProjectWriter::FileResult ProjectWriter::writeProjectFile(Project* project, QIODevice* device)
{
    Writer writer(Kind::Project, project, false, false, nullptr, Codes::RenumberModel,
                  ProjectXml::fileIndent, device);
    // The returned bytes are not needed; the device got them and result() reports how the writing
    // went.
    writer.writeProject();
    return writer.result();
}

ProjectWriter::FileResult ProjectWriter::writeTaskFile(Project* project, const QString& path,
                                                       QIODevice* device)
{
    // Only the selected boxes and their tasks are written. A path ending in "task" gives a task
    // file without board and framework; any other path gives a driver file.
    Writer writer(Kind::Project, project, true, path.endsWith(QLatin1String("task")), nullptr,
                  Codes::RenumberModel, ProjectXml::fileIndent, device);
    writer.writeProject();
    return writer.result();
}

QByteArray ProjectWriter::projectFileText(Project* project)
{
    return projectText(project, false, false, nullptr, Codes::RenumberModel,
                       ProjectXml::fileIndent);
}

QByteArray ProjectWriter::taskFileText(Project* project, const QString& path)
{
    return projectText(project, true, path.endsWith(QLatin1String("task")), nullptr,
                       Codes::RenumberModel, ProjectXml::fileIndent);
}

QByteArray ProjectWriter::copyText(Project* project)
{
    // A copy keeps the model's codes, so undo records and task ids stay as they are.
    return projectText(project, true, false, nullptr, Codes::KeepModel, ProjectXml::payloadIndent);
}

MimeMachine* ProjectWriter::copyMime(Project* project)
{
    // The bytes are decoded as UTF-8 into a new payload that the caller owns.
    return new MimeMachine(QString::fromUtf8(copyText(project)));
}

MimeMachine* ProjectWriter::dragMime(Project* project)
{
    return new MimeMachine(
        QString::fromUtf8(dragText(project, true, nullptr, ProjectXml::payloadIndent)));
}
