#include "gdb/mivalue.h"

#include "gdb/gdblog.h"
#include "gdb/mitext.h"

#include <QTextStream>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void skipCommas(const char*& cursor, const char* end)
{
    while (cursor < end && *cursor == ',')
        ++cursor;
}

void softCheck(bool holds, const char* condition, const char* where)
{
    if (!holds)
        gdbNote(QByteArray("SOFT ASSERT: \"") + condition + "\" in " + where);
}

void indentInto(QByteArray& out, int indent)
{
    out.append(2 * qMax(indent, 0), ' ');
}

} // namespace

void MiValue::readNode(const char*& cursor, const char* end, int depth)
{
    bool halted = false;
    readNode(cursor, end, depth, halted);
}

void MiValue::readValue(const char*& cursor, const char* end, int depth)
{
    bool halted = false;
    readValue(cursor, end, depth, halted);
}

void MiValue::readTuple(const char*& cursor, const char* end, int depth)
{
    bool halted = false;
    readTuple(cursor, end, depth, halted);
}

void MiValue::readTupleBody(const char*& cursor, const char* end, int depth)
{
    bool halted = false;
    readTupleBody(cursor, end, depth, halted);
}

void MiValue::readList(const char*& cursor, const char* end, int depth)
{
    bool halted = false;
    readList(cursor, end, depth, halted);
}

void MiValue::readNode(const char*& cursor, const char* end, int depth, bool& halted)
{
    while (cursor < end && isBlank(*cursor))
        ++cursor;
    readValue(cursor, end, depth, halted);
    if (kind != Invalid || halted)
        return;
    // "(" cannot begin a node: it stays invalid where it stands, and the caller ends its
    // tuple or list there.
    if (cursor >= end || *cursor == '(')
        return;
    const char* const start = cursor;
    while (cursor < end && *cursor != '=')
        ++cursor;
    name = QByteArray(start, cursor - start);
    if (cursor < end) {
        ++cursor;
        readValue(cursor, end, depth, halted);
    }
}

void MiValue::readValue(const char*& cursor, const char* end, int depth, bool& halted)
{
    if (cursor >= end)
        return;
    switch (*cursor) {
    case '[':
    case '{':
        if (depth >= MaxDepth) {
            gdbNote("MI Parse Error, nesting deeper than " + QByteArray::number(MaxDepth));
            halted = true;
            return;
        }
        if (*cursor == '[')
            readList(cursor, end, depth, halted);
        else
            readTuple(cursor, end, depth, halted);
        return;
    case '"':
        kind = Const;
        data = miReadCString(cursor, end);
        return;
    default:
        return;
    }
}

void MiValue::readTuple(const char*& cursor, const char* end, int depth, bool& halted)
{
    softCheck(cursor < end && *cursor == '{', "*cursor == '{'", "MiValue::readTuple");
    if (cursor < end)
        ++cursor;
    readTupleBody(cursor, end, depth + 1, halted);
}

void MiValue::readTupleBody(const char*& cursor, const char* end, int depth, bool& halted)
{
    skipCommas(cursor, end);
    kind = Tuple;
    while (cursor < end) {
        if (*cursor == '}') {
            ++cursor;
            return;
        }
        MiValue node;
        node.readNode(cursor, end, depth, halted);
        if (!node.isValid())
            return;
        children.append(node);
        if (halted)
            return;
        skipCommas(cursor, end);
    }
}

void MiValue::readList(const char*& cursor, const char* end, int depth, bool& halted)
{
    softCheck(cursor < end && *cursor == '[', "*cursor == '['", "MiValue::readList");
    if (cursor < end)
        ++cursor;
    kind = List;
    skipCommas(cursor, end);
    while (cursor < end) {
        if (*cursor == ']') {
            ++cursor;
            return;
        }
        const char* const before = cursor;
        MiValue node;
        node.readNode(cursor, end, depth + 1, halted);
        if (node.isValid())
            children.append(node);
        if (halted || (!node.isValid() && cursor == before))
            return; // refused too deep, or nothing read and nothing passed: never ends
        skipCommas(cursor, end);
    }
}

void MiValue::readText(const QByteArray& text)
{
    const char* cursor = text.constData();
    readNode(cursor, cursor + text.size());
}

void MiValue::readTupleText(const QByteArray& text)
{
    const char* cursor = text.constData();
    readTupleBody(cursor, cursor + text.size());
}

bool MiValue::nameMatches(const QByteArray& wanted) const
{
    return wanted.isNull() ? name.isEmpty() : name == wanted;
}

MiValue MiValue::child(const QByteArray& wanted) const
{
    for (const MiValue& node : children) {
        if (node.nameMatches(wanted))
            return node;
    }
    return MiValue();
}

MiValue MiValue::find(const QByteArray& wanted) const
{
    if (nameMatches(wanted))
        return *this;
    for (const MiValue& node : children) {
        const MiValue found = node.find(wanted);
        if (found.isValid())
            return found;
    }
    return MiValue();
}

MiValue MiValue::findBelow(const QByteArray& wanted) const
{
    const MiValue direct = child(wanted);
    if (direct.isValid())
        return direct;
    for (const MiValue& node : children) {
        const MiValue found = node.findBelow(wanted);
        if (found.isValid())
            return found;
    }
    return MiValue();
}

void MiValue::findAll(const QByteArray& wanted, QList<MiValue>& found) const
{
    if (nameMatches(wanted)) {
        found.append(*this);
        return;
    }
    for (const MiValue& node : children)
        node.findAll(wanted, found);
}

QByteArray MiValue::text(bool multiLine, int indent) const
{
    QByteArray out;
    if (kind == Invalid) {
        if (!multiLine)
            return QByteArrayLiteral("Invalid");
        indentInto(out, indent);
        out += "Invalid\n";
        return out;
    }
    if (!name.isEmpty())
        out += name + '=';
    if (kind == Const) {
        out += '"' + miEscape(data) + '"';
        return out;
    }
    const char open = kind == Tuple ? '{' : '[';
    const char close = kind == Tuple ? '}' : ']';
    out += open;
    if (multiLine)
        out += '\n';
    writeChildren(out, multiLine, indent);
    if (multiLine) {
        out += '\n';
        indentInto(out, indent);
    }
    out += close;
    return out;
}

void MiValue::writeChildren(QByteArray& out, bool multiLine, int indent) const
{
    bool first = true;
    for (const MiValue& node : children) {
        if (!first) {
            out += ',';
            if (multiLine)
                out += '\n';
        }
        first = false;
        if (multiLine)
            indentInto(out, indent + 1);
        out += node.text(multiLine, indent + 1);
    }
}

quint64 MiValue::address() const
{
    QByteArray number = data;
    if (number.endsWith('L'))
        number.chop(1);
    if (number.startsWith('*') || number.startsWith('@'))
        number.remove(0, 1);
    bool ok = false;
    const quint64 value = number.toULongLong(&ok, 0);
    return ok ? value : 0;
}

QTextStream& operator<<(QTextStream& stream, const MiValue& value)
{
    return stream << value.text();
}
