#pragma once

#include "codegen/tasksourcetext.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

class GState;
class Machine;
class PartText;
class Project;

// Turns the tasks of a project into the text parts the generators beside the kernel write
// from: one PartText per live task box, filled from its task, then linked across the
// connections (the signal belongs to the start box's task, the slot to the end box's).
// Identifiers are built from numbers: m<id>_..., state codes and event numbers.
//
// User texts are bodies and stand as they are; heads are built from the names here. A
// transition that cannot have a function of its own (an event the task lacks, a second one
// on the same state and event) is left out and named in warnings(). Reads the model only.
class TaskCollector
{
    Q_DECLARE_TR_FUNCTIONS(TaskCollector)

public:
    // The Arduino dialect makes every wrapper and signal prototype plainly "static".
    explicit TaskCollector(Project* project,
                           TaskSourceText::Dialect dialect = TaskSourceText::Dialect::Makefile);

    // The linked parts of every live task box, in box order; the caller owns them.
    QList<PartText*> collectProject();
    // Fills the parts of one task; the parts' taskId is set before.
    void collectTask(Machine* task, PartText* parts);
    void collectState(GState* state, PartText* parts);

    QStringList warnings() const { return m_warnings; }

private:
    void link(const QList<PartText*>& parts);

    Project* m_project;
    TaskSourceText::Dialect m_dialect;
    Machine* m_task = nullptr;
    QStringList m_warnings;
};
