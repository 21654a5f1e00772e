#include "gdb/mivalue.h"

#include "gdb/gdblog.h"
#include "gdb/mitext.h"

#include <QTextStream>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

// One node of a record's tree. Names and c-strings without escapes are offsets into the
// record's line; a c-string with escapes is decoded once, while the line is read, into bytes
// kept after the nodes. Nodes lie in the order they are read, each linked to its first child
// and its next sibling, so a record of any shape is one array written once.
struct MiNode
{
    enum Flag : quint16
    {
        DataDecoded = 1, // the data lies in the decoded bytes
        NamedData = 2,   // the name is "data": a result record's results, not in the line
    };

    quint32 nameOffset = 0;
    quint32 nameSize = 0;
    quint32 dataOffset = 0;
    quint32 dataSize = 0;
    quint32 first = 0; // 0: none, as the root is nobody's child
    quint32 next = 0;
    quint32 count = 0;
    // Not bytes: a store through a byte type may alias anything, which would make the reader
    // load its own state again after every field it writes.
    quint16 kind = MiValue::Invalid;
    quint16 flags = 0;
};

// One allocation per record: the header, the nodes, a copy of the line's bytes, the decoded
// bytes. Copying the line costs less than sharing it: a shared line takes two atomic counts and
// keeps the whole buffer of the caller alive.
struct MiValue::Tree
{
    mutable QAtomicInt ref;
    quint32 count = 0;
    quint32 lineSize = 0;

    const MiNode* nodes() const { return reinterpret_cast<const MiNode*>(this + 1); }
    const char* line() const { return reinterpret_cast<const char*>(nodes() + count); }
    const char* decoded() const { return line() + lineSize; }
    const MiNode& node(quint32 index) const { return nodes()[index]; }

    QByteArrayView name(const MiNode& node) const
    {
        if (node.flags & MiNode::NamedData)
            return QByteArrayView("data");
        if (node.nameSize == 0)
            return QByteArrayView();
        return QByteArrayView(line() + node.nameOffset, node.nameSize);
    }
    QByteArrayView data(const MiNode& node) const
    {
        if (node.dataSize == 0)
            return QByteArrayView();
        const char* from = node.flags & MiNode::DataDecoded ? decoded() : line();
        return QByteArrayView(from + node.dataOffset, node.dataSize);
    }
    bool nameMatches(const MiNode& node, QByteArrayView wanted) const
    {
        const QByteArrayView own = name(node);
        return wanted.isNull() ? own.isEmpty() : own == wanted;
    }

    static const Tree* make(const MiNode* nodes, size_t count, const char* line, size_t lineSize,
                            const char* decoded, size_t decodedSize)
    {
        static_assert(sizeof(Tree) % alignof(MiNode) == 0);
        static_assert(std::is_trivially_destructible_v<Tree>);
        void* memory =
            ::operator new(sizeof(Tree) + count * sizeof(MiNode) + lineSize + decodedSize);
        auto* tree = new (memory) Tree;
        tree->ref.storeRelaxed(1); // the handle the reader gives out
        tree->count = quint32(count);
        tree->lineSize = quint32(lineSize);
        memcpy(static_cast<void*>(tree + 1), nodes, count * sizeof(MiNode));
        char* const bytes = const_cast<char*>(tree->line());
        if (lineSize > 0)
            memcpy(bytes, line, lineSize);
        if (decodedSize > 0)
            memcpy(bytes + lineSize, decoded, decodedSize);
        return tree;
    }
    static void release(const Tree* tree)
    {
        // The last handle needs no atomic count: no other one is left to take a copy.
        if (tree && (tree->ref.loadAcquire() == 1 || !tree->ref.deref()))
            ::operator delete(const_cast<Tree*>(tree));
    }
};

namespace {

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

#ifdef __SSE2__
// The name stops among sixteen bytes, a bit each. Setting bit 5 folds "[" onto "{" and "]" onto
// "}", and no other byte onto either.
Q_ALWAYS_INLINE __m128i nameStopBytes(__m128i bytes)
{
    const auto is = [](__m128i in, char c) { return _mm_cmpeq_epi8(in, _mm_set1_epi8(c)); };
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    return _mm_or_si128(_mm_or_si128(_mm_or_si128(is(bytes, ','), is(bytes, '"')),
                                     _mm_or_si128(is(bytes, '\0'), is(bytes, '='))),
                        _mm_or_si128(is(folded, '{'), is(folded, '}')));
}

// The name stops among sixteen bytes and some more bytes that no name GDB writes holds (those
// below "-" and those above 127), for fewer tests: where the first byte marked is not "=",
// the name is searched for again.
Q_ALWAYS_INLINE __m128i maybeNameStopBytes(__m128i bytes)
{
    const __m128i folded = _mm_or_si128(bytes, _mm_set1_epi8(0x20));
    return _mm_or_si128(_mm_or_si128(_mm_cmplt_epi8(bytes, _mm_set1_epi8('-')),
                                     _mm_cmpeq_epi8(bytes, _mm_set1_epi8('='))),
                        _mm_or_si128(_mm_cmpeq_epi8(folded, _mm_set1_epi8('{')),
                                     _mm_cmpeq_epi8(folded, _mm_set1_epi8('}'))));
}
#endif

// The first stop of a name in [begin, end), or `end`. Names are short, so sixteen bytes at a
// time settle nearly all of them in one step.
Q_ALWAYS_INLINE const char* nameEnd(const char* begin, const char* end)
{
    const char* scan = begin;
#ifdef __SSE2__
    while (end - scan >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan));
        const int marks = _mm_movemask_epi8(nameStopBytes(bytes));
        if (marks)
            return scan + qCountTrailingZeroBits(uint(marks));
        scan += 16;
    }
#endif
    while (scan < end && !nameStops.stops[uchar(*scan)])
        ++scan;
    return scan;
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

// The node array of the reader at work, kept from line to line so that its room is allocated
// once per thread. A reader that finds it in use (a reader started from within another's
// diagnostics) takes one of its own.
struct Scratch
{
    std::unique_ptr<MiNode[]> nodes;
    size_t capacity = 0;
    // Room for the decoded bytes of c-strings with escapes: grows without filling (resize
    // leaves new bytes as they are) and keeps its room; the reader counts what it holds.
    QByteArray decoded;
    bool busy = false;
};

Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void nameBroken(char stop)
{
    gdbNote("MI Parse Error, '" + (stop ? QByteArray(1, stop) : QByteArray("\\0")) +
            "' in a result name");
}

Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void nestingTooDeep()
{
    gdbNote("MI Parse Error, nesting deeper than " + QByteArray::number(MiValue::MaxDepth));
}

} // namespace

// Reads one line's nodes into one array, each where it begins, the root first. Nodes are
// addressed by their place, as the array may grow under a reader. The readers take the cursor
// and answer where they stopped; the line's end, the array and the halt stay in the reader, so
// that the recursion passes little and the common nodes are read without a call.
class MiValueReader
{
public:
    // The tree the reader makes keeps a copy of [begin, begin + size).
    MiValueReader(const char* begin, qsizetype size) : m_base(begin), m_end(begin + maxSize(size))
    {
        Scratch& shared = scratch();
        m_scratch = shared.busy ? &m_own : &shared;
        m_scratch->busy = true;
        m_nodes = m_scratch->nodes.get();
        m_capacity = m_scratch->capacity;
    }
    ~MiValueReader() { m_scratch->busy = false; }
    MiValueReader(const MiValueReader&) = delete;
    MiValueReader& operator=(const MiValueReader&) = delete;

    const char* begin() const { return m_base; }
    const char* end() const { return m_end; }

    // A new empty node at the end of the array.
    quint32 push()
    {
        if (Q_UNLIKELY(m_size == m_capacity))
            grow();
        m_nodes[m_size] = MiNode();
        return m_size++;
    }
    MiNode& node(quint32 slot) { return m_nodes[slot]; }

    const char* readNode(quint32 slot, const char* at, int depth)
    {
        const char* const end = m_end;
        while (at < end && isBlank(*at))
            ++at;
        // "(" cannot begin a node: it stays invalid where it stands, and the caller ends its
        // tuple or list there.
        if (at >= end || *at == '(')
            return at;
        // A bare value always reads as a node, or halts its reader.
        if (*at == '"' || *at == '[' || *at == '{')
            return readValue(slot, at, depth);
        const char* const start = at;
        at = nameEnd(start, end);
        if (at < end && *at != '=') {
            // GDB never writes these in a name: the line is malformed, and what follows cannot
            // be told apart from what it was meant to be. The rest of the line is given up.
            nameBroken(*at);
            return end;
        }
        node(slot).nameOffset = quint32(start - m_base);
        node(slot).nameSize = quint32(at - start);
        if (at >= end)
            return at;
        return readValue(slot, at + 1, depth); // past the "="
    }

    const char* readValue(quint32 slot, const char* at, int depth)
    {
        if (at >= m_end)
            return at;
        switch (*at) {
        case '[':
        case '{':
            if (depth >= MiValue::MaxDepth) {
                nestingTooDeep();
                m_halted = true;
                return at;
            }
            return *at == '[' ? readListBody(slot, at + 1, depth + 1)
                              : readTupleBody(slot, at + 1, depth + 1);
        case '"':
            node(slot).kind = MiValue::Const;
            return readCString(slot, at);
        default:
            return at;
        }
    }

    const char* readTuple(quint32 slot, const char* at, int depth)
    {
        softCheck(at < m_end && *at == '{', "*cursor == '{'", __FILE__, __LINE__);
        return readTupleBody(slot, at < m_end ? at + 1 : at, depth + 1);
    }

    const char* readList(quint32 slot, const char* at, int depth)
    {
        softCheck(at < m_end && *at == '[', "*cursor == '['", __FILE__, __LINE__);
        return readListBody(slot, at < m_end ? at + 1 : at, depth + 1);
    }

    // `depth` is the children's.
    const char* readTupleBody(quint32 slot, const char* at, int depth)
    {
        at = skipCommas(at);
        Children children;
        while (at < m_end) {
            if (*at == '}') {
                ++at;
                break;
            }
            const quint32 child = readChild(at, depth);
            if (child == 0)
                break;
            link(children, child);
            if (m_halted)
                break;
            at = skipCommas(at);
        }
        return close(slot, MiValue::Tuple, children, at);
    }

    // `depth` is the children's.
    const char* readListBody(quint32 slot, const char* at, int depth)
    {
        at = skipCommas(at);
        Children children;
        while (at < m_end) {
            if (*at == ']') {
                ++at;
                break;
            }
            const char* const before = at;
            const quint32 child = readChild(at, depth);
            if (child != 0)
                link(children, child);
            if (m_halted || (child == 0 && at == before))
                break; // refused too deep, or nothing read and nothing passed: never ends
            at = skipCommas(at);
        }
        return close(slot, MiValue::List, children, at);
    }

    // An async record's results: each after its own comma, a result that reads as nothing
    // left out, a bracket refused for its depth ending only its own result.
    const char* readResults(quint32 slot, const char* at)
    {
        Children children;
        while (at < m_end && *at == ',') {
            if (++at >= m_end)
                break;
            m_halted = false;
            const quint32 child = readChild(at, 0);
            if (child != 0)
                link(children, child);
        }
        return close(slot, MiValue::Tuple, children, at);
    }

    // The value of the node in `slot`: null when nothing was read, else a handle on a new tree.
    MiValue finish(quint32 slot)
    {
        const MiNode& root = node(slot);
        if (root.kind == MiValue::Invalid && root.nameSize == 0 && root.flags == 0)
            return MiValue();
        const MiValue::Tree* tree =
            MiValue::Tree::make(m_nodes, m_size, m_base, size_t(m_end - m_base),
                                m_scratch->decoded.constData(), size_t(m_decodedSize));
        MiValue value;
        value.m_tree = tree;
        value.m_index = slot;
        return value;
    }

private:
    // Offsets are 32 bits: a line beyond 4 GiB is read as far as they reach.
    static qsizetype maxSize(qsizetype size)
    {
        return qBound<qsizetype>(0, size, std::numeric_limits<quint32>::max());
    }

    static Scratch& scratch()
    {
        thread_local Scratch shared;
        return shared;
    }

    Q_DECL_COLD_FUNCTION Q_NEVER_INLINE void grow()
    {
        const size_t capacity = qMax<size_t>(m_size + 1, 2 * m_capacity + 64);
        std::unique_ptr<MiNode[]> nodes(new MiNode[capacity]);
        if (m_size > 0)
            memcpy(static_cast<void*>(nodes.get()), m_nodes, m_size * sizeof(MiNode));
        m_scratch->nodes = std::move(nodes);
        m_scratch->capacity = capacity;
        m_nodes = m_scratch->nodes.get();
        m_capacity = quint32(qMin<size_t>(capacity, std::numeric_limits<quint32>::max()));
    }

    // The children of a tuple or list, linked as they are read.
    struct Children
    {
        quint32 first = 0;
        quint32 last = 0;
        quint32 count = 0;
    };

    void link(Children& children, quint32 child)
    {
        if (children.last == 0)
            children.first = child;
        else
            m_nodes[children.last].next = child;
        children.last = child;
        ++children.count;
    }

    const char* close(quint32 slot, MiValue::Kind kind, const Children& children, const char* at)
    {
        MiNode& own = m_nodes[slot];
        own.kind = quint16(kind);
        own.first = children.first;
        own.count = children.count;
        return at;
    }

    const char* skipCommas(const char* at) const
    {
        while (at < m_end && *at == ',')
            ++at;
        return at;
    }

    // A new node whose name is [name, nameStop), a tuple or list yet to be read.
    quint32 pushNamed(const char* name, const char* nameStop)
    {
        const quint32 slot = push();
        m_nodes[slot].nameOffset = quint32(name - m_base);
        m_nodes[slot].nameSize = quint32(nameStop - name);
        return slot;
    }

    // The node at `at` of a tuple or list, which is neither the line's end nor the closing
    // bracket, made the last of the array; 0 when it reads as nothing and was taken back.
    // The nodes GDB writes most (a c-string, named or not, and a tuple or list) are read here
    // as readNode would read them; anything else goes through readNode.
    Q_ALWAYS_INLINE quint32 readChild(const char*& at, int depth)
    {
        const char c = *at;
        if (c == '"') {
            const quint32 slot = push();
            m_nodes[slot].kind = MiValue::Const;
            at = readCString(slot, at);
            return slot;
        }
        if (c == '{' || c == '[') {
            if (depth >= MiValue::MaxDepth) {
                nestingTooDeep();
                m_halted = true;
                return 0;
            }
            const quint32 slot = push();
            at = c == '{' ? readTupleBody(slot, at + 1, depth + 1)
                          : readListBody(slot, at + 1, depth + 1);
            return slot;
        }
        if (uchar(c) > ' ' && c != '(') {
            const char* stop;
#ifdef __SSE2__
            // The name and a c-string after it are mostly within 32 bytes: one look at them
            // finds both ends, where a search for each would wait for the one before.
            quint64 quotes = 0; // the quotes and backslashes of the window, a bit each
            const bool window = m_end - at >= 32;
            if (window) {
                const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
                const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at + 16));
                const auto quoteOrBackslash = [](__m128i in) {
                    return _mm_or_si128(_mm_cmpeq_epi8(in, _mm_set1_epi8('"')),
                                        _mm_cmpeq_epi8(in, _mm_set1_epi8('\\')));
                };
                const quint32 stops = quint32(_mm_movemask_epi8(maybeNameStopBytes(low))) |
                                      quint32(_mm_movemask_epi8(maybeNameStopBytes(high))) << 16;
                quotes = quint32(_mm_movemask_epi8(quoteOrBackslash(low))) |
                         quint32(_mm_movemask_epi8(quoteOrBackslash(high))) << 16;
                stop = stops ? at + qCountTrailingZeroBits(stops) : nameEnd(at + 32, m_end);
            } else {
                stop = nameEnd(at, m_end);
            }
#else
            stop = nameEnd(at, m_end);
#endif
            if (Q_LIKELY(m_end - stop >= 2 && *stop == '=')) {
                const char value = stop[1];
                if (value == '"') {
                    const quint32 slot = pushNamed(at, stop);
                    m_nodes[slot].kind = MiValue::Const;
                    const char* const start = stop + 2;
#ifdef __SSE2__
                    if (window && start - at < 32) {
                        const quint64 later = quotes >> (start - at);
                        const char* const close = later ? start + qCountTrailingZeroBits(later)
                                                        : miQuoteOrBackslash(at + 32, m_end);
                        at = readCStringFrom(slot, start, close);
                        return slot;
                    }
#endif
                    at = readCString(slot, stop + 1);
                    return slot;
                }
                if (value == '{' || value == '[') {
                    if (depth >= MiValue::MaxDepth) {
                        nestingTooDeep();
                        m_halted = true;
                        at = stop + 1;
                        return 0;
                    }
                    const quint32 slot = pushNamed(at, stop);
                    at = value == '{' ? readTupleBody(slot, stop + 2, depth + 1)
                                      : readListBody(slot, stop + 2, depth + 1);
                    return slot;
                }
            }
        }
        const quint32 slot = push();
        at = readNode(slot, at, depth);
        if (m_nodes[slot].kind == MiValue::Invalid) {
            --m_size;
            return 0;
        }
        return slot;
    }

    // The common case, a string without escapes, is read here; the rest as it comes. `at` is
    // on the opening quote.
    Q_ALWAYS_INLINE const char* readCString(quint32 slot, const char* at)
    {
        return readCStringFrom(slot, at + 1, miQuoteOrBackslash(at + 1, m_end));
    }

    // The string from `start`, where `stop` is its first quote or backslash, or the line's end.
    Q_ALWAYS_INLINE const char* readCStringFrom(quint32 slot, const char* start, const char* stop)
    {
        if (Q_LIKELY(stop < m_end && *stop == '"')) {
            m_nodes[slot].dataOffset = quint32(start - m_base);
            m_nodes[slot].dataSize = quint32(stop - start);
            return stop + 1;
        }
        return readCStringRest(slot, start, stop);
    }

    // The string from `start`, where `stop` is its first backslash or the line's end.
    Q_NEVER_INLINE const char* readCStringRest(quint32 slot, const char* start, const char* stop)
    {
        const char* const end = m_end;
        if (stop >= end)
            return end; // no closing quote: no value
        // Escapes are decoded as the closing quote is sought, into bytes never longer than the
        // rest of the line. As GDB would, a broken escape gives no value, but only once the
        // string is known to close; an escape cut by the line's end is named as such.
        QByteArray& decoded = m_scratch->decoded;
        const qsizetype at = m_decodedSize;
        if (decoded.size() < at + (end - start))
            decoded.resize(at + (end - start));
        char* const first = decoded.data() + at;
        char* out = first;
        memcpy(out, start, size_t(stop - start));
        out += stop - start;
        const char* scan = stop;
        bool known = true;
        while (scan < end && *scan == '\\') {
            if (scan + 1 >= end) {
                gdbNote("MI Parse Error, unterminated backslash escape");
                scan = end;
                break;
            }
            ++scan;
            known = miDecodeEscape(scan, end, *out++) && known;
            const char* const next = miQuoteOrBackslash(scan, end);
            memcpy(out, scan, size_t(next - scan));
            out += next - scan;
            scan = next;
        }
        if (scan >= end || !known) {
            if (scan < end)
                gdbNote("MI Parse Error, unrecognized backslash escape");
            return scan < end ? scan + 1 : end;
        }
        m_decodedSize = at + (out - first);
        MiNode& own = node(slot);
        own.flags |= MiNode::DataDecoded;
        own.dataOffset = quint32(at);
        own.dataSize = quint32(out - first);
        return scan + 1;
    }

    const char* m_base;
    const char* m_end;
    MiNode* m_nodes = nullptr;
    quint32 m_size = 0;
    quint32 m_capacity = 0;
    qsizetype m_decodedSize = 0;
    // Set when a bracket was refused for its depth: every reader above it ends where it stands,
    // so no shallower reader takes that bracket up again.
    bool m_halted = false;
    Scratch m_own;
    Scratch* m_scratch = nullptr;
};

namespace {

// Runs `read` on [cursor, end) and moves the cursor as far as it read.
template <typename Read> MiValue readBytes(const char*& cursor, const char* end, Read read)
{
    MiValueReader reader(cursor, end - cursor);
    const quint32 root = reader.push();
    const char* const at = read(reader, root, reader.begin());
    cursor += at - reader.begin();
    return reader.finish(root);
}

} // namespace

MiValue::MiValue(const Tree* tree, quint32 index) : m_tree(tree), m_index(index)
{
    if (m_tree)
        m_tree->ref.ref();
}

MiValue::MiValue(const MiValue& other) : MiValue(other.m_tree, other.m_index) {}

MiValue::MiValue(MiValue&& other) noexcept
    : m_tree(std::exchange(other.m_tree, nullptr)), m_index(std::exchange(other.m_index, 0))
{
}

MiValue& MiValue::operator=(const MiValue& other)
{
    MiValue copy(other);
    std::swap(m_tree, copy.m_tree);
    std::swap(m_index, copy.m_index);
    return *this;
}

MiValue& MiValue::operator=(MiValue&& other) noexcept
{
    std::swap(m_tree, other.m_tree);
    std::swap(m_index, other.m_index);
    return *this;
}

void MiValue::release()
{
    Tree::release(m_tree);
}

MiValue::Kind MiValue::kind() const
{
    return m_tree ? Kind(m_tree->node(m_index).kind) : Invalid;
}

QByteArrayView MiValue::name() const
{
    return m_tree ? m_tree->name(m_tree->node(m_index)) : QByteArrayView();
}

QByteArrayView MiValue::data() const
{
    return m_tree ? m_tree->data(m_tree->node(m_index)) : QByteArrayView();
}

qsizetype MiValue::size() const
{
    return m_tree ? qsizetype(m_tree->node(m_index).count) : 0;
}

MiValue MiValue::at(qsizetype index) const
{
    if (index < 0 || index >= size())
        return MiValue();
    quint32 place = m_tree->node(m_index).first;
    for (; index > 0; --index)
        place = m_tree->node(place).next;
    return MiValue(m_tree, place);
}

MiValue MiValue::const_iterator::operator*() const
{
    return MiValue(m_tree, m_index);
}

MiValue::const_iterator& MiValue::const_iterator::operator++()
{
    m_index = m_tree->node(m_index).next;
    return *this;
}

MiValue::const_iterator MiValue::begin() const
{
    return m_tree ? const_iterator(m_tree, m_tree->node(m_index).first) : const_iterator();
}

MiValue::const_iterator MiValue::end() const
{
    return const_iterator(m_tree, 0);
}

void MiValue::readNode(const char*& cursor, const char* end, int depth)
{
    *this = readBytes(cursor, end, [depth](MiValueReader& reader, quint32 root, const char* at) {
        return reader.readNode(root, at, depth);
    });
}

void MiValue::readValue(const char*& cursor, const char* end, int depth)
{
    *this = readBytes(cursor, end, [depth](MiValueReader& reader, quint32 root, const char* at) {
        return reader.readValue(root, at, depth);
    });
}

void MiValue::readTuple(const char*& cursor, const char* end, int depth)
{
    *this = readBytes(cursor, end, [depth](MiValueReader& reader, quint32 root, const char* at) {
        return reader.readTuple(root, at, depth);
    });
}

void MiValue::readTupleBody(const char*& cursor, const char* end, int depth)
{
    *this = readBytes(cursor, end, [depth](MiValueReader& reader, quint32 root, const char* at) {
        return reader.readTupleBody(root, at, depth);
    });
}

void MiValue::readList(const char*& cursor, const char* end, int depth)
{
    *this = readBytes(cursor, end, [depth](MiValueReader& reader, quint32 root, const char* at) {
        return reader.readList(root, at, depth);
    });
}

void MiValue::readText(const QByteArray& text)
{
    MiValueReader reader(text.constData(), text.size());
    const quint32 root = reader.push();
    reader.readNode(root, reader.begin(), 0);
    *this = reader.finish(root);
}

void MiValue::readTupleText(const QByteArray& text)
{
    MiValueReader reader(text.constData(), text.size());
    const quint32 root = reader.push();
    reader.readTupleBody(root, reader.begin(), 0);
    *this = reader.finish(root);
}

MiValue MiValue::readResultData(const QByteArray& line, qsizetype from)
{
    MiValueReader reader(line.constData(), line.size());
    const char* cursor = reader.begin() + qBound(qsizetype(0), from, reader.end() - reader.begin());
    const quint32 root = reader.push();
    if (cursor < reader.end())
        reader.readTupleBody(root, cursor, 0);
    reader.node(root).kind = Tuple;
    reader.node(root).flags |= MiNode::NamedData;
    return reader.finish(root);
}

MiValue MiValue::readAsyncResults(const QByteArray& line, qsizetype from)
{
    MiValueReader reader(line.constData(), line.size());
    const char* cursor = reader.begin() + qBound(qsizetype(0), from, reader.end() - reader.begin());
    const quint32 root = reader.push();
    reader.readResults(root, cursor);
    return reader.finish(root);
}

MiValue MiValue::child(QByteArrayView wanted) const
{
    if (!m_tree)
        return MiValue();
    for (quint32 i = m_tree->node(m_index).first; i != 0; i = m_tree->node(i).next) {
        if (m_tree->nameMatches(m_tree->node(i), wanted))
            return MiValue(m_tree, i);
    }
    return MiValue();
}

MiValue MiValue::find(QByteArrayView wanted) const
{
    if (!m_tree)
        return MiValue();
    const MiNode& node = m_tree->node(m_index);
    if (m_tree->nameMatches(node, wanted))
        return *this;
    for (quint32 i = node.first; i != 0; i = m_tree->node(i).next) {
        const MiValue found = MiValue(m_tree, i).find(wanted);
        if (found.isValid())
            return found;
    }
    return MiValue();
}

MiValue MiValue::findBelow(QByteArrayView wanted) const
{
    const MiValue direct = child(wanted);
    if (direct.isValid())
        return direct;
    for (const MiValue& node : *this) {
        const MiValue found = node.findBelow(wanted);
        if (found.isValid())
            return found;
    }
    return MiValue();
}

void MiValue::findAll(QByteArrayView wanted, QList<MiValue>& found) const
{
    if (!m_tree)
        return;
    if (m_tree->nameMatches(m_tree->node(m_index), wanted)) {
        found.append(*this);
        return;
    }
    for (const MiValue& node : *this)
        node.findAll(wanted, found);
}

QByteArray MiValue::text(bool multiLine, int indent) const
{
    QByteArray out;
    const Kind own = kind();
    if (own == Invalid) {
        if (!multiLine)
            return QByteArrayLiteral("Invalid");
        indentInto(out, indent);
        out += "Invalid\n";
        return out;
    }
    const QByteArrayView ownName = name();
    if (!ownName.isEmpty()) {
        out += ownName;
        out += '=';
    }
    if (own == Const) {
        const QByteArrayView bytes = data();
        out += '"';
        out += miEscape(QByteArray::fromRawData(bytes.data(), bytes.size()));
        out += '"';
        return out;
    }
    const char open = own == Tuple ? '{' : '[';
    const char close = own == Tuple ? '}' : ']';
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
    for (const MiValue& node : *this) {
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
    QByteArrayView number = data();
    if (number.endsWith('L'))
        number.chop(1);
    if (number.startsWith('*') || number.startsWith('@'))
        number = number.sliced(1);
    bool ok = false;
    const quint64 value = number.toULongLong(&ok, 0);
    return ok ? value : 0;
}

QTextStream& operator<<(QTextStream& stream, const MiValue& value)
{
    return stream << value.text();
}
