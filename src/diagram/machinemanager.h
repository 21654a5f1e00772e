#pragma once

#include <QObject>

class CanvasWindow;
class Project;

// The window's editing companion for machines as a whole. So far it makes
// the task machine that stands behind a new task box.
class MachineManager : public QObject
{
    Q_OBJECT

public:
    explicit MachineManager(CanvasWindow* window, const char* name = nullptr);
    ~MachineManager() override;

    // Appends a task machine with the defaults of a new task and makes it
    // the current machine. The project is not marked changed here: adding
    // the box did that. False only without a project.
    bool newTask(Project* project);

private:
    CanvasWindow* m_window;
};
