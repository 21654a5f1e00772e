#pragma once

#include <QByteArray>
#include <QList>

class QTextStream;

// One node of a machine-interface record: a result (name = value) or a bare value, where a
// value is a c-string, a tuple of results or a list. Nodes are values; copies share their
// bytes and lists, so the lookups, which return copies, copy nothing.
//
// The readers take a cursor into the bytes of one line and the line's end, move the cursor past
// what they read and fill the node they are called on. No input makes them read outside
// [cursor, end), loop without consuming a byte or recurse without bound: a bracket that would
// open deeper than MaxDepth levels makes its node invalid and leaves the cursor on it. A name
// that runs into a structural byte (, { } [ ] " or NUL) before its "=" makes the line malformed:
// the node is invalid and the cursor moves to the end, so nothing after it is read.
class MiValue
{
public:
    enum Kind
    {
        Invalid = 0,
        Const = 1,
        Tuple = 2,
        List = 3
    };

    // GDB's own records nest below ten levels.
    static constexpr int MaxDepth = 64;

    QByteArray name;
    QByteArray data;
    QList<MiValue> children;
    Kind kind = Invalid;

    bool isValid() const { return kind != Invalid; }

    // `depth` counts the brackets already open around the cursor.
    void readNode(const char*& cursor, const char* end, int depth = 0);
    void readValue(const char*& cursor, const char* end, int depth = 0);
    void readTuple(const char*& cursor, const char* end, int depth = 0);
    void readTupleBody(const char*& cursor, const char* end, int depth = 0);
    void readList(const char*& cursor, const char* end, int depth = 0);
    void readText(const QByteArray& text);
    void readTupleText(const QByteArray& text);

    // A null name matches nodes whose name is empty.
    MiValue child(const QByteArray& wanted) const;
    MiValue find(const QByteArray& wanted) const;
    MiValue findBelow(const QByteArray& wanted) const;
    void findAll(const QByteArray& wanted, QList<MiValue>& found) const;

    QByteArray text(bool multiLine = false, int indent = 0) const;
    void writeChildren(QByteArray& out, bool multiLine, int indent) const;

    // The data as a number with C prefixes, without a trailing "L" and a leading "*" or "@";
    // 0 when it is none or does not fit 64 bits.
    quint64 address() const;

private:
    // `halted` is set when a bracket was refused for its depth: every reader above it ends
    // where it stands, so no shallower reader takes that bracket up again.
    void readNode(const char*& cursor, const char* end, int depth, bool& halted);
    void readValue(const char*& cursor, const char* end, int depth, bool& halted);
    void readTuple(const char*& cursor, const char* end, int depth, bool& halted);
    void readTupleBody(const char*& cursor, const char* end, int depth, bool& halted);
    void readList(const char*& cursor, const char* end, int depth, bool& halted);
    bool nameMatches(const QByteArray& wanted) const;
};

QTextStream& operator<<(QTextStream& stream, const MiValue& value);
