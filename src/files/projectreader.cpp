#include "files/projectreader.h"

#include "files/fileslog.h"
#include "files/projectcheck.h"
#include "files/projectelements.h"
#include "files/projectxml.h"
#include "files/xmlattributes.h"
#include "files/xmlevents.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QCoreApplication>
#include <QHash>
#include <QXmlStreamReader>

#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr unsigned dom = ProjectElements::Dom;

// Builds the model from the events of one pass. The elements it takes are
// the ones the bounds check takes for this reader: machine elements below
// the root, their direct children, and the ends, condition and outputs of
// their transitions. An element's text is all text inside it, as a document
// tree would give it.
//
// New machines are made but not installed, and what goes into a machine the
// project already holds (the connection machine of an import) is kept
// aside: commit() hands all of it to the project in document order, and
// whatever was not committed is deleted with the builder.
class Builder
{
public:
    Builder(Project* project, bool wholeProject, int codeOffset)
        : m_project(project), m_wholeProject(wholeProject), m_codeOffset(codeOffset)
    {
    }
    ~Builder() { discard(); }
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    void start(QStringView tag, const XmlAttributes& attributes, int depth);
    void end(int depth);
    void text(QStringView chunk)
    {
        if (m_collect != Collect::None) {
            m_text += chunk;
        }
    }
    // A comment, processing instruction, text or unknown element directly
    // inside a machine element: no child the machine takes.
    void stray();
    void commit(const XmlAttributes& root);
    void discard();
    // An element stood where this reader takes none (what a later version
    // of the vocabulary added): saving the project leaves it out.
    bool skippedElements() const { return m_skippedElements; }

private:
    struct MachineScope
    {
        Machine* machine = nullptr;
        bool isTask = false;
        // The machine is the project's already: what is read into it waits
        // for commit().
        bool live = false;
        int offset = 0;
        int initialCode = -1;
        GITransition* arrow = nullptr;
        bool sawMoore = false;
        bool sawInputs = false;
        bool sawOutputs = false;
        // The first state read for each code: states are looked up among the
        // ones this element added, never among a machine's earlier ones.
        QHash<int, GState*> byCode;
    };

    enum class Collect
    {
        None,
        MooreNames,
        InputNames,
        OutputNames,
        StateName,
        From,
        To,
        Inputs,
        Outputs
    };

    // One thing for a live machine, in document order: a state to add or a
    // transition to attach to its owner.
    struct Pending
    {
        Machine* machine = nullptr;
        GState* state = nullptr;
        GState* owner = nullptr;
        GTransition* transition = nullptr;
    };

    struct Install
    {
        Machine* machine = nullptr;
        bool connection = false;
    };

    bool ownLists() const { return m_scope.isTask || m_wholeProject; }
    void beginMachine(bool isTask, const XmlAttributes& attributes);
    void endMachine();
    void startChild(QStringView tag, const XmlAttributes& attributes);
    void endChild();
    void startTransitionChild(QStringView tag, const XmlAttributes& attributes);
    void collect(Collect what, int depth);
    // The collected text, null when there was none (as a document tree
    // gives it); the buffer is left to the next collect().
    QString takeText() { return m_text.isEmpty() ? QString() : std::move(m_text); }
    void finishState();
    void finishTransition();
    void settleInitialState();
    void readFunction(const XmlAttributes& attributes, bool provider);
    GState* lookup(int code) const { return m_scope.byCode.value(code + m_scope.offset, nullptr); }
    Machine* newMachine(bool connection);

    Project* m_project;
    bool m_wholeProject;
    int m_codeOffset;

    bool m_inMachine = false;
    MachineScope m_scope;
    // The import's connection machine when the project had none yet.
    Machine* m_stagedConnection = nullptr;

    Collect m_collect = Collect::None;
    int m_collectDepth = -1;
    QString m_text;

    // The direct child of the machine element that is open.
    GState* m_state = nullptr;
    int m_stateCode = 0;
    GTransition* m_transition = nullptr;
    int m_transitionType = 0;
    GState* m_from = nullptr;
    GState* m_to = nullptr;
    QString m_inputs;
    QString m_outputs;
    ProjectElements::Condition m_flags;

    QList<Install> m_installs;
    QList<Pending> m_pending;
    bool m_skippedElements = false;
};

Machine* Builder::newMachine(bool connection)
{
    auto* machine = new Machine(m_project);
    m_installs.append({machine, connection});
    return machine;
}

void Builder::start(QStringView tag, const XmlAttributes& attributes, int depth)
{
    if (depth == 1) {
        if (tag == u"zarn") {
            beginMachine(false, attributes);
        } else if (tag == u"zarntask") {
            beginMachine(true, attributes);
        } else {
            m_skippedElements = true;
        }
    } else if (depth == 2 && m_inMachine) {
        startChild(tag, attributes);
    } else if (depth == 3 && m_transition) {
        startTransitionChild(tag, attributes);
    } else if (depth > 1) {
        // Inside an element that takes no children (a state, a name list),
        // or inside one that was skipped itself.
        m_skippedElements = true;
    }
}

void Builder::end(int depth)
{
    if (m_collect != Collect::None && depth == m_collectDepth) {
        const Collect what = m_collect;
        m_collect = Collect::None;
        Machine* machine = m_scope.machine;
        switch (what) {
        case Collect::MooreNames:
            machine->setMooreOutputNames(machine->nummooreout, m_text);
            break;
        case Collect::InputNames: {
            const int count = m_text.isEmpty() ? 0 : int(m_text.count(QLatin1Char(',')) + 1);
            // The events are the names as written; their count follows them.
            machine->setNumInputs(count);
            machine->setInputNames(count, m_text);
            break;
        }
        case Collect::OutputNames:
            machine->setOutputNames(machine->numout, m_text);
            break;
        case Collect::StateName:
            break;
        case Collect::From:
            m_from = lookup(ProjectXml::toInt(m_text));
            break;
        case Collect::To:
            m_to = lookup(ProjectXml::toInt(m_text));
            break;
        case Collect::Inputs:
            m_inputs = takeText();
            break;
        case Collect::Outputs:
            m_outputs = takeText();
            break;
        case Collect::None:
            break;
        }
    }
    if (depth == 2 && m_inMachine) {
        endChild();
    } else if (depth == 1 && m_inMachine) {
        endMachine();
    }
}

void Builder::collect(Collect what, int depth)
{
    m_collect = what;
    m_collectDepth = depth;
    // Keeps the buffer: the ends of each transition are read through it.
    m_text.resize(0);
}

void Builder::stray()
{
    if (!m_inMachine) {
        return;
    }
    if (m_scope.isTask) {
        qCDebug(lcFiles) << "pare error.";
    } else {
        qCDebug(lcFiles) << "parase xml error.";
    }
}

void Builder::beginMachine(bool isTask, const XmlAttributes& attributes)
{
    m_scope = MachineScope();
    m_scope.isTask = isTask;
    bool own = true;
    if (isTask) {
        m_scope.machine = newMachine(false);
    } else if (m_wholeProject) {
        m_scope.machine = newMachine(true);
    } else {
        // An import keeps the connection machine's own properties and counts.
        own = false;
        m_scope.offset = m_codeOffset;
        if (m_project->zarnMachine) {
            m_scope.machine = m_project->zarnMachine;
            m_scope.live = true;
        } else {
            if (!m_stagedConnection) {
                m_stagedConnection = newMachine(true);
            }
            m_scope.machine = m_stagedConnection;
        }
    }
    ProjectElements::MachineElement read;
    read.machine = m_scope.machine;
    read.properties = own;
    ProjectElements::readMachine(read, attributes, dom);
    m_scope.initialCode = read.initialCode;
    if (own) {
        Machine* machine = m_scope.machine;
        machine->setNumMooreOutputs(read.mooreCount);
        machine->setNumInputs(read.inputCount);
        machine->setNumOutputs(read.outputCount);
    }
    m_inMachine = true;
}

void Builder::endMachine()
{
    m_inMachine = false;
    // A machine element without one of its name lists still gets a list as
    // long as its count (filler names): code that walks the names by count
    // must not run past the list's end.
    if (ownLists()) {
        Machine* machine = m_scope.machine;
        if (!m_scope.sawMoore) {
            machine->setMooreOutputNames(machine->nummooreout, QString());
        }
        if (!m_scope.sawInputs) {
            machine->setInputNames(machine->numin, QString());
        }
        if (!m_scope.sawOutputs) {
            machine->setOutputNames(machine->numout, QString());
        }
    }
    settleInitialState();
    m_scope = MachineScope();
}

void Builder::startChild(QStringView tag, const XmlAttributes& attributes)
{
    Machine* machine = m_scope.machine;
    // An import keeps the connection machine's own name lists and global
    // types; only its boxes and connections are added.
    if (tag == u"outputnames_moore") {
        if (ownLists()) {
            m_scope.sawMoore = true;
            collect(Collect::MooreNames, 2);
        }
    } else if (tag == u"inputnames") {
        if (ownLists()) {
            m_scope.sawInputs = true;
            collect(Collect::InputNames, 2);
        }
    } else if (tag == u"outputnames") {
        if (ownLists()) {
            m_scope.sawOutputs = true;
            collect(Collect::OutputNames, 2);
        }
    } else if (tag == u"itransition") {
        auto* arrow = new GITransition();
        arrow->start = machine->phantomState;
        ProjectElements::readArrow(arrow, attributes, dom);
        delete m_scope.arrow;
        m_scope.arrow = arrow;
    } else if (tag == u"state") {
        m_state = new GState(machine);
        ProjectElements::StateElement read;
        read.state = m_state;
        read.machineType = machine->type;
        read.mooreCount = machine->nummooreout;
        ProjectElements::readState(read, attributes, dom);
        m_stateCode = read.code;
        collect(Collect::StateName, 2);
    } else if (tag == u"transition") {
        m_transition = new GTransition();
        ProjectElements::TransitionElement read;
        read.transition = m_transition;
        ProjectElements::readTransition(read, attributes, dom);
        m_transitionType = read.type;
        m_from = m_to = nullptr;
        m_inputs.clear();
        m_outputs.clear();
        m_flags = ProjectElements::Condition();
    } else if (ProjectElements::isCodeElement(tag) &&
               ProjectElements::takesCodeElement(tag, m_scope.isTask, dom)) {
        // Inside the connection machine the block is the project's global
        // types, which an import never replaces.
        if (ownLists()) {
            ProjectElements::readCode(machine, tag, attributes, dom);
        }
    } else if (tag == u"provider" && ProjectElements::takesCodeElement(tag, m_scope.isTask, dom)) {
        readFunction(attributes, true);
    } else if (tag == u"user" && ProjectElements::takesCodeElement(tag, m_scope.isTask, dom)) {
        readFunction(attributes, false);
    } else {
        m_skippedElements = true;
        stray();
    }
}

void Builder::endChild()
{
    if (m_state) {
        finishState();
    } else if (m_transition) {
        finishTransition();
    }
}

void Builder::startTransitionChild(QStringView tag, const XmlAttributes& attributes)
{
    if (tag == u"from") {
        collect(Collect::From, 3);
    } else if (tag == u"to") {
        collect(Collect::To, 3);
    } else if (tag == u"inputs") {
        m_flags = ProjectElements::Condition();
        ProjectElements::readCondition(m_flags, attributes, dom);
        collect(Collect::Inputs, 3);
    } else if (tag == u"outputs") {
        collect(Collect::Outputs, 3);
    } else {
        m_skippedElements = true;
    }
}

void Builder::finishState()
{
    GState* state = m_state;
    m_state = nullptr;
    state->name = takeText();
    state->setCode(m_stateCode + m_scope.offset);
    if (m_scope.live) {
        m_pending.append({m_scope.machine, state, nullptr, nullptr});
    } else {
        m_scope.machine->addState(state, false);
    }
    if (!m_scope.byCode.contains(state->code)) {
        m_scope.byCode.insert(state->code, state);
    }
}

void Builder::finishTransition()
{
    GTransition* transition = m_transition;
    m_transition = nullptr;
    Machine* machine = m_scope.machine;
    transition->info =
        ProjectElements::makeCondition(machine, m_inputs, m_outputs, m_flags, m_transitionType);
    // Without a start state (none read, or none with that code) the
    // transition belongs to the placeholder state.
    GState* owner = m_from ? m_from : machine->phantomState;
    transition->start = owner;
    transition->end = m_to;
    if (transition->straight) {
        transition->straighten();
    }
    if (m_scope.live) {
        m_pending.append({machine, nullptr, owner, transition});
    } else {
        owner->attachTransition(m_project, transition, false);
    }
}

void Builder::settleInitialState()
{
    GITransition* arrow = m_scope.arrow;
    m_scope.arrow = nullptr;
    // An import leaves the connection machine's initial state alone.
    const bool mayChange = m_scope.isTask || m_wholeProject;
    GState* state = nullptr;
    if (arrow && mayChange && m_scope.initialCode >= 0) {
        state = lookup(m_scope.initialCode);
    }
    if (!state) {
        delete arrow;
        return;
    }
    Machine* machine = m_scope.machine;
    machine->initialState = state;
    arrow->end = state;
    if (machine->initialTransition != arrow) {
        delete machine->initialTransition;
    }
    machine->initialTransition = arrow;
    machine->updateInitialTransition();
}

void Builder::readFunction(const XmlAttributes& attributes, bool provider)
{
    Machine* machine = m_scope.machine;
    if (!machine->interface) {
        return;
    }
    auto* function = new Interface();
    ProjectElements::readFunction(function, attributes, dom);
    if (provider) {
        machine->interface->providers.append(function);
    } else {
        machine->interface->users.append(function);
    }
}

void Builder::commit(const XmlAttributes& root)
{
    // An import leaves the project's own settings alone.
    ProjectElements::Root read;
    read.project = m_wholeProject ? m_project : nullptr;
    ProjectElements::readRoot(read, root, dom);

    // Every project has a connection machine, so a later import or save has
    // one to work on even when the document brought none.
    bool connection = false;
    for (const Install& install : std::as_const(m_installs)) {
        connection = connection || install.connection;
    }
    if (m_wholeProject ? !connection : !m_project->zarnMachine && !m_stagedConnection) {
        m_project->setZarnMachine(new Machine(m_project));
    }
    if (m_stagedConnection) {
        m_project->setZarnMachine(m_stagedConnection);
    }
    for (const Install& install : std::as_const(m_installs)) {
        if (install.machine == m_stagedConnection) {
            continue;
        }
        if (install.connection) {
            m_project->setZarnMachine(install.machine);
        } else {
            m_project->addMachine(install.machine);
        }
    }
    for (const Pending& pending : std::as_const(m_pending)) {
        if (pending.state) {
            pending.machine->addState(pending.state, false);
        } else {
            pending.owner->attachTransition(m_project, pending.transition, false);
        }
    }
    m_installs.clear();
    m_pending.clear();
    m_stagedConnection = nullptr;
}

void Builder::discard()
{
    delete m_state;
    m_state = nullptr;
    delete m_transition;
    m_transition = nullptr;
    delete m_scope.arrow;
    m_scope = MachineScope();
    m_inMachine = false;
    m_collect = Collect::None;
    for (const Pending& pending : std::as_const(m_pending)) {
        delete pending.transition;
    }
    for (const Pending& pending : std::as_const(m_pending)) {
        delete pending.state;
    }
    m_pending.clear();
    for (const Install& install : std::as_const(m_installs)) {
        delete install.machine;
    }
    m_installs.clear();
    m_stagedConnection = nullptr;
}

// The names of the elements read so far. A project repeats a few dozen
// names hundreds of thousands of times: each element shares its name's one
// copy instead of making a new string. A text of many different names (none
// of the vocabulary) keeps only the first ones.
class ElementNames
{
public:
    ElementNames() { m_names.reserve(kKept); }

    // Valid until the next call.
    const QString& name(QStringView view)
    {
        for (const QString& known : m_names) {
            if (known.size() == view.size() && known == view) {
                return known;
            }
        }
        if (m_names.size() < kKept) {
            m_names.push_back(view.toString());
            return m_names.back();
        }
        m_other = view.toString();
        return m_other;
    }

private:
    static constexpr std::size_t kKept = 64;
    std::vector<QString> m_names;
    QString m_other;
};

// The attributes of the root, copied out of the parser's buffers: the root's
// settings are applied after the whole text was read.
QXmlStreamAttributes ownCopy(const QXmlStreamAttributes& attributes)
{
    QXmlStreamAttributes copy;
    copy.reserve(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes) {
        copy.append(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    return copy;
}

} // namespace

ProjectReader::ProjectReader(QObject* parent) : QObject(parent) {}

ProjectReader::~ProjectReader() = default;

Project* ProjectReader::refuse(const QString& why)
{
    m_lastError = why;
    qCDebug(lcFiles).noquote() << why;
    return nullptr;
}

Project* ProjectReader::readProjectDocument(Project* project, const QDomDocument& document,
                                            bool wholeProject)
{
    m_lastError.clear();
    m_textError = TextError();
    if (!project) {
        return refuse(QStringLiteral("no project to read into."));
    }
    if (document.isNull()) {
        return refuse(QStringLiteral("xml file is empty."));
    }
    const QDomElement root = document.documentElement();
    if (root.isNull() || root.tagName() != QLatin1String("corvane")) {
        return refuse(QStringLiteral("xml file root not corvane."));
    }
    return readProjectText(project, document.toByteArray(-1), wholeProject);
}

Project* ProjectReader::readProjectText(Project* project, const QByteArray& text, bool wholeProject)
{
    m_lastError.clear();
    m_textError = TextError();
    m_laterVersion = false;
    // Shapes that hold the parser for minutes (deep nesting, thousands of
    // attributes on one element) are refused before it runs.
    if (!ProjectXml::checkShape(text, &m_textError.message)) {
        return refuse(QStringLiteral("xml file is empty."));
    }
    if (!project) {
        return refuse(QStringLiteral("no project to read into."));
    }

    QXmlStreamReader xml(text);
    // Prefixes are part of the names; an undeclared one is no error.
    xml.setNamespaceProcessing(false);

    ProjectCheck::Target target;
    target.reader = dom;
    ProjectCheck check(target);
    int codeOffset = 0;
    std::unique_ptr<Builder> build;

    // Decided at the root or by the check; the text is still read to its
    // end, so that a text that does not parse is refused as such.
    QString refusal;
    QString otherFramework;
    bool building = false;
    bool sawRoot = false;
    QXmlStreamAttributes rootAttributes;
    XmlEvent event;
    ElementNames names;
    int depth = 0;
    // Task i of the project is the task of box i: an import that brought a
    // task without its box, or a box or connection without its task, would
    // leave something half-taken that the next save writes and the next
    // import pairs wrongly. It is refused whole.
    int tasks = 0;
    int boxes = 0;
    int connections = 0;
    QString topElement;
    auto stop = [&](const QString& why) {
        refusal = why;
        building = false;
        if (build) {
            build->discard();
        }
    };
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            const int at = depth++;
            if (!sawRoot) {
                sawRoot = true;
                if (xml.qualifiedName() != u"corvane") {
                    refusal = QStringLiteral("xml file root not corvane.");
                    break;
                }
                rootAttributes = ownCopy(xml.attributes());
                const XmlAttributes root(rootAttributes);
                if (!wholeProject) {
                    const QString framework = root.value(u"framework");
                    if (!framework.isEmpty() && !framework.contains(QLatin1String("All")) &&
                        framework != project->framework) {
                        otherFramework = framework;
                        break;
                    }
                    // Imported codes start above every code the connection
                    // machine holds, deleted boxes included (undo may bring
                    // them back).
                    qint64 offset = 0;
                    if (project->zarnMachine) {
                        for (const GState* node : std::as_const(project->zarnMachine->states)) {
                            if (node) {
                                offset = qMax(offset, qint64(node->code) + 1);
                            }
                        }
                    }
                    if (offset + ProjectXml::maxCode > std::numeric_limits<int>::max()) {
                        refusal =
                            QStringLiteral("connection machine codes leave no room for an import.");
                        break;
                    }
                    codeOffset = int(offset);
                }
                build = std::make_unique<Builder>(project, wholeProject, codeOffset);
                building = true;
            }
            if (!building) {
                break;
            }
            event.kind = XmlEvent::Start;
            event.name = names.name(xml.qualifiedName());
            event.depth = at;
            if (at == 1) {
                topElement = event.name;
                tasks += event.name == u"zarntask";
            } else if (at == 2 && topElement == u"zarn") {
                boxes += event.name == u"state";
                connections += event.name == u"transition";
            }
            event.streamAttributes = xml.attributes();
            if (check.feed(event) == XmlEvents::Next::Stop) {
                stop(QStringLiteral("xml file refused: ") + check.reason());
                break;
            }
            build->start(event.name, XmlAttributes(event.streamAttributes), at);
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            if (building) {
                event.kind = XmlEvent::End;
                event.depth = depth;
                event.streamAttributes.clear();
                if (check.feed(event) == XmlEvents::Next::Stop) {
                    stop(QStringLiteral("xml file refused: ") + check.reason());
                    break;
                }
                build->end(depth);
            }
            break;
        case QXmlStreamReader::Characters:
            // A document tree keeps no text of spaces alone.
            if (!building || (xml.isWhitespace() && !xml.isCDATA())) {
                break;
            }
            check.feedText(xml.text());
            build->text(xml.text());
            if (depth == 2) {
                build->stray();
            }
            break;
        case QXmlStreamReader::Comment:
        case QXmlStreamReader::ProcessingInstruction:
            if (building && depth == 2) {
                build->stray();
            }
            break;
        default:
            break;
        }
    }
    if (xml.hasError()) {
        if (build) {
            build->discard();
        }
        m_textError.line = int(xml.lineNumber());
        m_textError.column = int(xml.columnNumber());
        m_textError.message = xml.errorString();
        return refuse(QStringLiteral("xml file is empty."));
    }
    if (!sawRoot) {
        return refuse(QStringLiteral("xml file is empty."));
    }
    if (!otherFramework.isEmpty()) {
        emit statusMessage(
            QCoreApplication::translate("FileIO", "not valid driver for the framework:") +
                otherFramework,
            3000);
        return project;
    }
    if (!refusal.isEmpty()) {
        return refuse(refusal);
    }
    if (!wholeProject && (tasks != boxes || (tasks == 0 && connections > 0))) {
        build->discard();
        return refuse(QStringLiteral("%1 tasks and %2 task boxes in the file: every task "
                                     "needs a box of its own.")
                          .arg(tasks)
                          .arg(boxes));
    }
    const XmlAttributes root(rootAttributes);
    m_laterVersion =
        ProjectElements::laterThanProgram(root.value(u"version")) || build->skippedElements();
    build->commit(root);
    return project;
}
