#pragma once

#include "gdb/micommand.h"
#include "gdb/mivalue.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// What GDB's answers mean for the debug views, as plain values: the session applies them to
// its lists and the viewer's tables. Every list is bounded by what the record holds; nothing
// reads past a list's end.
class GdbReplies
{
public:
    enum class RunState
    {
        Unchanged,
        Stopped,
        Running
    };

    // Data roles of a disassembly row.
    enum Role
    {
        AddressRole = 32,
        FullNameRole = 33,
        FileNameRole = 34,
        LineRole = 35
    };

    // One row of the disassembly list; a heading names the source line of the rows below it.
    struct DisassemblyRow
    {
        QString text;
        QString address;
        QString fullName;
        QString fileName;
        QString line;
        bool heading = false;
    };

    struct Watch
    {
        QString name;
        QString expression;
        QString value;
    };

    // A value's bytes as GDB wrote them, UTF-8.
    static QString text(const MiValue& value);

    // Chunks of GDB's standard error that are expected and say nothing.
    static bool stderrNoise(const QByteArray& chunk);
    // An asynchronous record's class: "stopped", "running", or neither.
    static RunState asyncRunState(const QByteArray& asyncClass);
    // Asynchronous classes a session expects and passes over.
    static bool asyncIgnored(const QByteArray& asyncClass);

    // The views' refresh after every stop, in the order GDB answers it.
    static QList<MiCommand> refreshCommands();
    // What follows the answer "connected": the download, the refresh, the trace start and the
    // register names. The trace port is opened between the last two.
    static QList<MiCommand> connectedCommands(const QString& swoFrequency);

    static QList<DisassemblyRow> disassembly(const MiValue& data);
    // The row among `addresses` (each row's address, empty for a heading) that the program
    // counter's value starts with once the address loses the zeros after "0x"; -1 for none.
    static int programCounterRow(const QStringList& addresses, const MiValue& data);
    // Every name in its place, empty ones too: a register's number is its place here.
    static QStringList registerNames(const MiValue& data);
    static QStringList registerRows(const QStringList& names, const MiValue& data);
    static QStringList localRows(const MiValue& data);
    // A name padded for the register and locals lists, then a tab and the value.
    static QString nameValueRow(const QString& name, const QString& value);

    // "full name*line": the key of a breakpoint in the viewer's table.
    static QString breakpointKey(const QString& fullName, int line);
    // The key and number of a breakpoint GDB has set.
    static QPair<QString, int> breakpointAdded(const MiValue& data);
    // The expression and number of a watchpoint; none when GDB gave neither.
    static std::optional<QPair<QString, int>> watchpointAdded(const MiValue& data);
    static std::optional<Watch> watchAdded(const QVariant& cookie, const MiValue& data);
    // The variable name and its value.
    static QPair<QString, QString> watchValue(const QVariant& cookie, const MiValue& data);
    static QList<QPair<QString, QString>> watchValues(const MiValue& data);
    static QString outOfScope();
};
