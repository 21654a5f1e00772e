#pragma once

#include "analysis/blockcode.h"
#include "model/interface.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// What one task's C text holds, as the declaration reader found it: the pieces the task
// model keeps, the ranges that are not block code, and what breaks the naming contract.
// The signal and slot records belong to the value until they are taken.
class TaskSource
{
public:
    // A declaration that cannot be read back without losing it: its function, and the line
    // and character column (from 1) where the words the reason quotes start, or where the
    // declaration or the part the reason names does.
    struct Refusal
    {
        QString function;
        int line = 0;
        int column = 0;
        QString reason;
    };

    TaskSource() = default;
    TaskSource(TaskSource&&) = default;
    TaskSource& operator=(TaskSource&&) = default;

    // Event names in the order first found, each once.
    QStringList events;
    bool hasTimer = false;
    QString timerCode;
    std::vector<std::unique_ptr<Interface>> signalFunctions;
    std::vector<std::unique_ptr<Interface>> slotFunctions;
    // Entry, exit and handler bodies by the full function name; an empty body is "". A hash:
    // a task has thousands, and their names share long prefixes that slow an ordered map.
    QHash<QString, QString> bodies;
    // Enumerations outside the generated ones: name -> enumerators joined by ",".
    QMap<QString, QString> enumValues;
    // Configurable variables: name -> type, then ",name,line,column,length" per reference.
    QMap<QString, QString> cfgValues;
    QList<CutRange> cutRanges;
    QList<Refusal> refusals;
    QString block;
    // What the reading did that the user should hear of, one line each.
    QStringList notes;

    bool refused() const { return !refusals.isEmpty(); }
    // The records, which the caller owns from then on; the value keeps none.
    QList<Interface*> takeSignals();
    QList<Interface*> takeSlots();
};
