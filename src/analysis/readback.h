#pragma once

#include <QCoreApplication>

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

    // Nothing changes for a source with refusals. Takes the source's signal and slot
    // records. Returns whether the task changed.
    static bool apply(Machine* task, TaskSource& source, GenerationChecks& checks);
    // A text that cannot be read back: kept whole as the block, the task marked dirty.
    // Returns whether the task changed.
    static bool keepRaw(Machine* task, const QString& text);
};
