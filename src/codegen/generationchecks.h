#pragma once

#include "model/selection.h"

#include <QObject>
#include <QPointer>

class Machine;
class Project;

// Keeps a project fit for generation: removes what refers to events, signals or slots a task
// no longer has, and marks the tasks written for another STM32 series than the project's.
// The window hears of it through the signals; the canvas selection, when one is given, is
// kept in step with the selected flags.
//
// Removal sets the deleted flag and marks the project changed, but records no undo: undoing
// such a removal alone would bring back a transition for an event that is gone.
class GenerationChecks : public QObject
{
    Q_OBJECT

public:
    explicit GenerationChecks(Project* project, QObject* parent = nullptr);

    void setSelection(Selection* selection) { m_selection = selection; }

    void checkMachineZarn(Machine* task);
    // True when every task fits the project's series; the others' task boxes are selected.
    bool checkMachineFramework();

signals:
    void logError(const QString& text);
    void repaintCanvas();
    void updateAll();

private:
    Project* m_project;
    QPointer<Selection> m_selection;
};
