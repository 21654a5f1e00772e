#pragma once

#include <QRandomGenerator>
#include <QTcpServer>

// Two free loopback ports of four digits, the second one above the first: a GDB server's
// port and its trace port. 0 when none was found.
inline quint16 freePortPair()
{
    for (quint16 port = quint16(4000 + QRandomGenerator::global()->bounded(5000)); port < 9990;
         port += 2) {
        QTcpServer first;
        QTcpServer second;
        if (first.listen(QHostAddress::LocalHost, port) &&
            second.listen(QHostAddress::LocalHost, quint16(port + 1)))
            return port;
    }
    return 0;
}
