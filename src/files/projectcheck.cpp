/*
 * Checks a document's events against the shape and bounds that the chosen reader will see, before
 * any model change. Events come as a list (check), from a DOM walk, or one at a time through feed.
 * start pushes each element's name on m_open, or an empty name when the reader skips it, and end
 * pops it. text collects name lists and transition ends, and end checks them once they are
 * complete. A machine element sets a budget of states, and each state start draws on it. After a
 * paste, the machine's end updates the target, so the next machine element is counted against what
 * this one left. The first failure stores a reason and stops the feed.
 */
#include "files/projectcheck.h"

#include "files/projectelements.h"
#include "files/projectxml.h"

namespace {

// Both machine kinds pass through the same checks; only the state budget set in startTaken tells
// them apart.
bool isMachineTag(const QString& name)
{
    return name == QLatin1String("zarn") || name == QLatin1String("zarntask");
}

} // namespace

// A carried machine gives content before the first machine element a place to go, so that content
// is checked from the start against the budget the caller passed.
ProjectCheck::ProjectCheck(const Target& target)
    : m_target(target), m_version(ProjectElements::programVersion())
{
    if (target.carried) {
        m_machineSet = true;
        m_budget = target.carriedBudget;
    }
}

// Only the latest reason is kept; returning false lets callers write return fail(...).
bool ProjectCheck::fail(const QString& why)
{
    m_reason = why;
    return false;
}

// The prefix names the last machine element opened, e.g. zarn "A": no machine to paste into.
// m_where is not cleared at a machine's end, so later failures still carry that prefix.
bool ProjectCheck::failHere(const QString& why)
{
    return fail(m_where.isEmpty() ? why : m_where + QLatin1String(": ") + why);
}

// In a list every element reaches start, and skipped ones are pushed as empty names. The first
// Stop, from a refused start or end, ends the check with false.
bool ProjectCheck::check(const QList<XmlEvent>& events)
{
    m_open.clear();
    for (const XmlEvent& event : events) {
        if (feed(event) == XmlEvents::Next::Stop) {
            return false;
        }
    }
    return true;
}

// m_walking lets start answer Skip, so the walk leaves out untaken subtrees and their ends never
// reach end. It is reset afterwards, so a later list or feed pushes empty names instead.
bool ProjectCheck::check(const QDomElement& root)
{
    m_open.clear();
    m_walking = true;
    const bool passed =
        XmlEvents::walk(root, [this](const XmlEvent& event) { return feed(event); });
    m_walking = false;
    return passed;
}

// Text never refuses; only a start or an end can stop the document.
XmlEvents::Next ProjectCheck::feed(const XmlEvent& event)
{
    switch (event.kind) {
    case XmlEvent::Start:
        return start(event);
    case XmlEvent::End:
        return end(event) ? XmlEvents::Next::Go : XmlEvents::Next::Stop;
    case XmlEvent::Text:
        text(event.text);
        break;
    }
    return XmlEvents::Next::Go;
}

// At this point m_open holds the ancestors, not the element itself. Example: corvane > zarn >
// transition > from arrives at depth 3 with m_open = [corvane, zarn, transition], so it is taken.
// A from inside a state at the same depth is refused, since m_open.at(2) is then state.
bool ProjectCheck::takes(const XmlEvent& event)
{
    if (m_target.reader != ProjectElements::Dom) {
        return true;
    }
    // The DOM reader's places: machines below the root, their children, and
    // the ends of their transitions.
    const QString& name = event.name;
    switch (event.depth) {
    case 0:
        return name == QLatin1String("corvane");
    case 1:
        return isMachineTag(name);
    case 2:
        return m_inMachine;
    case 3:
        return m_inMachine && m_open.size() == 3 && m_open.at(2) == QLatin1String("transition") &&
               (name == QLatin1String("from") || name == QLatin1String("to"));
    default:
        return false;
    }
}

// Used for both from and to: the text gathered between the tags is read as a number and must lie
// in 0..maxCode, the range that state codes are held to as well.
bool ProjectCheck::checkCode(const QString& what, const QString& text)
{
    const int code = ProjectXml::toInt(text);
    if (code < 0 || code > ProjectXml::maxCode) {
        return failHere(
            QStringLiteral("%1 code %2 is outside 0..%3").arg(what, text).arg(ProjectXml::maxCode));
    }
    return true;
}

XmlEvents::Next ProjectCheck::start(const XmlEvent& event)
{
    if (!takes(event)) {
        // A walked document leaves out what the reader does not take; in a
        // list the element stays on the stack as an empty name, so its end
        // is ignored too.
        if (m_walking) {
            return XmlEvents::Next::Skip;
        }
        m_open.append(QString());
        return XmlEvents::Next::Go;
    }
    m_open.append(event.name);
    return startTaken(event) ? XmlEvents::Next::Go : XmlEvents::Next::Stop;
}

bool ProjectCheck::startTaken(const XmlEvent& event)
{
    const QString& name = event.name;
    const unsigned reader = m_target.reader;
    const XmlAttributes attributes = event.attributes();
    QString why;
    if (name == QLatin1String("corvane")) {
        if (!ProjectElements::checkBounds(name, attributes, reader, m_version, why)) {
            return fail(why);
        }
        // Only the streaming reader takes the document's version. Elements after the root are then
        // checked against the vocabulary of that version; until then m_version is the program's
        // own.
        if (reader == ProjectElements::Stream && attributes.has(u"version")) {
            m_version = ProjectXml::toReal(attributes.value(u"version"));
        }
        return true;
    }
    if (isMachineTag(name)) {
        m_where = QStringLiteral("%1 \"%2\"").arg(name, attributes.value(u"name"));
        // One machine element inside another would install one machine twice.
        if (m_inMachine) {
            return failHere(QStringLiteral("machine element inside a machine element"));
        }
        // A task starts a fresh machine of at most maxStates, and a new plain machine has no
        // limit. A paste draws on the current machine's room: a current task holding maxStates - 2
        // live states leaves a budget of 2, and qMax keeps it at 0 when the task already holds
        // more.
        const bool isTask = name == QLatin1String("zarntask");
        if (isTask) {
            m_budget = ProjectXml::maxStates;
        } else if (m_target.createNew) {
            m_budget = -1;
            m_hasConnectionMachine = true;
        } else {
            if (!m_target.haveCurrent) {
                return failHere(QStringLiteral("no machine to paste into"));
            }
            m_budget =
                m_target.currentIsTask ? qMax(0, ProjectXml::maxStates - m_target.currentLive) : -1;
        }
        m_spanIsTask = isTask;
        m_spanStates = 0;
        m_inMachine = true;
        m_machineSet = true;
        // The name-list and state-name flags start cleared for each machine, so text still being
        // collected from an earlier span does not go into this one.
        m_inInputNames = m_inOutputNames = m_inMooreNames = m_inStateName = false;
        if (!ProjectElements::checkBounds(name, attributes, reader, m_version, why)) {
            return failHere(why);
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
        // States are counted only where the reader will place them: outside a machine element they
        // count only while a carried or earlier machine takes them. A budget of 0 refuses, a
        // positive budget shrinks by one, and a negative budget stays unlimited.
        if (m_machineSet) {
            if (m_budget == 0) {
                return failHere(
                    QStringLiteral("more than %1 states in a task").arg(ProjectXml::maxStates));
            }
            if (m_budget > 0) {
                --m_budget;
            }
            ++m_spanStates;
        }
    } else if (name == QLatin1String("transition")) {
        m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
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
    }
    // Other elements are held to their attribute bounds only where their contents go into a
    // machine; elements whose contents go nowhere are not.
    if (m_machineSet && !ProjectElements::checkBounds(name, attributes, reader, m_version, why)) {
        return failHere(why);
    }
    return true;
}

bool ProjectCheck::end(const XmlEvent& event)
{
    // An end with no open element, or with the empty name of a skipped element, is accepted
    // without checks.
    const QString name = m_open.isEmpty() ? QString() : m_open.takeLast();
    if (name.isEmpty()) {
        return true;
    }
    if (isMachineTag(name)) {
        m_inMachine = false;
        // A paste takes nothing from outside its machine elements, and the
        // DOM reader nothing from outside any machine element.
        if (!m_target.createNew || m_target.reader == ProjectElements::Dom) {
            m_machineSet = false;
        }
        // After a paste span the target becomes what the reader will then find as current. A
        // pasted task replaces it with its own state count, and a plain machine adds its states.
        // Example: a current plain machine with 5 states and a pasted zarn with 3 give currentLive
        // 8.
        if (!m_target.createNew) {
            if (m_spanIsTask) {
                m_target.haveCurrent = true;
                m_target.currentIsTask = true;
                m_target.currentLive = m_spanStates;
            } else {
                m_target.currentLive += m_spanStates;
            }
        }
    } else if (name == QLatin1String("inputnames")) {
        m_inInputNames = false;
        // Names are separated by commas, so n commas hold n + 1 events and an empty text holds
        // none. Example: a,b,c gives 3.
        const qsizetype events =
            m_inputNames.isEmpty() ? 0 : m_inputNames.count(QLatin1Char(',')) + 1;
        if (m_machineSet && events > ProjectXml::maxEvents) {
            return failHere(
                QStringLiteral("%1 events, more than %2").arg(events).arg(ProjectXml::maxEvents));
        }
    } else if (name == QLatin1String("outputnames") || name == QLatin1String("outputnames_moore")) {
        // Output and Moore lists share one bound and one check; the conditional clears whichever
        // collecting flag belongs to the list being closed.
        const bool outputs = name == QLatin1String("outputnames");
        (outputs ? m_inOutputNames : m_inMooreNames) = false;
        const QString& names = outputs ? m_outputNames : m_mooreNames;
        if (m_machineSet &&
            ProjectXml::expandedNameCount(names, ProjectXml::maxOutputs) > ProjectXml::maxOutputs) {
            return failHere(QStringLiteral("%1 holds more than %2 names")
                                .arg(name)
                                .arg(ProjectXml::maxOutputs));
        }
    } else if (name == QLatin1String("state")) {
        m_inStateName = false;
    } else if (name == QLatin1String("transition")) {
        // Closing a transition clears all of its collecting flags, so later text is not taken as
        // its ends or conditions.
        m_inFrom = m_inTo = m_inInputs = m_inOutputs = false;
    } else if (name == QLatin1String("from")) {
        m_inFrom = false;
        // Each end is checked only after its whole text has arrived, since the text can come in
        // several chunks.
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
    Q_UNUSED(event);
    return true;
}

void ProjectCheck::text(QStringView chunk)
{
    // The readers' order: the first collecting text takes the chunk.
    if (m_inInputNames) {
        // Chunks are appended, because one element's text may arrive split across several events.
        m_inputNames += chunk;
    } else if (m_inOutputNames) {
        m_outputNames += chunk;
    } else if (m_inMooreNames) {
        m_mooreNames += chunk;
    } else if (m_inStateName || m_inInputs || m_inOutputs) {
        // Collected by the readers, but no number is read from them.
    } else if (m_inFrom) {
        m_from += chunk;
    } else if (m_inTo) {
        m_to += chunk;
    }
}
