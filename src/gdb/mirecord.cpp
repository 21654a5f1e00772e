/*
 * Splits one MI line into an MiRecord in a single forward pass: an optional decimal token, the
 * type byte, then a lowercase class word for result and async records. MiValue's readers read the
 * results after the word from their byte offset in the same line, so a record's tree points into
 * its copy of that line. Class words are matched against fixed tables, and the async words found
 * there share static bytes.
 */
#include "gdb/mirecord.h"

#include "gdb/gdblog.h"

#include <cstring>
#include <limits>

namespace {

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

// Most words differ from a known one in their size or first byte: those are told apart without
// a call to compare memory.
bool sameWord(QByteArrayView word, QByteArrayView known)
{
    return word.size() == known.size() && !word.isEmpty() && word.front() == known.front() &&
           memcmp(word.data(), known.data(), size_t(word.size())) == 0;
}

MiResultClass resultClassOf(QByteArrayView word)
{
    static constexpr struct
    {
        QByteArrayView word;
        MiResultClass resultClass;
    } classes[] = {{"done", MiDone},
                   {"running", MiRunning},
                   {"connected", MiConnected},
                   {"error", MiError},
                   {"exit", MiExit}};
    for (const auto& entry : classes) {
        if (sameWord(word, entry.word))
            return entry.resultClass;
    }
    return MiUnknown;
}

// The async classes GDB writes most share static text instead of allocating their own.
QByteArray asyncClassOf(QByteArrayView word)
{
    static constexpr QByteArrayView known[] = {"stopped",
                                               "running",
                                               "download",
                                               "thread-created",
                                               "thread-exited",
                                               "thread-group-added",
                                               "thread-group-started",
                                               "thread-group-exited",
                                               "library-loaded",
                                               "breakpoint-created",
                                               "breakpoint-modified",
                                               "breakpoint-deleted",
                                               "memory-changed",
                                               "cmd-param-changed"};
    for (const QByteArrayView name : known) {
        if (sameWord(word, name))
            return QByteArray::fromRawData(name.data(), name.size());
    }
    return word.toByteArray();
}

} // namespace

MiRecord MiRecord::read(const QByteArray& line)
{
    // One record returned from every exit, so that it is built in place.
    MiRecord record;
    // The prompt matches only with its trailing space; without the space, the "(" is read as an
    // unknown type.
    if (line.isEmpty() || sameWord(line, "(gdb) "))
        return record;

    const char* cursor = line.constData();
    const char* const end = cursor + line.size();

    int token = -1;
    if (*cursor >= '0' && *cursor <= '9') {
        qint64 value = 0;
        while (cursor < end && *cursor >= '0' && *cursor <= '9') {
            // The value is kept in 64 bits and checked after each digit, so "2147483648^done" is
            // refused before an int could wrap.
            value = value * 10 + (*cursor++ - '0');
            if (value > std::numeric_limits<int>::max()) {
                gdbNote("MI Parse Error, token beyond an int");
                record.kind = Unrecognised;
                return record;
            }
        }
        token = int(value);
    }
    // A line of digits alone, such as "42", has no type byte and leaves `type` at 0.
    if (cursor >= end) {
        record.kind = Unrecognised;
        return record;
    }

    record.type = *cursor++;
    switch (record.type) {
    case '^': {
        record.kind = Result;
        record.response.token = token;
        const char* const word = cursor;
        while (cursor < end && isLower(*cursor))
            ++cursor;
        record.response.resultClass = resultClassOf(QByteArrayView(word, cursor - word));
        if (cursor < end) {
            // In "5^done,x=\"1\"" the results start at offset 7, after the comma. Any other byte
            // after the word passes the line's size, which leaves an empty "data" tuple, while a
            // word that ends the line leaves `data` unset.
            const qsizetype body = *cursor == ',' ? cursor + 1 - line.constData() : line.size();
            record.response.data = MiValue::readResultData(line, body);
        }
        return record;
    }
    case '*':
    case '+':
    case '=': {
        record.kind = Async;
        const char* const word = cursor;
        // Async class words may hold hyphens, as in "thread-group-added".
        while (cursor < end && (isLower(*cursor) || *cursor == '-'))
            ++cursor;
        record.asyncClass = asyncClassOf(QByteArrayView(word, cursor - word));
        // Results are read only when the byte after the word is a comma.
        record.results = MiValue::readAsyncResults(line, cursor - line.constData());
        return record;
    }
    case '~':
    case '@':
    case '&':
        record.kind = Stream;
        return record;
    default:
        gdbNote("UNKNOWN RESPONSE TYPE '" + QByteArray(1, record.type) + "'");
        record.kind = Unrecognised;
        return record;
    }
}
