#include "projectreader.h"

#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "interface.h"
#include "interfacemanager.h"
#include "ioinfobin.h"
#include "machine.h"
#include "project.h"
#include "projectxml.h"
#include "transitioninfobin.h"
#include "valueconverter.h"

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QHash>

#include <cmath>
#include <limits>

namespace {

QString attr(const QDomElement& element, const QString& name)
{
    return element.attribute(name);
}

int intAttr(const QDomElement& element, const QString& name)
{
    return ProjectXml::toInt(element.attribute(name));
}

double realAttr(const QDomElement& element, const QString& name)
{
    return ProjectXml::toReal(element.attribute(name));
}

bool flagAttr(const QDomElement& element, const QString& name)
{
    return intAttr(element, name) != 0;
}

// ---------------------------------------------------------------------------
// Bounds. The whole document is checked before the model is touched, so a
// refused document leaves nothing behind.

class Validator
{
public:
    bool check(const QDomElement& root);
    QString reason;
    bool hasZarn = false;

private:
    bool fail(const QString& why)
    {
        reason = why;
        return false;
    }
    bool checkMachine(const QDomElement& machine, bool isTask);
    bool checkCount(const QDomElement& element, const QString& name, int limit);
    bool checkCode(const QString& text, const QString& where, const char* what);
    bool checkReals(const QDomElement& element, const QStringList& names);
    bool checkInteger(const QDomElement& element, const QString& name);
};

bool Validator::check(const QDomElement& root)
{
    for (QDomElement child = root.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("zarn")) {
            hasZarn = true;
            if (!checkMachine(child, false)) {
                return false;
            }
        } else if (tag == QLatin1String("zarntask")) {
            if (!checkMachine(child, true)) {
                return false;
            }
        }
    }
    return true;
}

bool Validator::checkCount(const QDomElement& element, const QString& name, int limit)
{
    const int value = intAttr(element, name);
    if (value < 0 || value > limit) {
        return fail(QStringLiteral("%1 %2 is outside 0..%3").arg(name).arg(value).arg(limit));
    }
    return true;
}

bool Validator::checkCode(const QString& text, const QString& where, const char* what)
{
    const int code = ProjectXml::toInt(text);
    if (code < 0 || code > ProjectXml::maxCode) {
        return fail(QStringLiteral("%1 %2 code %3 is outside 0..%4")
                        .arg(where, QLatin1String(what), text)
                        .arg(ProjectXml::maxCode));
    }
    return true;
}

bool Validator::checkReals(const QDomElement& element, const QStringList& names)
{
    for (const QString& name : names) {
        const QString text = element.attribute(name);
        if (!ProjectXml::isSaneReal(text)) {
            return fail(QStringLiteral("%1 %2 of %3 is not a finite number within +-%4")
                            .arg(name, text, element.tagName())
                            .arg(ProjectXml::maxMagnitude));
        }
    }
    return true;
}

bool Validator::checkInteger(const QDomElement& element, const QString& name)
{
    const int value = intAttr(element, name);
    if (std::abs(double(value)) > ProjectXml::maxMagnitude) {
        return fail(QStringLiteral("%1 %2 of %3 is outside +-%4")
                        .arg(name)
                        .arg(value)
                        .arg(element.tagName())
                        .arg(ProjectXml::maxMagnitude));
    }
    return true;
}

bool Validator::checkMachine(const QDomElement& machine, bool isTask)
{
    const QString where = QStringLiteral("%1 \"%2\"")
                              .arg(machine.tagName(), machine.attribute(QStringLiteral("name")));
    if (!checkCount(machine, QStringLiteral("numin"), ProjectXml::maxEvents) ||
        !checkCount(machine, QStringLiteral("numout"), ProjectXml::maxOutputs) ||
        !checkCount(machine, QStringLiteral("nummooreout"), ProjectXml::maxOutputs) ||
        !checkCode(machine.attribute(QStringLiteral("initialstate")), where, "initial state")) {
        reason = where + QLatin1String(": ") + reason;
        return false;
    }
    int states = 0;
    for (QDomElement child = machine.firstChildElement(); !child.isNull();
         child = child.nextSiblingElement()) {
        const QString tag = child.tagName();
        if (tag == QLatin1String("inputnames")) {
            const QString text = child.text();
            const qint64 events = text.isEmpty() ? 0 : text.count(QLatin1Char(',')) + 1;
            if (events > ProjectXml::maxEvents) {
                return fail(QStringLiteral("%1: %2 events, more than %3")
                                .arg(where)
                                .arg(events)
                                .arg(ProjectXml::maxEvents));
            }
        } else if (tag == QLatin1String("outputnames") ||
                   tag == QLatin1String("outputnames_moore")) {
            const qint64 names =
                ProjectXml::expandedNameCount(child.text(), ProjectXml::maxOutputs);
            if (names > ProjectXml::maxOutputs) {
                return fail(QStringLiteral("%1: %2 holds more than %3 names")
                                .arg(where, tag)
                                .arg(ProjectXml::maxOutputs));
            }
        } else if (tag == QLatin1String("state")) {
            ++states;
            if (isTask && states > ProjectXml::maxStates) {
                return fail(QStringLiteral("%1: more than %2 states")
                                .arg(where)
                                .arg(ProjectXml::maxStates));
            }
            if (!checkCode(child.attribute(QStringLiteral("code")), where, "state") ||
                !checkReals(child, ProjectXml::boundedReals(tag)) ||
                !checkInteger(child, QStringLiteral("radius")) ||
                !checkInteger(child, QStringLiteral("linewidth"))) {
                return false;
            }
        } else if (tag == QLatin1String("transition")) {
            if (!checkReals(child, ProjectXml::boundedReals(tag))) {
                return false;
            }
            for (QDomElement end = child.firstChildElement(); !end.isNull();
                 end = end.nextSiblingElement()) {
                if ((end.tagName() == QLatin1String("from") ||
                     end.tagName() == QLatin1String("to")) &&
                    !checkCode(end.text(), where, "transition")) {
                    return false;
                }
            }
        } else if (tag == QLatin1String("itransition")) {
            if (!checkReals(child, ProjectXml::boundedReals(tag))) {
                return false;
            }
        }
    }
    return true;
}

// ---------------------------------------------------------------------------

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
        QString initialText;
        GITransition* arrow = nullptr;
        // The first state read for each code: states are looked up among the
        // ones this element added, never among a machine's earlier ones.
        QHash<int, GState*> byCode;
    };

    void readMachineAttributes(Machine* machine, const QDomElement& element, bool isTask);
    void readChildren(MachineScope& scope, const QDomElement& element);
    void readState(MachineScope& scope, const QDomElement& element);
    void readTransition(MachineScope& scope, const QDomElement& element);
    void readArrow(MachineScope& scope, const QDomElement& element);
    void settleInitialState(MachineScope& scope);
    void readFunction(Machine* machine, const QDomElement& element, bool provider);
    GState* lookup(const MachineScope& scope, const QString& codeText) const;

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
    scope.initialText = attr(element, QStringLiteral("initialstate"));
    if (m_wholeProject) {
        readMachineAttributes(scope.machine, element, false);
    }
    readChildren(scope, element);
    settleInitialState(scope);
}

void Reader::readTaskMachine(const QDomElement& element)
{
    MachineScope scope;
    scope.machine = new Machine(m_project);
    scope.isTask = true;
    m_project->addMachine(scope.machine);
    scope.initialText = attr(element, QStringLiteral("initialstate"));
    readMachineAttributes(scope.machine, element, true);
    readChildren(scope, element);
    settleInitialState(scope);
}

void Reader::readMachineAttributes(Machine* machine, const QDomElement& element, bool isTask)
{
    machine->name = attr(element, QStringLiteral("name"));
    machine->version = attr(element, QStringLiteral("version"));
    machine->author = attr(element, QStringLiteral("author"));
    machine->description = attr(element, QStringLiteral("description"));
    machine->type = intAttr(element, QStringLiteral("type"));
    machine->setNumMooreOutputs(intAttr(element, QStringLiteral("nummooreout")));
    machine->setNumInputs(intAttr(element, QStringLiteral("numin")));
    machine->setNumOutputs(intAttr(element, QStringLiteral("numout")));

    // Each attribute changes one property of the current font; what no
    // attribute carries keeps the constructor's value.
    auto readFont = [&element](QFont font, const QString& prefix) {
        font.setFamily(element.attribute(prefix));
        font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
        const int size = intAttr(element, prefix + QLatin1String("size"));
        if (size > 0) {
            font.setPointSize(size);
        }
        font.setWeight(QFont::Weight(
            ProjectXml::fromFileWeight(intAttr(element, prefix + QLatin1String("weight")))));
        font.setStyle(flagAttr(element, prefix + QLatin1String("italic")) ? QFont::StyleItalic
                                                                          : QFont::StyleNormal);
        return font;
    };
    machine->stateFont = readFont(machine->stateFont, QStringLiteral("statefont"));
    machine->transFont = readFont(machine->transFont, QStringLiteral("transfont"));

    machine->arrowtype = intAttr(element, QStringLiteral("arrowtype"));
    machine->draw_it = flagAttr(element, QStringLiteral("draw_it"));
    machine->board = attr(element, QStringLiteral("board"));
    if (isTask) {
        machine->initOrder = attr(element, QStringLiteral("initOrder"));
        machine->dirty = flagAttr(element, QStringLiteral("dirty"));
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
        } else if (tag == QLatin1String("block")) {
            if (ownLists) {
                machine->block = attr(child, QStringLiteral("block"));
            }
        } else if (scope.isTask && tag == QLatin1String("timer")) {
            if (machine->interface) {
                machine->interface->timer.code = attr(child, QStringLiteral("code"));
            }
        } else if (scope.isTask && tag == QLatin1String("setting")) {
            machine->setting = attr(child, QStringLiteral("setting"));
        } else if (scope.isTask && tag == QLatin1String("path")) {
            machine->path = attr(child, QStringLiteral("path"));
        } else if (scope.isTask && tag == QLatin1String("command")) {
            machine->command = attr(child, QStringLiteral("command"));
        } else if (scope.isTask && tag == QLatin1String("table")) {
            machine->table = attr(child, QStringLiteral("table"));
        } else if (scope.isTask && tag == QLatin1String("provider")) {
            readFunction(machine, child, true);
        } else if (scope.isTask && tag == QLatin1String("user")) {
            readFunction(machine, child, false);
        } else if (scope.isTask) {
            qCDebug(lcProjectXml) << "pare error.";
        } else {
            qCDebug(lcProjectXml) << "parase xml error.";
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
    state->description = attr(element, QStringLiteral("description"));
    state->setCode(intAttr(element, QStringLiteral("code")) + scope.offset);
    state->setX(realAttr(element, QStringLiteral("xpos")));
    state->setY(realAttr(element, QStringLiteral("ypos")));
    state->radius = intAttr(element, QStringLiteral("radius"));
    const uint rgb = uint(intAttr(element, QStringLiteral("pencolor"))) & 0xFFFFFFu;
    state->pen.setColor(QColor::fromRgb(QRgb(0xFF000000u | rgb)));
    // QPen leaves a negative width undefined; read it as a hairline.
    state->pen.setWidth(qMax(0, intAttr(element, QStringLiteral("linewidth"))));
    state->finalstate = flagAttr(element, QStringLiteral("finalstate"));
    state->high = flagAttr(element, QStringLiteral("high"));
    if (!scope.isTask) {
        state->vartrace = flagAttr(element, QStringLiteral("vartrace"));
    }
    state->entry_actions = attr(element, QStringLiteral("entry_actions"));
    state->exit_actions = attr(element, QStringLiteral("exit_actions"));
    scope.machine->addState(state, false);
    if (!scope.byCode.contains(state->code)) {
        scope.byCode.insert(state->code, state);
    }
}

GState* Reader::lookup(const MachineScope& scope, const QString& codeText) const
{
    return scope.byCode.value(ProjectXml::toInt(codeText) + scope.offset, nullptr);
}

void Reader::readTransition(MachineScope& scope, const QDomElement& element)
{
    Machine* machine = scope.machine;
    auto* transition = new GTransition();
    const QString typeText = attr(element, QStringLiteral("type"));
    transition->setX(realAttr(element, QStringLiteral("xpos")));
    transition->setY(realAttr(element, QStringLiteral("ypos")));
    // Set while the new transition is still straight: the control points
    // are laid at thirds first and replaced by the ones read next.
    transition->setEndX(realAttr(element, QStringLiteral("endx")));
    transition->setEndY(realAttr(element, QStringLiteral("endy")));
    transition->c1x = realAttr(element, QStringLiteral("c1x"));
    transition->c1y = realAttr(element, QStringLiteral("c1y"));
    transition->c2x = realAttr(element, QStringLiteral("c2x"));
    transition->c2y = realAttr(element, QStringLiteral("c2y"));
    transition->straight = realAttr(element, QStringLiteral("straight")) != 0.0;
    transition->description = attr(element, QStringLiteral("description"));

    const ValueConverter converter;
    IOInfoBin input(1, 0);
    IOInfoBin output(2, 0);
    GState* start = nullptr;
    GState* end = nullptr;
    const QDomNodeList children = element.childNodes();
    for (int i = 0; i < children.count(); ++i) {
        const QDomElement child = children.at(i).toElement();
        if (child.isNull()) {
            continue;
        }
        const QString tag = child.tagName();
        if (tag == QLatin1String("from")) {
            start = lookup(scope, child.text());
        } else if (tag == QLatin1String("to")) {
            end = lookup(scope, child.text());
        } else if (tag == QLatin1String("inputs")) {
            input = converter.toIOInfoBin(machine->numin, child.text(), 1);
        } else if (tag == QLatin1String("outputs")) {
            output = converter.toIOInfoBin(machine->numout, child.text(), 2);
        }
    }
    auto* info = new TransitionInfoBin(&input, &output);
    info->type = ProjectXml::toInt(typeText);
    transition->info = info;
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
    arrow->setX(realAttr(element, QStringLiteral("xpos")));
    arrow->setY(realAttr(element, QStringLiteral("ypos")));
    arrow->endx = realAttr(element, QStringLiteral("endx"));
    arrow->endy = realAttr(element, QStringLiteral("endy"));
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
    if (arrow && mayChange && !scope.initialText.isEmpty()) {
        state = lookup(scope, scope.initialText);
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
    function->funName = attr(element, QStringLiteral("funName"));
    function->funType = attr(element, QStringLiteral("funType"));
    function->code = attr(element, QStringLiteral("code"));
    const QString names = attr(element, QStringLiteral("parametername"));
    if (!names.isEmpty()) {
        function->parameterNames = names.split(QLatin1Char(','), Qt::KeepEmptyParts);
    }
    const QString types = attr(element, QStringLiteral("parametertype"));
    if (!types.isEmpty()) {
        function->parameterTypes = types.split(QLatin1Char(','), Qt::KeepEmptyParts);
    }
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
        qCDebug(lcProjectXml).noquote() << why;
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
    }

    Validator validator;
    if (!validator.check(root)) {
        return refuse(QStringLiteral("xml file refused: ") + validator.reason);
    }

    if (wholeProject) {
        project->board = root.attribute(QStringLiteral("board"));
        project->framework = root.attribute(QStringLiteral("framework"));
        project->projectsetting = root.attribute(QStringLiteral("projectsetting"));
        project->includesetting = root.attribute(QStringLiteral("includesetting"));
        project->debug = ProjectXml::toInt(root.attribute(QStringLiteral("debug"))) != 0;
    }
    // Every project has a connection machine, so a later import or save has
    // one to work on even when the document brought none.
    if (wholeProject ? !validator.hasZarn : !project->zarnMachine) {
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
