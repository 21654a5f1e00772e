#include "diagram/machinemanager.h"

#include "diagram/canvaswindow.h"
#include "diagram/interfacedialogs.h"
#include "dialogs/dialogrunner.h"
#include "dialogs/machinepropertiesdlgimpl.h"
#include "model/interfacemanager.h"
#include "model/machine.h"
#include "model/project.h"
#include "model/undolog.h"

#include <QFont>
#include <QWidget>

MachineManager::MachineManager(CanvasWindow* window, const char* name)
    : QObject(window->dialogParent()), m_window(window),
      m_propertiesDialog(new MachinePropertiesDlgImpl(window->dialogParent(), nullptr, true))
{
    if (name) {
        setObjectName(QString::fromLatin1(name));
    }
}

MachineManager::~MachineManager()
{
    delete m_propertiesDialog;
}

QString MachineManager::defaultTimerCode()
{
    return QStringLiteral("/* *******************************\n"
                          "** task timer action code\n"
                          "** ******************************/\n"
                          "\n"
                          "void taskTimerAction()\n"
                          "{\n"
                          "\n"
                          "\n"
                          "}\n");
}

bool MachineManager::newProject(Project* project)
{
    const QFont font = Machine::defaultFont();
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
    MachinePropertiesDlgImpl* dialog = m_propertiesDialog;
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
    if (description == machine->description && stateFont == machine->stateFont &&
        transFont == machine->transFont && arrowType == machine->arrowtype) {
        return;
    }
    project->undoLog->recordMachineChange(machine);
    machine->description = description;
    machine->stateFont = stateFont;
    machine->transFont = transFont;
    machine->arrowtype = arrowType;
    project->markChanged();
}

void MachineManager::editEvents(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || !m_interfaceDialogs) {
        return;
    }
    QStringList names = machine->inputNames;
    if (!m_interfaceDialogs->editEvents(m_window->dialogParent(), names) ||
        names == machine->inputNames) {
        return;
    }
    // The list is taken as it stands, never through a comma-joined text:
    // a name may hold what that text would split or expand.
    machine->inputNames = names;
    project->markChanged();
}

void MachineManager::editTimer(Project* project)
{
    Machine* machine = project ? project->currentMachine : nullptr;
    if (!machine || !m_interfaceDialogs) {
        return;
    }
    QString& stored = machine->interface->timer.code;
    QString code = stored.isEmpty() ? defaultTimerCode() : stored;
    if (!m_interfaceDialogs->editTimer(m_window->dialogParent(), code,
                                       machine->actionFunctionNames()) ||
        code == stored) {
        return;
    }
    stored = code;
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
