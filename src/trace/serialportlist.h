#pragma once

#include <QList>
#include <QString>

// The serial ports present now, read anew on every call: the system's list
// (description, system location) and, after it, each path named in
// CORVANE_SERIAL_PORTS (":"-separated) that exists at the moment. The
// system's list never holds pseudo-terminals, so a board under qemu
// "-serial pty" is named there.
class SerialPortList
{
public:
    struct Entry
    {
        QString device; // what the system calls the device; the path for a named one
        QString port;   // the path that opens it, e.g. /dev/ttyUSB0
    };

    static QList<Entry> ports();
    // Whether a port with this path is present now.
    static bool contains(const QString& port);
};
