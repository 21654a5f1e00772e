#pragma once

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class GenerationChecks;
class Machine;
class TaskSource;

// Writes a task's read-back source into the task: block, events, timer, signals and
// slots, the entry and exit code of its live states and the code of their live
// transitions; then removes what refers to a vanished event, signal or slot. The project
// is marked changed exactly when the task changed.
class ReadBack
{
    Q_DECLARE_TR_FUNCTIONS(ReadBack)

public:
    // The most events a task has: the kernel's event word has 32 bits.
    static constexpr int maxEvents = 32;

    // One event gone from the text and one new event in its place of the event list,
    // while no handler of the old one is left: the user renamed it.
    struct EventRename
    {
        QString from;
        QString to;
        bool found() const { return !from.isEmpty(); }
    };
    static EventRename eventRename(const Machine* task, const TaskSource& source);

    // The transitions and connections that reading `source` back would mark deleted, one
    // line each; a renamed event's transitions follow the new name and are not listed.
    static QStringList removals(const Machine* task, const TaskSource& source);

    // Nothing changes for a source with refusals. Takes the source's signal and slot
    // records. A renamed event takes its transitions along (deleted ones too) and says so
    // in the source's notes. Returns whether the task changed.
    static bool apply(Machine* task, TaskSource& source, GenerationChecks& checks);
    // A text that cannot be read back: kept whole as the block, the task marked dirty.
    // Returns whether the task changed.
    static bool keepRaw(Machine* task, const QString& text);
};
