#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <iterator>

class QTextStream;

// One node of a machine-interface record: a result (name = value) or a bare value, where a
// value is a c-string, a tuple of results or a list. A value is a handle on the tree of the
// record it was read from: the tree keeps a copy of the line and a flat array of nodes holding
// offsets into it, so reading a record costs one allocation, not one per value.
// Handles are cheap to copy and keep the tree alive: a value outlives its record safely, and
// name() and data() stay valid as long as any handle on the same tree does.
//
// The readers take a cursor into the bytes of one line and the line's end, move the cursor past
// what they read and make the value they are called on the node read. No input makes them read
// outside [cursor, end), loop without consuming a byte or recurse without bound: a bracket that
// would open deeper than MaxDepth levels makes its node invalid and leaves the cursor on it. A
// name that runs into a structural byte (, { } [ ] " or NUL) before its "=" makes the line
// malformed: the node is invalid and the cursor moves to the end, so nothing after it is read.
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

    struct Tree;

    MiValue() = default;
    MiValue(const MiValue& other);
    MiValue(MiValue&& other) noexcept;
    MiValue& operator=(const MiValue& other);
    MiValue& operator=(MiValue&& other) noexcept;
    ~MiValue()
    {
        if (m_tree)
            release();
    }

    Kind kind() const;
    bool isValid() const { return kind() != Invalid; }
    // Null when the node has no name.
    QByteArrayView name() const;
    // A c-string's bytes with its escapes decoded; null for an empty string or another kind.
    QByteArrayView data() const;

    // The children of a tuple or a list, in their order (at() walks to its child).
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    MiValue at(qsizetype index) const;

    class const_iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = MiValue;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = MiValue;

        const_iterator() = default;
        MiValue operator*() const;
        const_iterator& operator++();
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }

    private:
        friend class MiValue;
        const_iterator(const Tree* tree, quint32 index) : m_tree(tree), m_index(index) {}
        const Tree* m_tree = nullptr;
        quint32 m_index = 0;
    };
    const_iterator begin() const;
    const_iterator end() const;

    // `depth` counts the brackets already open around the cursor. The tree keeps a copy of
    // [cursor, end).
    void readNode(const char*& cursor, const char* end, int depth = 0);
    void readValue(const char*& cursor, const char* end, int depth = 0);
    void readTuple(const char*& cursor, const char* end, int depth = 0);
    void readTupleBody(const char*& cursor, const char* end, int depth = 0);
    void readList(const char*& cursor, const char* end, int depth = 0);
    void readText(const QByteArray& text);
    void readTupleText(const QByteArray& text);

    // The results of a result record: the tuple body from `from` on (none when `from` is the
    // line's end), as a tuple named "data".
    static MiValue readResultData(const QByteArray& line, qsizetype from);
    // The results of an async record from `from` on, each after its own comma, as a tuple
    // without a name; a result that reads as nothing is left out.
    static MiValue readAsyncResults(const QByteArray& line, qsizetype from);

    // A null name matches nodes whose name is empty.
    MiValue child(QByteArrayView wanted) const;
    MiValue find(QByteArrayView wanted) const;
    MiValue findBelow(QByteArrayView wanted) const;
    void findAll(QByteArrayView wanted, QList<MiValue>& found) const;

    QByteArray text(bool multiLine = false, int indent = 0) const;
    void writeChildren(QByteArray& out, bool multiLine, int indent) const;

    // The data as a number with C prefixes, without a trailing "L" and a leading "*" or "@";
    // 0 when it is none or does not fit 64 bits.
    quint64 address() const;

private:
    friend class MiValueReader;
    MiValue(const Tree* tree, quint32 index);
    void release();

    const Tree* m_tree = nullptr;
    quint32 m_index = 0;
};

QTextStream& operator<<(QTextStream& stream, const MiValue& value);
