/*
 * Hands a TaskSource's signal and slot records out as raw pointers, emptying its list so the
 * source keeps no ownership.
 */
#include "analysis/tasksource.h"

namespace {

QList<Interface*> release(std::vector<std::unique_ptr<Interface>>& list)
{
    QList<Interface*> taken;
    for (auto& record : list) {
        taken << record.release();
    }
    list.clear();
    return taken;
}

} // namespace

QList<Interface*> TaskSource::takeSignals()
{
    return release(signalFunctions);
}

QList<Interface*> TaskSource::takeSlots()
{
    return release(slotFunctions);
}
