/*
 * Reads a project document into the project. parse() turns the text into events and has
 * ProjectCheck vet them against the current machine. It then settles the moore, input and output
 * counts of each machine element and hands events and counts to the PasteApplier member. Nothing
 * is applied when reading or checking fails. The m_file counts carry what one machine element read
 * into the reading of the next, also across parse calls.
 */
#include "files/xmlhandler.h"

#include "files/fileslog.h"
#include "files/folders.h"
#include "files/projectcheck.h"
#include "files/projectelements.h"
#include "files/projectxml.h"
#include "model/machine.h"
#include "model/messages.h"
#include "model/project.h"

namespace {

// Plain machines and tasks take the same count handling.
bool isMachineTag(const QString& name)
{
    return name == QLatin1String("zarn") || name == QLatin1String("zarntask");
}

} // namespace

XMLHandler::XMLHandler(Project* project, Selection* selection, bool quiet, bool createNew)
    : m_project(project), m_quiet(quiet), m_createNew(createNew),
      m_applier(project, selection, createNew)
{
}

XMLHandler::~XMLHandler() = default;

bool XMLHandler::parse(const QByteArray& text)
{
    m_error.clear();
    // Keeps the reason in m_error and the debug output, and returns false so each refusal is one
    // statement.
    auto refuse = [this](const QString& why) {
        m_error = why;
        qCDebug(lcFiles).noquote() << "xml document refused:" << why;
        return false;
    };
    if (!m_project) {
        return refuse(QStringLiteral("no project to read into."));
    }
    QList<XmlEvent> events;
    QString reason;
    if (!XmlEvents::read(text, events, reason)) {
        return refuse(reason);
    }

    ProjectCheck::Target target;
    target.reader = ProjectElements::Stream;
    target.createNew = m_createNew;
    Machine* current = m_project->currentMachine;
    target.haveCurrent = current != nullptr;
    // The check is told whether the current machine is one of the project's listed machines.
    target.currentIsTask = current && m_project->machines.contains(current);
    target.currentLive = current ? current->liveStateCount() : 0;
    // A loading handler's machine from the last document takes what stands
    // before the first machine element.
    Machine* carried = m_createNew ? m_applier.machine() : nullptr;
    if (carried) {
        target.carried = true;
        // States the carried machine may still take: 256 minus its live states, at least 0, so 250
        // live leaves 6; -1 when it is not among the listed machines.
        target.carriedBudget = m_project->machines.contains(carried)
                                   ? qMax(0, ProjectXml::maxStates - carried->liveStateCount())
                                   : -1;
    }
    ProjectCheck check(target);
    if (!check.check(events)) {
        return refuse(check.reason());
    }

    // Counts are settled before anything is applied, so a question the user declines leaves the
    // project untouched by it.
    const QList<PasteApplier::Counts> counts = settleCounts(events);
    m_applier.apply(events, counts);
    return true;
}

// The counts each machine element gives its machine, in document order. A
// count above the machine's asks first unless the handler is quiet; a
// loading handler otherwise takes the document's counts as they are. The
// machines are followed as the applier will find them: a pasted task becomes
// the current machine, and its input count follows its input names.
QList<PasteApplier::Counts> XMLHandler::settleCounts(const QList<XmlEvent>& events)
{
    struct Held
    {
        int moore = 0;
        int inputs = 0;
        int outputs = 0;
    };
    Machine* machine = m_project->currentMachine;
    bool haveCurrent = machine != nullptr;
    Held current;
    if (machine) {
        current = {machine->nummooreout, machine->numin, machine->numout};
    }

    // Held 2 against read 4, not quiet: the user is asked, and Ok makes both 4. Held 4 against
    // read 2 while pasting: -1 and held stays 4. A loading handler takes the read count, lower
    // ones included; -1 marks a count left as it is.
    auto settle = [this](int& held, int read, const char* first, const char* second) {
        if (!m_quiet && held < read) {
            const QString question = tr(first) + QLatin1Char('\n') + tr(second);
            if (confirmMessage(question) != MessageOk) {
                return -1;
            }
        } else if (!m_createNew) {
            return -1;
        }
        held = read;
        return read;
    };

    QList<PasteApplier::Counts> counts;
    // The program's version stands until a root element gives the document's own.
    double version = ProjectElements::programVersion();
    bool inMachine = false;
    bool ownLists = false;
    bool inInputNames = false;
    QString inputNames;
    Held target;
    for (const XmlEvent& event : events) {
        if (event.kind == XmlEvent::Text) {
            if (inInputNames) {
                inputNames += event.text;
            }
            continue;
        }
        const QString& name = event.name;
        if (event.kind == XmlEvent::Start) {
            if (name == QLatin1String("corvane")) {
                ProjectElements::Root root;
                ProjectElements::readRoot(root, event.attributes(), ProjectElements::Stream);
                version = root.version;
            } else if (isMachineTag(name)) {
                const bool isTask = name == QLatin1String("zarntask");
                // A task, a loading handler or no current machine means a new machine starting
                // from zero counts; otherwise the element pastes into the current machine and
                // starts from its counts.
                const bool fresh = isTask || m_createNew || !haveCurrent;
                target = fresh ? Held() : current;
                ownLists = fresh;
                inMachine = true;
                ProjectElements::MachineElement read;
                read.properties = false;
                read.version = version;
                // readMachine starts from the previous machine element's counts, and its results
                // are kept for the next one.
                read.mooreCount = m_fileMooreCount;
                read.inputCount = m_fileInputCount;
                read.outputCount = m_fileOutputCount;
                const XmlAttributes attributes = event.attributes();
                ProjectElements::readMachine(read, attributes, ProjectElements::Stream);
                m_fileMooreCount = read.mooreCount;
                m_fileInputCount = read.inputCount;
                m_fileOutputCount = read.outputCount;
                PasteApplier::Counts element;
                element.moore = settle(
                    target.moore, read.mooreCount,
                    QT_TR_NOOP("The number of moore outputs exceeds the limit of this machine."),
                    QT_TR_NOOP(
                        "Do you want to increase the number of moore outputs of the machine?"));
                element.inputs = settle(
                    target.inputs, read.inputCount,
                    QT_TR_NOOP("The number of mealy inputs exceeds the limit of this machine."),
                    QT_TR_NOOP(
                        "Do you want to increase the number of mealy inputs of the machine?"));
                element.outputs = settle(
                    target.outputs, read.outputCount,
                    QT_TR_NOOP("The number of mealy outputs exceeds the limit of this machine."),
                    QT_TR_NOOP(
                        "Do you want to increase the number of mealy outputs of the machine?"));
                counts.append(element);
            } else if (name == QLatin1String("inputnames")) {
                inputNames.clear();
                inInputNames = true;
            }
            continue;
        }
        if (name == QLatin1String("inputnames")) {
            inInputNames = false;
            // The events are the names as written; their count follows them.
            if (inMachine && ownLists) {
                // Counts commas, so "a,b,c" gives 3 and an empty text 0; only a machine with its
                // own lists takes it.
                target.inputs =
                    inputNames.isEmpty() ? 0 : int(inputNames.count(QLatin1Char(',')) + 1);
            }
        } else if (isMachineTag(name) && inMachine) {
            inMachine = false;
            // The settled counts become the current machine's for the next machine element, as the
            // applier makes a pasted task current.
            current = target;
            haveCurrent = true;
        }
    }
    return counts;
}
