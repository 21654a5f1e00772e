/*
 * Carries out the window's machine-level edits: the connection machine of a new project, new task
 * machines, the settings dialog, and a task's interface items through the InterfaceDialogs seam.
 * Each edit takes the current machine, runs a dialog, compares what it returns with the model, and
 * writes back and calls markChanged only on a real change. Event edits also rename the matching
 * transitions and then either clear the undo log or add one record to it. A single settings dialog
 * is made on first use and shared by every later call.
 */
#include "diagram/machinemanager.h"

#include "codegen/functionbody.h"
#include "diagram/canvaswindow.h"
#include "diagram/interfacedialogs.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/functiontext.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "model/gstate.h"
#include "model/gtransition.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/transitioninfo.h"
#include "model/undolog.h"

#include <QFont>
#include <QSet>
#include <QWidget>

MachineManager::MachineManager(CanvasWindow* window, const char* name)
    : QObject(window->dialogParent()), m_window(window)
{
    if (name) {
        setObjectName(QString::fromLatin1(name));
    }
}

MachinePropertiesDlgImpl* MachineManager::propertiesDialog()
{
    // Made again only while the QPointer is null: on first use, or after the dialog has been
    // destroyed.
    if (!m_propertiesDialog)
        m_propertiesDialog = new MachinePropertiesDlgImpl(m_window->dialogParent(), nullptr, true);
    return m_propertiesDialog;
}

MachineManager::~MachineManager()
{
    // The QPointer is null when the parent has already deleted the dialog, and deleting null does
    // nothing.
    delete m_propertiesDialog;
}

QString MachineManager::defaultTimerCode()
{
    // An empty body inside the usual banner and head.
    return timerText(QString());
}

QString MachineManager::timerText(const QString& body)
{
    return FunctionText::withBanner(QStringLiteral("task timer action code"),
                                    QStringLiteral("void taskTimerAction()"), body);
}

bool MachineManager::newProject(Project* project)
{
    const QFont font = Machine::defaultFont();
    // Both fonts start as the machine default.
    project->newZarnMachine(QStringLiteral("zarn"), QStringLiteral("1.0"), QString(),
                            QStringLiteral("corvane"), 0, 0, QString(), 0, QString(), 0, QString(),
                            font, font, 4, false);
    return true;
}

bool MachineManager::newTask(Project* project)
{
    if (!project) {
        return false;
    }
    // Every task bears this machine name; users tell tasks apart by the
    // names of their boxes.
    const QFont font = Machine::defaultFont();
    project->newMachine(QStringLiteral("COMPONET"), QStringLiteral("1.0"), QString(), QString(), 0,
                        0, QString(), 0, QString(), 0, QString(), font, font, 4, true);
    return true;
}

void MachineManager::editMachine(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine) {
        return;
    }
    MachinePropertiesDlgImpl* dialog = propertiesDialog();
    // One dialog serves the project and the tasks; only its title differs.
    dialog->setWindowTitle(machine == project->zarnMachine ? tr("Project setting")
                                                           : tr("Task setting"));
    dialog->setDescription(machine->description);
    dialog->setStateFont(machine->stateFont);
    dialog->setTransFont(machine->transFont);
    dialog->setArrowType(machine->arrowtype);
    if (DialogRunner::exec(dialog) != QDialog::Accepted) {
        return;
    }
    const QString description = dialog->description();
    const QFont stateFont = dialog->stateFont();
    const QFont transFont = dialog->transFont();
    const int arrowType = dialog->arrowType();
    // When all four values are unchanged, no undo record is taken and the project is not marked.
    if (description == machine->description && stateFont == machine->stateFont &&
        transFont == machine->transFont && arrowType == machine->arrowtype) {
        return;
    }
    // Recorded before any field is overwritten, so the record holds the old values.
    project->undoLog->recordMachineChange(machine);
    machine->description = description;
    machine->stateFont = stateFont;
    machine->transFont = transFont;
    machine->arrowtype = arrowType;
    project->markChanged();
}

namespace {

// Gives every transition of the task whose event was renamed its new
// name, all at once so that a swap swaps. Removed events keep their
// transitions for the checks before generation. True when any changed.
bool renameTransitionEvents(Machine* machine, const QMap<QString, QString>& renames)
{
    // The outgoing lists of every state plus the phantom state. The seen set stops an edge listed
    // twice from being renamed twice, which would undo a swap.
    QList<GState*> owners = machine->states;
    owners.append(machine->phantomState);
    QSet<GTransition*> seen;
    bool renamed = false;
    for (GState* owner : std::as_const(owners)) {
        if (!owner)
            continue;
        for (GTransition* edge : std::as_const(owner->outgoing)) {
            if (!edge || !edge->info || seen.contains(edge))
                continue;
            seen.insert(edge);
            const QString event = edge->info->inputText();
            // Each edge is looked up once, by its name from before the edit. With renames {a: b,
            // b: a}, an edge on a gets b and an edge on b gets a.
            const QString target = renames.value(event);
            if (!renames.contains(event) || target.isEmpty() || target == event)
                continue;
            edge->info->setInputText(target, -1);
            renamed = true;
        }
    }
    return renamed;
}

} // namespace

void MachineManager::editEvents(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || !m_interfaceDialogs) {
        return;
    }
    QStringList names = machine->inputNames;
    QMap<QString, QString> renames;
    if (!m_interfaceDialogs->editEvents(m_window->dialogParent(), names, renames)) {
        return;
    }
    bool renaming = false;
    // A rename counts only when its target is non-empty and differs from its key. Removals show up
    // as a change in the name list instead.
    for (auto it = renames.cbegin(); it != renames.cend(); ++it)
        renaming = renaming || (!it.value().isEmpty() && it.value() != it.key());
    if (names == machine->inputNames && !renaming) {
        return;
    }
    // Undo records hold the transitions' old event names, so once a rename
    // reached a transition none of them can be replayed.
    if (renameTransitionEvents(machine, renames)) {
        if (project->undoLog)
            project->undoLog->clear();
    } else if (project->undoLog) {
        project->undoLog->recordMachineChange(machine);
    }
    // The list is taken as it stands, never through a comma-joined text:
    // a name may hold what that text would split or expand.
    machine->inputNames = names;
    // Kept equal to the length of the list.
    machine->numin = int(names.size());
    project->markChanged();
}

void MachineManager::editTimer(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || !m_interfaceDialogs) {
        return;
    }
    QString& stored = machine->interface->timer.code;
    // The dialog edits the whole function, banner and head included; only the body is kept.
    QString code = timerText(stored);
    if (!m_interfaceDialogs->editTimer(m_window->dialogParent(), code,
                                       machine->actionFunctionNames())) {
        return;
    }
    // When no body can be found in the edited text, the stored code stays as it was.
    const std::optional<QString> body = functionBody(code);
    // The comparison uses the stored form, so an edit that only touches the banner or head changes
    // nothing.
    if (!body || FunctionText::storedBody(*body) == stored) {
        return;
    }
    stored = FunctionText::storedBody(*body);
    project->markChanged();
}

void MachineManager::editBlock(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || !m_interfaceDialogs) {
        return;
    }
    QString code = machine->block;
    if (!m_interfaceDialogs->editBlock(m_window->dialogParent(), code,
                                       machine->actionFunctionNames()) ||
        code == machine->block) {
        return;
    }
    machine->block = code;
    project->markChanged();
}

void MachineManager::editSignals(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (machine && m_interfaceDialogs &&
        m_interfaceDialogs->editSignals(m_window->dialogParent(), machine)) {
        project->markChanged();
    }
}

void MachineManager::editSlots(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (machine && m_interfaceDialogs &&
        m_interfaceDialogs->editSlots(m_window->dialogParent(), machine)) {
        project->markChanged();
    }
}
