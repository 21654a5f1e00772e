#include "files/projectreader.h"

#include "files/fileslog.h"
#include "files/projectcheck.h"
#include "files/projectelements.h"
#include "files/projectxml.h"
#include "files/xmlattributes.h"
#include "model/gitransition.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interface.h"
#include "model/interfacemanager.h"
#include "model/ioinfobin.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfobin.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QHash>

#include <cmath>
#include <limits>

namespace {

constexpr unsigned dom = ProjectElements::Dom;

class Reader
{
public:
    Reader(Project* project, bool wholeProject, int codeOffset)
        : m_project(project), m_wholeProject(wholeProject), m_codeOffset(codeOffset)
    {
    }

    void readRoot(const QDomElement& root);
    void readConnectionMachine(const QDomElement& element);
    void readTaskMachine(const QDomElement& element);

private:
    // What one machine element needs while it is read.
    struct MachineScope
    {
        Machine* machine = nullptr;
        bool isTask = false;
        int offset = 0;
        int initialCode = -1;
        GITransition* arrow = nullptr;
        // The first state read for each code: states are looked up among the
        // ones this element added, never among a machine's earlier ones.
        QHash<int, GState*> byCode;
    };

    void readMachineAttributes(MachineScope& scope, const QDomElement& element, bool own);
    void readChildren(MachineScope& scope, const QDomElement& element);
    void readState(MachineScope& scope, const QDomElement& element);
    void readTransition(MachineScope& scope, const QDomElement& element);
    void readArrow(MachineScope& scope, const QDomElement& element);
    void settleInitialState(MachineScope& scope);
    void readFunction(Machine* machine, const QDomElement& element, bool provider);
    GState* lookup(const MachineScope& scope, int code) const;

    Project* m_project;
    bool m_wholeProject;
    int m_codeOffset;
};

void Reader::readRoot(const QDomElement& root)
{
    // The child list is taken once; every child is visited in order.
    const QDomNodeList children = root.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement element = children.at(i).toElement();
        if (element.isNull()) {
            continue;
        }
        if (element.tagName() == QLatin1String("zarn")) {
            readConnectionMachine(element);
        } else if (element.tagName() == QLatin1String("zarntask")) {
            readTaskMachine(element);
        }
    }
}

void Reader::readConnectionMachine(const QDomElement& element)
{
    MachineScope scope;
    if (m_wholeProject) {
        scope.machine = new Machine(m_project);
        m_project->setZarnMachine(scope.machine);
    } else {
        scope.machine = m_project->zarnMachine;
    }
    scope.offset = m_codeOffset;
    // An import keeps the connection machine's own properties and counts.
    readMachineAttributes(scope, element, m_wholeProject);
    readChildren(scope, element);
    settleInitialState(scope);
}

void Reader::readTaskMachine(const QDomElement& element)
{
    MachineScope scope;
    scope.machine = new Machine(m_project);
    scope.isTask = true;
    m_project->addMachine(scope.machine);
    readMachineAttributes(scope, element, true);
    readChildren(scope, element);
    settleInitialState(scope);
}

void Reader::readMachineAttributes(MachineScope& scope, const QDomElement& element, bool own)
{
    ProjectElements::MachineElement read;
    read.machine = scope.machine;
    read.properties = own;
    ProjectElements::readMachine(read, XmlAttributes(element), dom);
    scope.initialCode = read.initialCode;
    if (own) {
        Machine* machine = scope.machine;
        machine->setNumMooreOutputs(read.mooreCount);
        machine->setNumInputs(read.inputCount);
        machine->setNumOutputs(read.outputCount);
    }
}

void Reader::readChildren(MachineScope& scope, const QDomElement& element)
{
    Machine* machine = scope.machine;
    // An import keeps the connection machine's own name lists and global
    // types; only its boxes and connections are added.
    const bool ownLists = scope.isTask || m_wholeProject;
    bool sawMoore = false;
    bool sawInputs = false;
    bool sawOutputs = false;
    const QDomNodeList children = element.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomNode node = children.at(i);
        const QDomElement child = node.toElement();
        const QString tag = child.isNull() ? QString() : child.tagName();
        if (tag == QLatin1String("outputnames_moore")) {
            if (ownLists) {
                sawMoore = true;
                machine->setMooreOutputNames(machine->nummooreout, child.text());
            }
        } else if (tag == QLatin1String("inputnames")) {
            if (ownLists) {
                sawInputs = true;
                const QString text = child.text();
                const int count = text.isEmpty() ? 0 : int(text.count(QLatin1Char(',')) + 1);
                // The events are the names as written; their count follows them.
                machine->setNumInputs(count);
                machine->setInputNames(count, text);
            }
        } else if (tag == QLatin1String("outputnames")) {
            if (ownLists) {
                sawOutputs = true;
                machine->setOutputNames(machine->numout, child.text());
            }
        } else if (tag == QLatin1String("itransition")) {
            readArrow(scope, child);
        } else if (tag == QLatin1String("state")) {
            readState(scope, child);
        } else if (tag == QLatin1String("transition")) {
            readTransition(scope, child);
        } else if (ProjectElements::isCodeElement(tag) &&
                   ProjectElements::takesCodeElement(tag, scope.isTask, dom)) {
            // Inside the connection machine the block is the project's global
            // types, which an import never replaces.
            if (ownLists) {
                ProjectElements::readCode(machine, tag, XmlAttributes(child), dom);
            }
        } else if (tag == QLatin1String("provider") &&
                   ProjectElements::takesCodeElement(tag, scope.isTask, dom)) {
            readFunction(machine, child, true);
        } else if (tag == QLatin1String("user") &&
                   ProjectElements::takesCodeElement(tag, scope.isTask, dom)) {
            readFunction(machine, child, false);
        } else if (scope.isTask) {
            qCDebug(lcFiles) << "pare error.";
        } else {
            qCDebug(lcFiles) << "parase xml error.";
        }
    }
    // A machine element without one of its name lists still gets a list as
    // long as its count (filler names): code that walks the names by count
    // must not run past the list's end.
    if (ownLists) {
        if (!sawMoore) {
            machine->setMooreOutputNames(machine->nummooreout, QString());
        }
        if (!sawInputs) {
            machine->setInputNames(machine->numin, QString());
        }
        if (!sawOutputs) {
            machine->setOutputNames(machine->numout, QString());
        }
    }
}

void Reader::readState(MachineScope& scope, const QDomElement& element)
{
    auto* state = new GState(scope.machine);
    state->name = element.text();
    ProjectElements::StateElement read;
    read.state = state;
    read.machineType = scope.machine->type;
    read.mooreCount = scope.machine->nummooreout;
    ProjectElements::readState(read, XmlAttributes(element), dom);
    state->setCode(read.code + scope.offset);
    scope.machine->addState(state, false);
    if (!scope.byCode.contains(state->code)) {
        scope.byCode.insert(state->code, state);
    }
}

GState* Reader::lookup(const MachineScope& scope, int code) const
{
    return scope.byCode.value(code + scope.offset, nullptr);
}

void Reader::readTransition(MachineScope& scope, const QDomElement& element)
{
    Machine* machine = scope.machine;
    auto* transition = new GTransition();
    ProjectElements::TransitionElement read;
    read.transition = transition;
    ProjectElements::readTransition(read, XmlAttributes(element), dom);

    QString inputs;
    QString outputs;
    ProjectElements::Condition flags;
    GState* start = nullptr;
    GState* end = nullptr;
    for (QDomElement child = element.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("from")) {
            start = lookup(scope, ProjectXml::toInt(child.text()));
        } else if (tag == QLatin1String("to")) {
            end = lookup(scope, ProjectXml::toInt(child.text()));
        } else if (tag == QLatin1String("inputs")) {
            inputs = child.text();
            flags = ProjectElements::Condition();
            ProjectElements::readCondition(flags, XmlAttributes(child), dom);
        } else if (tag == QLatin1String("outputs")) {
            outputs = child.text();
        }
    }
    transition->info = ProjectElements::makeCondition(machine, inputs, outputs, flags, read.type);
    // Without a start state (none read, or none with that code) the
    // transition belongs to the placeholder state.
    transition->start = start ? start : machine->phantomState;
    transition->end = end;
    if (transition->straight) {
        transition->straighten();
    }
    GState* owner = start ? start : machine->phantomState;
    owner->attachTransition(m_project, transition, false);
}

void Reader::readArrow(MachineScope& scope, const QDomElement& element)
{
    auto* arrow = new GITransition();
    arrow->start = scope.machine->phantomState;
    ProjectElements::readArrow(arrow, XmlAttributes(element), dom);
    delete scope.arrow;
    scope.arrow = arrow;
}

void Reader::settleInitialState(MachineScope& scope)
{
    GITransition* arrow = scope.arrow;
    scope.arrow = nullptr;
    // An import leaves the connection machine's initial state alone.
    const bool mayChange = scope.isTask || m_wholeProject;
    GState* state = nullptr;
    if (arrow && mayChange && scope.initialCode >= 0) {
        state = lookup(scope, scope.initialCode);
    }
    if (!state) {
        delete arrow;
        return;
    }
    Machine* machine = scope.machine;
    machine->initialState = state;
    arrow->end = state;
    if (machine->initialTransition != arrow) {
        delete machine->initialTransition;
    }
    machine->initialTransition = arrow;
    machine->updateInitialTransition();
}

void Reader::readFunction(Machine* machine, const QDomElement& element, bool provider)
{
    if (!machine->interface) {
        return;
    }
    auto* function = new Interface();
    ProjectElements::readFunction(function, XmlAttributes(element), dom);
    if (provider) {
        machine->interface->providers.append(function);
    } else {
        machine->interface->users.append(function);
    }
}

} // namespace

ProjectReader::ProjectReader(QObject* parent) : QObject(parent) {}

ProjectReader::~ProjectReader() = default;

Project* ProjectReader::readProjectDocument(Project* project, const QDomDocument& document,
                                            bool wholeProject)
{
    m_lastError.clear();
    auto refuse = [this](const QString& why) -> Project* {
        m_lastError = why;
        qCDebug(lcFiles).noquote() << why;
        return nullptr;
    };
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

    int codeOffset = 0;
    if (!wholeProject) {
        const QString framework = root.attribute(QStringLiteral("framework"));
        if (!framework.isEmpty() && !framework.contains(QLatin1String("All")) &&
            framework != project->framework) {
            emit statusMessage(
                QCoreApplication::translate("FileIO", "not valid driver for the framework:") +
                    framework,
                3000);
            return project;
        }
        // Imported codes start above every code the connection machine
        // holds, deleted boxes included (undo may bring them back).
        qint64 offset = 0;
        if (project->zarnMachine) {
            for (const GState* node : std::as_const(project->zarnMachine->states)) {
                if (node) {
                    offset = qMax(offset, qint64(node->code) + 1);
                }
            }
        }
        if (offset + ProjectXml::maxCode > std::numeric_limits<int>::max()) {
            return refuse(QStringLiteral("connection machine codes leave no room for an import."));
        }
        codeOffset = int(offset);
        // Task i of the project is the task of box i: an import that brought
        // a task without its box, or a box or connection without its task,
        // would leave something half-taken that the next save writes and the
        // next import pairs wrongly. It is refused whole.
        int tasks = 0;
        int boxes = 0;
        int connections = 0;
        for (QDomElement child = root.firstChildElement(); !child.isNull();
             child = child.nextSiblingElement()) {
            if (child.tagName() == QLatin1String("zarntask")) {
                ++tasks;
            } else if (child.tagName() == QLatin1String("zarn")) {
                for (QDomElement node = child.firstChildElement(); !node.isNull();
                     node = node.nextSiblingElement()) {
                    if (node.tagName() == QLatin1String("state")) {
                        ++boxes;
                    } else if (node.tagName() == QLatin1String("transition")) {
                        ++connections;
                    }
                }
            }
        }
        if (tasks != boxes || (tasks == 0 && connections > 0)) {
            return refuse(QStringLiteral("%1 tasks and %2 task boxes in the file: every task "
                                         "needs a box of its own.")
                              .arg(tasks)
                              .arg(boxes));
        }
    }

    ProjectCheck::Target target;
    target.reader = dom;
    ProjectCheck check(target);
    if (!check.check(root)) {
        return refuse(QStringLiteral("xml file refused: ") + check.reason());
    }

    // An import leaves the project's own settings alone.
    ProjectElements::Root read;
    read.project = wholeProject ? project : nullptr;
    ProjectElements::readRoot(read, XmlAttributes(root), dom);
    // Every project has a connection machine, so a later import or save has
    // one to work on even when the document brought none.
    if (wholeProject ? !check.hasConnectionMachine() : !project->zarnMachine) {
        project->setZarnMachine(new Machine(project));
    }

    Reader reader(project, wholeProject, codeOffset);
    reader.readRoot(root);
    return project;
}

Project* ProjectReader::readProjectText(Project* project, const QByteArray& text, bool wholeProject)
{
    return readProjectDocument(project, ProjectXml::parse(text), wholeProject);
}
