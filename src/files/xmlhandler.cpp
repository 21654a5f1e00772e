#include "xmlhandler.h"

#include "appinfo.h"
#include "folders.h"
#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "interface.h"
#include "interfacemanager.h"
#include "ioinfobin.h"
#include "machine.h"
#include "messages.h"
#include "project.h"
#include "projectxml.h"
#include "selection.h"
#include "transitioninfobin.h"
#include "undolog.h"
#include "valueconverter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// Documents of this version or lower are of the older form: "numbits" is the
// Moore-output count and a state's code is its Moore-output pattern.
constexpr double olderFormVersion = 0.41;

// Far more tokens than any project has; a text beyond it is refused instead
// of being held in memory token by token.
constexpr qsizetype maxTokens = 4 * 1000 * 1000;

// The version a document without one is read as: the program's own.
double programVersion()
{
    const AppInfo info;
    return info.major + info.minor / 10.0;
}

int toInt(const QString& text)
{
    return ProjectXml::toInt(text);
}

double toReal(const QString& text)
{
    return ProjectXml::toReal(text);
}

bool toFlag(const QString& text)
{
    return toInt(text) != 0;
}

QColor toColour(const QString& text)
{
    const uint rgb = uint(toInt(text)) & 0xFFFFFFu;
    return QColor::fromRgb(QRgb(0xFF000000u | rgb));
}

bool isMachineTag(const QString& name)
{
    return name == QLatin1String("zarn") || name == QLatin1String("zarntask");
}

// ---------------------------------------------------------------------------
// The temporary form of a document: its events in order, as the parser
// delivered them.

struct Event
{
    enum Kind
    {
        Start,
        End,
        Text
    };
    Kind kind;
    QString localName;
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

bool readEvents(const QByteArray& text, QList<Event>& events, QString& reason)
{
    // Shapes the parser takes quadratic time over are refused before it runs.
    if (!ProjectXml::checkShape(text, &reason)) {
        return false;
    }
    QXmlStreamReader reader(text);
    // Prefixes are part of the names; an undeclared one is no error.
    reader.setNamespaceProcessing(false);
    bool sawRoot = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (events.size() >= maxTokens) {
            reason = QStringLiteral("more than %1 tokens").arg(maxTokens);
            return false;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            Event event{
                Event::Start, reader.name().toString(), reader.qualifiedName().toString(), {}, {}};
            if (!sawRoot) {
                sawRoot = true;
                if (event.name != QLatin1String("corvane")) {
                    reason = QStringLiteral("xml file root not corvane.");
                    return false;
                }
            }
            // Copied into strings of their own: the reader's buffers do not
            // outlive it.
            const QXmlStreamAttributes attributes = reader.attributes();
            for (const QXmlStreamAttribute& attribute : attributes) {
                event.attributes.append(attribute.qualifiedName().toString(),
                                        attribute.value().toString());
            }
            events.append(std::move(event));
            break;
        }
        case QXmlStreamReader::EndElement:
            events.append(Event{
                Event::End, reader.name().toString(), reader.qualifiedName().toString(), {}, {}});
            break;
        case QXmlStreamReader::Characters:
            events.append(Event{Event::Text, {}, {}, {}, reader.text().toString()});
            break;
        default:
            break;
        }
    }
    if (reader.hasError()) {
        reason = QStringLiteral("line %1, column %2: %3")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber())
                     .arg(reader.errorString());
        return false;
    }
    if (!sawRoot) {
        reason = QStringLiteral("xml file is empty.");
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Bounds. The events are checked as the handler will take them (the same
// text collection, the same machine targets) before the model is touched.

class Validator
{
public:
    // carried: the machine that a loading handler keeps from its last
    // document, which takes what stands before the first machine element.
    Validator(Project* project, bool createNew, Machine* carried) : m_createNew(createNew)
    {
        Machine* current = project->currentMachine;
        m_haveCurrent = current != nullptr;
        m_currentIsTask = current && project->machines.contains(current);
        m_currentLive = current ? current->liveStateCount() : 0;
        if (carried) {
            m_machineSet = true;
            m_budget = project->machines.contains(carried)
                           ? qMax(0, ProjectXml::maxStates - carried->liveStateCount())
                           : -1;
        }
    }

    bool check(const QList<Event>& events);
    QString reason;

private:
    bool fail(const QString& why)
    {
        reason = why;
        return false;
    }
    bool start(const Event& event);
    bool end(const QString& name);
    void text(const QString& chunk);
    bool checkCount(const QString& name, const QString& value, int limit);
    bool checkCode(const QString& what, const QString& text);
    bool checkReals(const QString& element, const QXmlStreamAttributes& attributes,
                    const QStringList& names);
    bool checkIntegers(const QString& element, const QXmlStreamAttributes& attributes,
                       const QStringList& names);

    bool m_createNew;
    double m_version = programVersion();
    bool m_machineSet = false;
    bool m_inMachine = false;
    QString m_where;
    // States the target may still take; negative: no limit.
    int m_budget = -1;
    int m_spanStates = 0;
    bool m_spanIsTask = false;
    // The project's current machine as the handler will find it: a pasted
    // task becomes current, and a later "zarn" element goes into it.
    bool m_haveCurrent = false;
    bool m_currentIsTask = false;
    int m_currentLive = 0;

    QString m_inputNames, m_outputNames, m_mooreNames, m_from, m_to;
    bool m_inInputNames = false, m_inOutputNames = false, m_inMooreNames = false,
         m_inStateName = false, m_inInputs = false, m_inOutputs = false, m_inFrom = false,
         m_inTo = false;
};

bool Validator::check(const QList<Event>& events)
{
    for (const Event& event : events) {
        switch (event.kind) {
        case Event::Start:
            if (!start(event)) {
                return false;
            }
            break;
        case Event::End:
            if (!end(event.name)) {
                return false;
            }
            break;
        case Event::Text:
            text(event.text);
            break;
        }
    }
    return true;
}

bool Validator::checkCount(const QString& name, const QString& value, int limit)
{
    const int count = toInt(value);
    if (count < 0 || count > limit) {
        return fail(
            QStringLiteral("%1: %2 %3 is outside 0..%4").arg(m_where, name).arg(count).arg(limit));
    }
    return true;
}

bool Validator::checkCode(const QString& what, const QString& text)
{
    const int code = toInt(text);
    if (code < 0 || code > ProjectXml::maxCode) {
        return fail(QStringLiteral("%1: %2 code %3 is outside 0..%4")
                        .arg(m_where, what, text)
                        .arg(ProjectXml::maxCode));
    }
    return true;
}

bool Validator::checkReals(const QString& element, const QXmlStreamAttributes& attributes,
                           const QStringList& names)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        if (names.contains(name) && !ProjectXml::isSaneReal(attribute.value().toString())) {
            return fail(QStringLiteral("%1: %2 %3 of %4 is not a finite number within +-%5")
                            .arg(m_where, name, attribute.value().toString(), element)
                            .arg(ProjectXml::maxMagnitude));
        }
    }
    return true;
}

bool Validator::checkIntegers(const QString& element, const QXmlStreamAttributes& attributes,
                              const QStringList& names)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        const int value = toInt(attribute.value().toString());
        if (names.contains(name) && std::fabs(double(value)) > ProjectXml::maxMagnitude) {
            return fail(QStringLiteral("%1: %2 %3 of %4 is outside +-%5")
                            .arg(m_where, name)
                            .arg(value)
                            .arg(element)
                            .arg(ProjectXml::maxMagnitude));
        }
    }
    return true;
}

bool Validator::start(const Event& event)
{
    static const QStringList stateIntegers{QStringLiteral("radius"), QStringLiteral("linewidth")};

    const QString& name = event.name;
    const QXmlStreamAttributes& attributes = event.attributes;
    if (name == QLatin1String("corvane")) {
        const QString version = attributes.value(QLatin1String("version")).toString();
        if (attributes.hasAttribute(QLatin1String("version"))) {
            if (!ProjectXml::isSaneReal(version)) {
                return fail(QStringLiteral("version %1 is not a finite number").arg(version));
            }
            m_version = toReal(version);
        }
        return true;
    }
    if (isMachineTag(name)) {
        m_where = QStringLiteral("%1 \"%2\"")
                      .arg(name, attributes.value(QLatin1String("name")).toString());
        // One machine element inside another would install one machine twice.
        if (m_inMachine) {
            return fail(m_where + QStringLiteral(": machine element inside a machine element"));
        }
        const bool isTask = name == QLatin1String("zarntask");
        if (isTask) {
            m_budget = ProjectXml::maxStates;
        } else if (m_createNew) {
            m_budget = -1;
        } else {
            if (!m_haveCurrent) {
                return fail(m_where + QStringLiteral(": no machine to paste into"));
            }
            m_budget = m_currentIsTask ? qMax(0, ProjectXml::maxStates - m_currentLive) : -1;
        }
        m_spanIsTask = isTask;
        m_spanStates = 0;
        m_inMachine = true;
        m_machineSet = true;
        m_inInputNames = m_inOutputNames = m_inMooreNames = m_inStateName = false;
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QString attributeName = attribute.qualifiedName().toString();
            const QString value = attribute.value().toString();
            if (attributeName == QLatin1String("numbits")) {
                if (m_version <= olderFormVersion &&
                    !checkCount(attributeName, value, ProjectXml::maxOutputs)) {
                    return false;
                }
            } else if (attributeName == QLatin1String("nummooreout") ||
                       attributeName == QLatin1String("numout")) {
                if (!checkCount(attributeName, value, ProjectXml::maxOutputs)) {
                    return false;
                }
            } else if (attributeName == QLatin1String("numin")) {
                if (!checkCount(attributeName, value, ProjectXml::maxEvents)) {
                    return false;
                }
            } else if (attributeName == QLatin1String("initialstate")) {
                if (!checkCode(QStringLiteral("initial state"), value)) {
                    return false;
                }
            }
        }
        return true;
    }
    if (name == QLatin1String("outputnames_moore")) {
        m_mooreNames.clear();
        m_inMooreNames = true;
    } else if (name == QLatin1String("inputnames")) {
        m_inputNames.clear();
        m_inInputNames = true;
    } else if (name == QLatin1String("outputnames")) {
        m_outputNames.clear();
        m_inOutputNames = true;
    } else if (name == QLatin1String("state")) {
        m_inStateName = true;
        if (m_machineSet) {
            if (m_budget == 0) {
                return fail(
                    m_where +
                    QStringLiteral(": more than %1 states in a task").arg(ProjectXml::maxStates));
            }
            if (m_budget > 0) {
                --m_budget;
            }
            ++m_spanStates;
            if (attributes.hasAttribute(QLatin1String("code")) &&
                !checkCode(QStringLiteral("state"),
                           attributes.value(QLatin1String("code")).toString())) {
                return false;
            }
            return checkReals(name, attributes, ProjectXml::boundedReals(name)) &&
                   checkIntegers(name, attributes, stateIntegers);
        }
    } else if (name == QLatin1String("transition")) {
        m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
        if (m_machineSet) {
            return checkReals(name, attributes, ProjectXml::boundedReals(name));
        }
    } else if (name == QLatin1String("from")) {
        m_from.clear();
        m_inFrom = true;
    } else if (name == QLatin1String("to")) {
        m_to.clear();
        m_inTo = true;
    } else if (name == QLatin1String("inputs")) {
        m_inInputs = true;
    } else if (name == QLatin1String("outputs")) {
        m_inOutputs = true;
    } else if (name == QLatin1String("itransition")) {
        if (m_machineSet) {
            return checkReals(name, attributes, ProjectXml::boundedReals(name));
        }
    }
    return true;
}

bool Validator::end(const QString& name)
{
    if (isMachineTag(name)) {
        m_inMachine = false;
        // A paste takes nothing from outside its machine elements.
        if (!m_createNew) {
            m_machineSet = false;
            if (m_spanIsTask) {
                m_haveCurrent = true;
                m_currentIsTask = true;
                m_currentLive = m_spanStates;
            } else {
                m_currentLive += m_spanStates;
            }
        }
    } else if (name == QLatin1String("inputnames")) {
        m_inInputNames = false;
        const qsizetype events =
            m_inputNames.isEmpty() ? 0 : m_inputNames.count(QLatin1Char(',')) + 1;
        if (m_machineSet && events > ProjectXml::maxEvents) {
            return fail(QStringLiteral("%1: %2 events, more than %3")
                            .arg(m_where)
                            .arg(events)
                            .arg(ProjectXml::maxEvents));
        }
    } else if (name == QLatin1String("outputnames") || name == QLatin1String("outputnames_moore")) {
        QString& names = name == QLatin1String("outputnames") ? m_outputNames : m_mooreNames;
        (name == QLatin1String("outputnames") ? m_inOutputNames : m_inMooreNames) = false;
        if (m_machineSet &&
            ProjectXml::expandedNameCount(names, ProjectXml::maxOutputs) > ProjectXml::maxOutputs) {
            return fail(QStringLiteral("%1: %2 holds more than %3 names")
                            .arg(m_where, name)
                            .arg(ProjectXml::maxOutputs));
        }
    } else if (name == QLatin1String("state")) {
        m_inStateName = false;
    } else if (name == QLatin1String("transition")) {
        m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
    } else if (name == QLatin1String("from")) {
        m_inFrom = false;
        if (m_machineSet && !checkCode(QStringLiteral("transition"), m_from)) {
            return false;
        }
    } else if (name == QLatin1String("to")) {
        m_inTo = false;
        if (m_machineSet && !checkCode(QStringLiteral("transition"), m_to)) {
            return false;
        }
    } else if (name == QLatin1String("inputs")) {
        m_inInputs = false;
    } else if (name == QLatin1String("outputs")) {
        m_inOutputs = false;
    }
    return true;
}

void Validator::text(const QString& chunk)
{
    // The handler's order: the first collecting text takes the chunk.
    if (m_inInputNames) {
        m_inputNames += chunk;
    } else if (m_inOutputNames) {
        m_outputNames += chunk;
    } else if (m_inMooreNames) {
        m_mooreNames += chunk;
    } else if (m_inStateName || m_inInputs || m_inOutputs) {
        // Collected by the handler, but no number is read from them.
    } else if (m_inFrom) {
        m_from += chunk;
    } else if (m_inTo) {
        m_to += chunk;
    }
}

} // namespace

// ---------------------------------------------------------------------------

XMLHandler::XMLHandler(Project* project, Selection* selection, bool quiet, bool createNew)
    : QObject(project), m_project(project), m_quiet(quiet), m_createNew(createNew),
      m_selection(selection)
{
}

XMLHandler::~XMLHandler()
{
    dropPending();
}

bool XMLHandler::parse(const QByteArray& text)
{
    m_error.clear();
    auto refuse = [this](const QString& why) {
        m_error = why;
        qCDebug(lcFiles).noquote() << "xml document refused:" << why;
        return false;
    };
    if (!m_project) {
        return refuse(QStringLiteral("no project to read into."));
    }
    QList<Event> events;
    QString reason;
    if (!readEvents(text, events, reason)) {
        return refuse(reason);
    }
    Validator validator(m_project, m_createNew, m_createNew ? m_machine : nullptr);
    if (!validator.check(events)) {
        return refuse(validator.reason);
    }

    m_recorded = false;
    startDocument();
    const QString none;
    for (const Event& event : std::as_const(events)) {
        switch (event.kind) {
        case Event::Start:
            startElement(none, event.localName, event.name, event.attributes);
            break;
        case Event::End:
            endElement(none, event.localName, event.name);
            break;
        case Event::Text:
            characters(event.text);
            break;
        }
    }
    endDocument();
    return true;
}

void XMLHandler::dropPending()
{
    // Objects made for an element that never joined a machine.
    delete m_pendingArrow;
    m_pendingArrow = nullptr;
    delete m_currentState;
    m_currentState = nullptr;
    delete m_currentTransition;
    m_currentTransition = nullptr;
}

bool XMLHandler::startDocument()
{
    m_version = programVersion();
    dropPending();
    m_initialCode = -1;
    m_inInputNames = m_inOutputNames = m_inMooreNames = m_inStateName = false;
    m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
    m_codeRead = false;
    m_hasFrom = m_hasTo = false;
    m_codeMap.clear();
    m_inMachine = false;
    return true;
}

bool XMLHandler::endDocument()
{
    dropPending();
    if (!m_createNew && m_recorded && m_project) {
        // The paste is the edit: the undo records above hold the flag as it
        // was before it.
        m_project->changed = true;
        emit m_project->signalChanged();
    }
    return true;
}

bool XMLHandler::startElement(const QString&, const QString&, const QString& name,
                              const QXmlStreamAttributes& attributes)
{
    if (name == QLatin1String("corvane")) {
        readRoot(attributes);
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
        m_invert = m_any = m_isDefault = false;
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QStringView attributeName = attribute.qualifiedName();
            if (attributeName == QLatin1String("invert")) {
                m_invert = toFlag(attribute.value().toString());
            } else if (attributeName == QLatin1String("any")) {
                m_any = toFlag(attribute.value().toString());
            } else if (attributeName == QLatin1String("default")) {
                m_isDefault = toFlag(attribute.value().toString());
            }
        }
        m_inInputs = true;
    } else if (name == QLatin1String("outputs")) {
        m_outputsText.clear();
        m_inOutputs = true;
    } else if (name == QLatin1String("itransition")) {
        readArrow(attributes);
    } else if (name == QLatin1String("timer") || name == QLatin1String("block") ||
               name == QLatin1String("setting") || name == QLatin1String("path") ||
               name == QLatin1String("command") || name == QLatin1String("table")) {
        readCodeElement(name, attributes);
    } else if (name == QLatin1String("provider")) {
        readFunction(true, attributes);
    } else if (name == QLatin1String("user")) {
        readFunction(false, attributes);
    }
    return true;
}

bool XMLHandler::endElement(const QString&, const QString&, const QString& name)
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
    return true;
}

bool XMLHandler::characters(const QString& text)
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
    return true;
}

void XMLHandler::readRoot(const QXmlStreamAttributes& attributes)
{
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        if (name == QLatin1String("version")) {
            m_version = toReal(attribute.value().toString());
        } else if (name == QLatin1String("type")) {
            // A paste leaves the project's own type alone: its undo record
            // could not give it back.
            if (m_createNew) {
                m_project->type = attribute.value().toString();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Machine elements

void XMLHandler::startMachine(bool isTask, const QXmlStreamAttributes& attributes)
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

    for (const QXmlStreamAttribute& attribute : attributes) {
        applyMachineAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
    }
    settleLimits();
}

void XMLHandler::applyMachineAttribute(const QString& name, const QString& value)
{
    Machine* m = m_machine;
    if (name == QLatin1String("numbits")) {
        if (m_version <= olderFormVersion) {
            m_fileMooreCount = toInt(value);
        }
        return;
    }
    if (name == QLatin1String("nummooreout")) {
        m_fileMooreCount = toInt(value);
        return;
    }
    if (name == QLatin1String("numin")) {
        m_fileInputCount = toInt(value);
        return;
    }
    if (name == QLatin1String("numout")) {
        m_fileOutputCount = toInt(value);
        return;
    }
    if (name == QLatin1String("initialstate")) {
        m_initialCode = toInt(value);
        return;
    }
    // The properties of a machine pasted into stay its own.
    if (m_intoExisting) {
        return;
    }
    auto fontFamily = [](QFont& font, const QString& family) {
        font.setFamily(family);
        font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    };
    auto fontSize = [](QFont& font, const QString& text) {
        // The toolkit refuses sizes of 0 and less.
        const int size = toInt(text);
        if (size > 0) {
            font.setPointSize(size);
        }
    };
    auto fontWeight = [](QFont& font, const QString& text) {
        font.setWeight(QFont::Weight(ProjectXml::fromFileWeight(toInt(text))));
    };
    auto fontItalic = [](QFont& font, const QString& text) {
        font.setStyle(toFlag(text) ? QFont::StyleItalic : QFont::StyleNormal);
    };
    if (name == QLatin1String("name")) {
        m->name = value;
    } else if (name == QLatin1String("version")) {
        m->version = value;
    } else if (name == QLatin1String("author")) {
        m->author = value;
    } else if (name == QLatin1String("description")) {
        m->description = value;
    } else if (name == QLatin1String("type")) {
        m->type = toInt(value);
    } else if (name == QLatin1String("statefont")) {
        fontFamily(m->stateFont, value);
    } else if (name == QLatin1String("statefontsize")) {
        fontSize(m->stateFont, value);
    } else if (name == QLatin1String("statefontweight")) {
        fontWeight(m->stateFont, value);
    } else if (name == QLatin1String("statefontitalic")) {
        fontItalic(m->stateFont, value);
    } else if (name == QLatin1String("transfont")) {
        fontFamily(m->transFont, value);
    } else if (name == QLatin1String("transfontsize")) {
        fontSize(m->transFont, value);
    } else if (name == QLatin1String("transfontweight")) {
        fontWeight(m->transFont, value);
    } else if (name == QLatin1String("transfontitalic")) {
        fontItalic(m->transFont, value);
    } else if (name == QLatin1String("board")) {
        m->board = value;
    } else if (name == QLatin1String("arrowtype")) {
        m->arrowtype = toInt(value);
    } else if (name == QLatin1String("draw_it")) {
        m->draw_it = toFlag(value);
    }
}

void XMLHandler::settleLimits()
{
    Machine* m = m_machine;
    auto ask = [this](const QString& first, const QString& second) {
        return confirmMessage(first + QLatin1Char('\n') + second) == MessageOk;
    };

    if (!m_quiet && m->nummooreout < m_fileMooreCount) {
        if (ask(tr("The number of moore outputs exceeds the limit of this machine."),
                tr("Do you want to increase the number of moore outputs of the machine?"))) {
            m->setNumMooreOutputs(m_fileMooreCount);
        }
    } else if (m_createNew) {
        m->setNumMooreOutputs(m_fileMooreCount);
    }

    if (!m_quiet && m->numin < m_fileInputCount) {
        if (ask(tr("The number of mealy inputs exceeds the limit of this machine."),
                tr("Do you want to increase the number of mealy inputs of the machine?"))) {
            m->setNumInputs(m_fileInputCount);
        }
    } else if (m_createNew) {
        m->setNumInputs(m_fileInputCount);
    }

    if (!m_quiet && m->numout < m_fileOutputCount) {
        if (ask(tr("The number of mealy outputs exceeds the limit of this machine."),
                tr("Do you want to increase the number of mealy outputs of the machine?"))) {
            m->setNumOutputs(m_fileOutputCount);
        }
    } else if (m_createNew) {
        m->setNumOutputs(m_fileOutputCount);
    }
}

void XMLHandler::endMachine(bool isTask)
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

    if (isTask) {
        m_project->addMachine(m);
    } else if (m_createNew) {
        m_project->setZarnMachine(m);
    }

    m_inMachine = false;
    if (m_createNew) {
        return;
    }
    m_project->undoLog->recordPaste(m_pastedStates, m_pastedTransitions, m_initialBefore,
                                    m->initialState, m_arrowBefore, m->initialTransition,
                                    m_mooreBefore, m_inputsBefore, m_outputsBefore);
    m_recorded = true;
    m_pastedStates.clear();
    m_pastedTransitions.clear();
    // What stands after the element would change the machine outside the
    // record just made.
    m_machine = nullptr;
    m_intoExisting = false;
}

void XMLHandler::endNameList(const QString& name)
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

void XMLHandler::indexCodes()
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

void XMLHandler::addCode(GState* state)
{
    if (!state || state->deleted || m_codeIndex.contains(state->code)) {
        return;
    }
    m_codeIndex.insert(state->code, state);
}

GState* XMLHandler::stateWithCode(int code) const
{
    return m_codeIndex.value(code, nullptr);
}

int XMLHandler::firstFreeCode()
{
    // Codes are only added while a machine element is read, so the smallest
    // free code never goes down.
    while (m_codeIndex.contains(m_freeCode)) {
        ++m_freeCode;
    }
    return m_freeCode;
}

int XMLHandler::resolveCode(int code) const
{
    return m_codeMap.value(code, code);
}

// ---------------------------------------------------------------------------
// States

void XMLHandler::startState(const QXmlStreamAttributes& attributes)
{
    if (m_machine) {
        // A state element inside another: the outer one never joins.
        delete m_currentState;
        m_currentState = new GState(m_machine);
        m_codeRead = false;
        GState* s = m_currentState;
        for (const QXmlStreamAttribute& attribute : attributes) {
            const QString name = attribute.qualifiedName().toString();
            const QString value = attribute.value().toString();
            if (name == QLatin1String("code")) {
                readStateCode(value);
            } else if (name == QLatin1String("moore_outputs")) {
                if (m_machine->type == 0 || m_version <= olderFormVersion) {
                    auto* outputs = new IOInfoBin(3, 0);
                    outputs->setText(value, m_machine->nummooreout);
                    delete s->mooreOutputs;
                    s->mooreOutputs = outputs;
                }
            } else if (name == QLatin1String("description")) {
                s->description = value;
            } else if (name == QLatin1String("xpos")) {
                s->setX(toReal(value));
            } else if (name == QLatin1String("ypos")) {
                s->setY(toReal(value));
            } else if (name == QLatin1String("radius")) {
                s->radius = toInt(value);
            } else if (name == QLatin1String("finalstate") || name == QLatin1String("endstate")) {
                s->finalstate = toFlag(value);
            } else if (name == QLatin1String("high")) {
                s->high = toFlag(value);
            } else if (name == QLatin1String("brushcolor")) {
                s->brush = QBrush(toColour(value), Qt::SolidPattern);
            } else if (name == QLatin1String("pencolor")) {
                s->pen.setColor(toColour(value));
            } else if (name == QLatin1String("linewidth")) {
                // QPen leaves a negative width undefined; read it as a hairline.
                s->pen.setWidth(qMax(0, toInt(value)));
            } else if (name == QLatin1String("entry_actions")) {
                s->entry_actions = value;
            } else if (name == QLatin1String("exit_actions")) {
                s->exit_actions = value;
            }
        }
    }
    m_stateName.clear();
    m_inStateName = true;
}

void XMLHandler::readStateCode(const QString& value)
{
    int code = toInt(value);
    // The state being read is not in the machine yet; states pasted before
    // it in the same element are.
    if (stateWithCode(code)) {
        const int given = firstFreeCode();
        m_codeMap.insert(code, given);
        code = given;
    }
    m_currentState->setCode(code);
    m_codeRead = true;
    if (m_version <= olderFormVersion) {
        // In those documents a state's code is its Moore-output pattern.
        delete m_currentState->mooreOutputs;
        m_currentState->mooreOutputs = new IOInfoBin(3, code, m_machine->nummooreout, 0);
    }
}

void XMLHandler::endState()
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

void XMLHandler::startTransition(const QXmlStreamAttributes& attributes)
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
    m_transitionType = 0;
    GTransition* t = m_currentTransition;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString name = attribute.qualifiedName().toString();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("type")) {
            m_transitionType = toInt(value);
        } else if (name == QLatin1String("description")) {
            t->description = value;
        } else if (name == QLatin1String("xpos")) {
            t->setX(toReal(value));
        } else if (name == QLatin1String("ypos")) {
            t->setY(toReal(value));
        } else if (name == QLatin1String("endx")) {
            t->setEndX(toReal(value));
        } else if (name == QLatin1String("endy")) {
            t->setEndY(toReal(value));
        } else if (name == QLatin1String("c1x")) {
            t->c1x = toReal(value);
        } else if (name == QLatin1String("c1y")) {
            t->c1y = toReal(value);
        } else if (name == QLatin1String("c2x")) {
            t->c2x = toReal(value);
        } else if (name == QLatin1String("c2y")) {
            t->c2y = toReal(value);
        } else if (name == QLatin1String("straight")) {
            t->straight = toReal(value) != 0.0;
        }
    }
}

void XMLHandler::endTransition()
{
    if (GTransition* t = m_currentTransition) {
        m_currentTransition = nullptr;
        Machine* m = m_machine;

        // Every transition gets a condition, whatever its kind: the rest of
        // the program reads one from each.
        const ValueConverter converter;
        IOInfoBin input(1, 0);
        IOInfoBin output(2, 0);
        input = converter.toIOInfoBin(m->numin, m_inputsText, 1);
        output = converter.toIOInfoBin(m->numout, m_outputsText, 2);
        input.invert = m_invert;
        input.setAny(m_any);
        input.defaultCase = m_isDefault;
        if (m_isDefault) {
            input.any = false;
            input.invert = false;
        }
        auto* info = new TransitionInfoBin(&input, &output);
        info->type = m_transitionType;
        t->info = info;

        GState* end = m_hasTo ? stateWithCode(resolveCode(toInt(m_toText))) : nullptr;
        GState* start = m_hasFrom ? stateWithCode(resolveCode(toInt(m_fromText))) : nullptr;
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

void XMLHandler::readArrow(const QXmlStreamAttributes& attributes)
{
    if (!m_machine) {
        return;
    }
    auto* arrow = new GITransition();
    arrow->start = m_machine->phantomState;
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        const double value = toReal(attribute.value().toString());
        if (name == QLatin1String("xpos")) {
            arrow->setX(value);
        } else if (name == QLatin1String("ypos")) {
            arrow->setY(value);
        } else if (name == QLatin1String("endx")) {
            arrow->endx = value;
        } else if (name == QLatin1String("endy")) {
            arrow->endy = value;
        }
    }
    delete m_pendingArrow;
    m_pendingArrow = arrow;
}

// ---------------------------------------------------------------------------
// Code and interface elements

void XMLHandler::readCodeElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    // A paste keeps the code of the machine it goes into; inside "zarn" the
    // block is the project's global types, which an import never replaces.
    if (!m_machine || m_intoExisting) {
        return;
    }
    Machine* m = m_machine;
    // Texts are taken whole: no narrowing to Latin-1, no cut at a NUL.
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView attributeName = attribute.qualifiedName();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("timer") && attributeName == QLatin1String("code")) {
            if (m->interface) {
                m->interface->timer.code = value;
            }
        } else if (name == attributeName) {
            if (name == QLatin1String("block")) {
                m->block = value;
            } else if (name == QLatin1String("setting")) {
                m->setting = value;
            } else if (name == QLatin1String("path")) {
                m->path = value;
            } else if (name == QLatin1String("command")) {
                m->command = value;
            } else if (name == QLatin1String("table")) {
                m->table = value;
            }
        }
    }
}

void XMLHandler::readFunction(bool provider, const QXmlStreamAttributes& attributes)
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
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QStringView name = attribute.qualifiedName();
        const QString value = attribute.value().toString();
        if (name == QLatin1String("funName")) {
            function->funName = value;
        } else if (name == QLatin1String("funType")) {
            function->funType = value;
        } else if (name == QLatin1String("code")) {
            function->code = value;
        } else if (name == QLatin1String("parametername")) {
            if (!value.isEmpty()) {
                function->parameterNames += value.split(QLatin1Char(','), Qt::KeepEmptyParts);
            }
        } else if (name == QLatin1String("parametertype")) {
            if (!value.isEmpty()) {
                function->parameterTypes += value.split(QLatin1Char(','), Qt::KeepEmptyParts);
            }
        }
    }
}
