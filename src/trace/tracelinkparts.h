#pragma once

#include "trace/serialportlist.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class SerialChannel;
class SwoChannel;

// The trace's links to a board, the parts that need Qt SerialPort and Qt Network: the
// serial ports present, a serial port and the SWO trace port. The program opens them from
// a module of their own when a trace is configured or started or a debug session opens its
// trace port (see shell/tracelinkmodule.h), so its start loads neither library; tests and
// benchmarks link them. A module whose version differs comes from another build and is
// refused.
struct TraceLinkParts
{
    static constexpr int currentVersion = 1;

    int version = currentVersion;
    QList<SerialPortList::Entry> (*serialPorts)() = nullptr;
    // Made with the parent as their parent, closed.
    SerialChannel* (*serialPort)(const QString& portName, int baudRate, QObject* parent) = nullptr;
    SwoChannel* (*swoLink)(QObject* parent) = nullptr;

    bool complete() const { return serialPorts && serialPort && swoLink; }
};

// The name under which the module exports its only entry, a function taking nothing and
// returning the module's table.
inline constexpr char traceLinkPartsEntry[] = "corvaneTraceLinkParts";
using TraceLinkPartsEntry = const TraceLinkParts* (*)();

// Where the links come from: the parts, or null with the reason why there are none.
using TraceLinkSource = std::function<const TraceLinkParts*(QString* reason)>;

// The links of the program they are linked into (trace/linkedtracelinks.cpp): the module's
// table, and the source of the classes' defaults, which only tests and benchmarks take.
const TraceLinkParts& linkedTraceLinkParts();
TraceLinkSource linkedTraceLinks();

// The serial ports the source finds now; none without links (the source logs why).
QList<SerialPortList::Entry> presentSerialPorts(const TraceLinkSource& links);
