/*
 * Asks a link source for its serial ports.
 */
#include "trace/tracelinkparts.h"

QList<SerialPortList::Entry> presentSerialPorts(const TraceLinkSource& links)
{
    // No reason is asked for; an empty source or a null table gives an empty list.
    const TraceLinkParts* parts = links ? links(nullptr) : nullptr;
    return parts ? parts->serialPorts() : QList<SerialPortList::Entry>();
}
