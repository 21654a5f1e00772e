#include "machinemanager.h"

#include "canvaswindow.h"
#include "machine.h"
#include "project.h"

#include <QFont>
#include <QWidget>

namespace {

QFont newMachineFont()
{
    QFont font(QStringLiteral("Helvetica"), 8);
    font.setStyleHint(QFont::SansSerif, QFont::PreferDefault);
    return font;
}

} // namespace

MachineManager::MachineManager(CanvasWindow* window, const char* name)
    : QObject(window->dialogParent()), m_window(window)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

MachineManager::~MachineManager() = default;

bool MachineManager::newTask(Project* project)
{
    if (!project)
        return false;
    // Every task bears this machine name; users tell tasks apart by the
    // names of their boxes.
    const QFont font = newMachineFont();
    project->newMachine(QStringLiteral("COMPONET"), QStringLiteral("1.0"), QString(), QString(), 0,
                        0, QString(), 0, QString(), 0, QString(), font, font, 4, true);
    return true;
}
