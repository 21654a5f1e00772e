/*
 * Turns parsed GDB machine-interface replies into what the views show, and lists the command
 * batches for refreshing and for a new connection. Each parser takes an MiValue tree, collects
 * fields by name through findAll, find or findBelow, and pairs parallel lists by position.
 */
#include "gdb/gdbreplies.h"

#include "gdb/gdbcommands.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

QList<MiValue> all(const MiValue& data, const QByteArray& name)
{
    QList<MiValue> found;
    data.findAll(name, found);
    return found;
}

} // namespace

QString GdbReplies::text(const MiValue& value)
{
    return QString::fromUtf8(value.data());
}

bool GdbReplies::stderrNoise(const QByteArray& chunk)
{
    // Only this exact line, or a chunk starting with "BFD: reopening", counts as noise; the same
    // text split across chunks does not.
    return chunk == "Undefined command: \"bb\".  Try \"help\".\n" ||
           chunk.startsWith("BFD: reopening");
}

GdbReplies::RunState GdbReplies::asyncRunState(const QByteArray& asyncClass)
{
    if (asyncClass == "stopped")
        return RunState::Stopped;
    if (asyncClass == "running")
        return RunState::Running;
    return RunState::Unchanged;
}

bool GdbReplies::asyncIgnored(const QByteArray& asyncClass)
{
    static const QByteArrayList ignored = {
        "library-loaded",       "library-unloaded",     "thread-group-added",
        "thread-group-created", "thread-group-started", "thread-created",
        "thread-group-exited",  "thread-exited",        "thread-selected",
        "breakpoint-modified",  "breakpoint-created",   "breakpoint-deleted"};
    return ignored.contains(asyncClass);
}

QList<MiCommand> GdbReplies::refreshCommands()
{
    return {GdbCommands::disassembly(), GdbCommands::getPC(), GdbCommands::registerValues(),
            GdbCommands::locals(), GdbCommands::updateAllWatchValues()};
}

QList<MiCommand> GdbReplies::connectedCommands(const QString& swoFrequency)
{
    // Load comes first, then the five refresh commands, then the SWO start with the given
    // frequency appended as text, and the register names last.
    QList<MiCommand> commands{GdbCommands::load()};
    commands << refreshCommands();
    commands << GdbCommands::command(QLatin1String("monitor swo start 0 ") + swoFrequency);
    commands << GdbCommands::registerNames();
    return commands;
}

QList<GdbReplies::DisassemblyRow> GdbReplies::disassembly(const MiValue& data)
{
    QList<DisassemblyRow> rows;
    // Each source line becomes a heading row ">file:line" followed by one row per instruction, and
    // every such row carries the file, full name and line of its heading.
    for (const MiValue& source : all(data, "src_and_asm_line")) {
        const QString line = text(source.findBelow("line"));
        const QString file = text(source.findBelow("file"));
        const QString fullName = text(source.findBelow("fullname"));
        DisassemblyRow heading;
        heading.text = QLatin1Char('>') + file + QLatin1Char(':') + line;
        heading.heading = true;
        rows << heading;
        const QList<MiValue> addresses = all(source, "address");
        const QList<MiValue> instructions = all(source, "inst");
        // Addresses and instructions pair by position, and a surplus in either list is dropped.
        const qsizetype count = qMin(addresses.size(), instructions.size());
        for (qsizetype i = 0; i < count; ++i) {
            DisassemblyRow row;
            row.address = text(addresses.at(i));
            row.text = row.address + QLatin1String("        ") + text(instructions.at(i));
            row.fullName = fullName;
            row.fileName = file;
            row.line = line;
            rows << row;
        }
    }
    return rows;
}

int GdbReplies::programCounterRow(const QStringList& addresses, const MiValue& data)
{
    // Leading zeros are dropped from each row's address before the prefix test: "0x08000124"
    // becomes "0x8000124", which matches a value such as "0x8000124 <main+4>". Empty entries are
    // skipped, and the result is -1 when no row matches.
    static const QRegularExpression leadingZeros(QStringLiteral("0x0*"));
    const QString value = text(data.find("value"));
    for (int i = 0; i < addresses.size(); ++i) {
        if (addresses.at(i).isEmpty())
            continue;
        QString address = addresses.at(i);
        address.replace(leadingZeros, QStringLiteral("0x"));
        if (value.startsWith(address))
            return i;
    }
    return -1;
}

QStringList GdbReplies::registerNames(const MiValue& data)
{
    QStringList names;
    for (const MiValue& name : data.find("register-names"))
        names << text(name);
    return names;
}

QStringList GdbReplies::registerRows(const QStringList& names, const MiValue& data)
{
    QStringList rows;
    // Without names no value can be labelled, so nothing is returned.
    if (names.isEmpty())
        return rows;
    // Each entry's number indexes names, so number 13 takes names[13]. An entry is dropped when
    // its number is not an integer or is out of range, or when the register name or the value is
    // empty.
    for (const MiValue& entry : data.find("register-values")) {
        const MiValue number = entry.findBelow("number");
        const QString value = text(entry.findBelow("value"));
        bool ok = false;
        const int place = text(number).toInt(&ok);
        if (!ok || place < 0 || place >= names.size())
            continue;
        const QString name = names.at(place);
        if (name.isEmpty() || value.isEmpty())
            continue;
        rows << nameValueRow(name, value);
    }
    return rows;
}

QStringList GdbReplies::localRows(const MiValue& data)
{
    // Names and values pair by position in the order collected, and the shorter list sets the
    // count.
    const QList<MiValue> names = all(data, "name");
    const QList<MiValue> values = all(data, "value");
    QStringList rows;
    const qsizetype count = qMin(names.size(), values.size());
    for (qsizetype i = 0; i < count; ++i)
        rows << nameValueRow(text(names.at(i)), text(values.at(i)));
    return rows;
}

QString GdbReplies::nameValueRow(const QString& name, const QString& value)
{
    return QStringLiteral("%1\t%2").arg(name.leftJustified(16 - name.size()), value);
}

QString GdbReplies::breakpointKey(const QString& fullName, int line)
{
    // The key joins the full path and the line with "*": "/src/main.c" at 42 gives
    // "/src/main.c*42".
    return fullName + QLatin1Char('*') + QString::number(line);
}

QPair<QString, int> GdbReplies::breakpointAdded(const MiValue& data)
{
    // Fields that are missing or not a number read as 0.
    const int number = text(data.find("number")).toInt();
    const int line = text(data.find("line")).toInt();
    return {breakpointKey(text(data.find("fullname")), line), number};
}

std::optional<QPair<QString, int>> GdbReplies::watchpointAdded(const MiValue& data)
{
    const QString expression = text(data.find("exp"));
    const int number = text(data.find("number")).toInt();
    // A missing number reads as 0 and passes; only an empty expression or a negative number is
    // refused.
    if (expression.isEmpty() || number < 0)
        return std::nullopt;
    return QPair<QString, int>(expression, number);
}

std::optional<GdbReplies::Watch> GdbReplies::watchAdded(const QVariant& cookie, const MiValue& data)
{
    Watch watch;
    // The expression comes from the cookie set by addWatchValue; the reply itself gives the
    // variable's name and value.
    watch.expression = cookie.toString();
    if (watch.expression.isEmpty())
        return std::nullopt;
    watch.name = text(data.find("name"));
    watch.value = text(data.find("value"));
    return watch;
}

QPair<QString, QString> GdbReplies::watchValue(const QVariant& cookie, const MiValue& data)
{
    return {cookie.toString(), text(data.find("value"))};
}

QList<QPair<QString, QString>> GdbReplies::watchValues(const MiValue& data)
{
    const QList<MiValue> names = all(data, "name");
    const QList<MiValue> values = all(data, "value");
    const QList<MiValue> scopes = all(data, "in_scope");
    QList<QPair<QString, QString>> changes;
    qsizetype inScope = 0;
    // Names and scope flags pair by position. Names a, b, c with scopes true, false, true and
    // values v1, v2 give a=v1, b out of scope and c=v2; a missing value yields a default MiValue.
    const qsizetype count = qMin(names.size(), scopes.size());
    for (qsizetype i = 0; i < count; ++i) {
        if (text(scopes.at(i)) == QLatin1String("true")) {
            // A variable out of scope has no value, so values pair with the in-scope ones only.
            const MiValue value = values.value(inScope++);
            changes << qMakePair(text(names.at(i)), text(value));
        } else {
            changes << qMakePair(text(names.at(i)), outOfScope());
        }
    }
    return changes;
}

QString GdbReplies::outOfScope()
{
    return QCoreApplication::translate("GdbManager", "out of scopte");
}
