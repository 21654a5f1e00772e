#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include "dialogs/machinepropertiesdlgimpl.h"

class CanvasWindow;
class InterfaceDialogs;
class Project;

// The window's editing companion for a machine as a whole: the task machine
// behind a new task box, the connection machine of a new project, the settings of the shown machine
// (a task's in its state view, the project's in the connection view) and the dialogs of a task's
// interface items.
//
// An edit that changes the model marks the project changed and emits
// signalChanged() once; a confirmed dialog that changed nothing leaves no
// trace, and Cancel changes nothing.
class MachineManager : public QObject
{
    Q_OBJECT

public:
    explicit MachineManager(CanvasWindow* window, const char* name = nullptr);
    ~MachineManager() override;

    // Gives the project its connection machine "zarn", which becomes current.
    bool newProject(Project* project);
    // Appends a task machine with the defaults of a new task and makes it
    // the current machine. The project is not marked changed here: adding
    // the box did that. False only without a project.
    bool newTask(Project* project);

    // The settings dialog of the current machine: description, fonts and
    // arrow type. One undo record when anything changed.
    void editMachine(Project* project);
    // The interface items of the current machine, through the interface
    // dialogs; without them these do nothing.
    void editEvents(Project* project);
    void editTimer(Project* project);
    void editBlock(Project* project);
    void editSignals(Project* project);
    void editSlots(Project* project);

    // Not owned; null until the code-entry dialogs exist.
    void setInterfaceDialogs(InterfaceDialogs* dialogs) { m_interfaceDialogs = dialogs; }
    // Made at the first use and reused for every call.
    MachinePropertiesDlgImpl* propertiesDialog();

    // What the timer dialog proposes for a task without timer code.
    static QString defaultTimerCode();
    // The timer function as its dialog shows it: the banner, the head and
    // the stored body.
    static QString timerText(const QString& body);

private:
    CanvasWindow* m_window;
    // The window is its parent too; should the window go first, it clears.
    QPointer<MachinePropertiesDlgImpl> m_propertiesDialog;
    InterfaceDialogs* m_interfaceDialogs = nullptr;
};
