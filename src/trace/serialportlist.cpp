/*
 * Builds the present port list, system ports first, then existing unlisted paths from
 * CORVANE_SERIAL_PORTS; contains() searches a fresh list.
 */
#include "trace/serialportlist.h"

#include <QFileInfo>
#include <QSerialPortInfo>

QList<SerialPortList::Entry> SerialPortList::ports()
{
    QList<Entry> list;
    const QList<QSerialPortInfo> infos = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : infos) {
        list.append({info.description(), info.systemLocation()});
    }
    // Empty pieces, from doubled or trailing colons, are dropped.
    const QStringList named =
        qEnvironmentVariable("CORVANE_SERIAL_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString& path : named) {
        bool listed = false;
        for (const Entry& entry : list) {
            listed = listed || entry.port == path;
        }
        // A path the system already lists is skipped; a named one uses its path as its
        // description.
        if (!listed && QFileInfo::exists(path)) {
            list.append({path, path});
        }
    }
    return list;
}

bool SerialPortList::contains(const QString& port)
{
    // Rebuilt on every call, so the answer holds for this moment only.
    const QList<Entry> list = ports();
    for (const Entry& entry : list) {
        if (entry.port == port) {
            return true;
        }
    }
    return false;
}
