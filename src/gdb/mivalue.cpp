#include "gdb/mivalue.h"

#include "gdb/gdblog.h"
#include "gdb/mitext.h"

#include <QByteArrayList>
#include <QTextStream>

#include <array>
#include <cstring>
#include <vector>

namespace {

// Field names GDB writes on nearly every line. A node whose name is one of them shares this
// static text instead of allocating its own copy.
class KnownNames
{
public:
    KnownNames()
    {
        static const char* const names[] = {"addr",
                                            "address",
                                            "args",
                                            "arch",
                                            "asm_insns",
                                            "bkpt",
                                            "bkptno",
                                            "changelist",
                                            "data",
                                            "disp",
                                            "enabled",
                                            "exp",
                                            "file",
                                            "frame",
                                            "fullname",
                                            "func",
                                            "func-name",
                                            "group-id",
                                            "has_more",
                                            "hw-awpt",
                                            "hw-rwpt",
                                            "id",
                                            "in_scope",
                                            "inst",
                                            "level",
                                            "line",
                                            "line_asm_insn",
                                            "locals",
                                            "msg",
                                            "name",
                                            "new_num_children",
                                            "new_type",
                                            "number",
                                            "numchild",
                                            "offset",
                                            "original-location",
                                            "pid",
                                            "reason",
                                            "register-names",
                                            "register-values",
                                            "section",
                                            "section-sent",
                                            "section-size",
                                            "signal-meaning",
                                            "signal-name",
                                            "src_and_asm_line",
                                            "stopped-threads",
                                            "thread-groups",
                                            "thread-id",
                                            "times",
                                            "total-sent",
                                            "total-size",
                                            "type",
                                            "type_changed",
                                            "value",
                                            "wpt"};
        for (const char* name : names) {
            const QByteArray text = QByteArray::fromRawData(name, qsizetype(strlen(name)));
            if (text.size() < qsizetype(m_byLength.size()))
                m_byLength[size_t(text.size())].append(text);
        }
    }

    QByteArray name(const char* begin, qsizetype length) const
    {
        if (length > 0 && length < qsizetype(m_byLength.size())) {
            for (const QByteArray& known : m_byLength[size_t(length)]) {
                if (known.at(0) == *begin && memcmp(known.constData(), begin, size_t(length)) == 0)
                    return known;
            }
        }
        return QByteArray(begin, length);
    }

private:
    std::array<QByteArrayList, 20> m_byLength;
};

QByteArray nodeName(const char* begin, qsizetype length)
{
    static const KnownNames known;
    return known.name(begin, length);
}

// Children are gathered on one stack shared by all levels of a line and moved into their
// parent's list once its count is known: one allocation per tuple or list, no regrowth.
// Empty again whenever a reader returns, so no state passes from one line to the next.
std::vector<MiValue>& childStack()
{
    thread_local std::vector<MiValue> stack;
    return stack;
}

class Children
{
public:
    explicit Children(QList<MiValue>& target)
        : m_target(target), m_stack(childStack()), m_mark(m_stack.size())
    {
    }
    ~Children()
    {
        const size_t count = m_stack.size() - m_mark;
        if (count > 0) {
            m_target.reserve(m_target.size() + qsizetype(count));
            for (size_t i = m_mark; i < m_stack.size(); ++i)
                m_target.append(std::move(m_stack[i]));
            m_stack.resize(m_mark);
        }
    }
    Children(const Children&) = delete;
    Children& operator=(const Children&) = delete;

    void append(MiValue&& node) { m_stack.push_back(std::move(node)); }

private:
    QList<MiValue>& m_target;
    std::vector<MiValue>& m_stack;
    size_t m_mark;
};

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Bytes that shape a record, which a result name never holds, and the "=" that ends a name.
struct NameStops
{
    constexpr NameStops() : stops()
    {
        for (const char c : {',', '{', '}', '[', ']', '"', '\0', '='})
            stops[uchar(c)] = true;
    }
    bool stops[256];
};
constexpr NameStops nameStops;

void skipCommas(const char*& cursor, const char* end)
{
    while (cursor < end && *cursor == ',')
        ++cursor;
}

// The soft assertion of the tuple and list readers: the failed condition and where it sits.
void softCheck(bool holds, const char* condition, const char* file, int line)
{
    if (!holds) {
        gdbNote(QByteArray("SOFT ASSERT: \"") + condition + "\" in file " + file + ", line " +
                QByteArray::number(line));
    }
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
    while (cursor < end && !nameStops.stops[uchar(*cursor)])
        ++cursor;
    if (cursor < end && *cursor != '=') {
        // GDB never writes these in a name: the line is malformed, and what follows cannot be
        // told apart from what it was meant to be. The rest of the line is given up.
        gdbNote("MI Parse Error, '" + (*cursor ? QByteArray(1, *cursor) : QByteArray("\\0")) +
                "' in a result name");
        cursor = end;
        return;
    }
    name = nodeName(start, cursor - start);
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
    softCheck(cursor < end && *cursor == '{', "*cursor == '{'", __FILE__, __LINE__);
    if (cursor < end)
        ++cursor;
    readTupleBody(cursor, end, depth + 1, halted);
}

void MiValue::readTupleBody(const char*& cursor, const char* end, int depth, bool& halted)
{
    skipCommas(cursor, end);
    kind = Tuple;
    Children gathered(children);
    while (cursor < end) {
        if (*cursor == '}') {
            ++cursor;
            return;
        }
        MiValue node;
        node.readNode(cursor, end, depth, halted);
        if (!node.isValid())
            return;
        gathered.append(std::move(node));
        if (halted)
            return;
        skipCommas(cursor, end);
    }
}

void MiValue::readList(const char*& cursor, const char* end, int depth, bool& halted)
{
    softCheck(cursor < end && *cursor == '[', "*cursor == '['", __FILE__, __LINE__);
    if (cursor < end)
        ++cursor;
    kind = List;
    skipCommas(cursor, end);
    Children gathered(children);
    while (cursor < end) {
        if (*cursor == ']') {
            ++cursor;
            return;
        }
        const char* const before = cursor;
        MiValue node;
        node.readNode(cursor, end, depth + 1, halted);
        const bool valid = node.isValid();
        if (valid)
            gathered.append(std::move(node));
        if (halted || (!valid && cursor == before))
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
