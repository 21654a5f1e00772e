/*
 * Fills the table of trace-link constructors from the classes linked into this binary. Linked
 * builds use that table directly, and the module exports the same table through a C entry point.
 */
#include "trace/serial.h"
#include "trace/swolink.h"
#include "trace/tracelinkparts.h"

#include <QtGlobal>

const TraceLinkParts& linkedTraceLinkParts()
{
    // The table is built at the first call, so every source and the module entry hand out the same
    // object.
    static const TraceLinkParts parts = [] {
        TraceLinkParts table;
        table.serialPorts = &SerialPortList::ports;
        table.serialPort = [](const QString& portName, int baudRate,
                              QObject* parent) -> SerialChannel* {
            return new Serial(portName, baudRate, parent);
        };
        table.swoLink = [](QObject* parent) -> SwoChannel* { return new SwoLink(parent); };
        return table;
    }();
    return parts;
}

TraceLinkSource linkedTraceLinks()
{
    // A linked table is always there, so the reason argument is never written.
    return [](QString*) { return &linkedTraceLinkParts(); };
}

// The module's entry, named by traceLinkPartsEntry.
extern "C" Q_DECL_EXPORT const TraceLinkParts* corvaneTraceLinkParts()
{
    return &linkedTraceLinkParts();
}
