#include "gdb/mirecord.h"

#include "gdb/gdblog.h"

#include <limits>

namespace {

bool isLower(char c)
{
    return c >= 'a' && c <= 'z';
}

MiResultClass resultClassOf(const QByteArray& word)
{
    static const struct
    {
        const char* word;
        MiResultClass resultClass;
    } classes[] = {{"done", MiDone},
                   {"running", MiRunning},
                   {"connected", MiConnected},
                   {"error", MiError},
                   {"exit", MiExit}};
    for (const auto& entry : classes) {
        if (word == entry.word)
            return entry.resultClass;
    }
    return MiUnknown;
}

MiRecord unrecognised(char type)
{
    MiRecord record;
    record.kind = MiRecord::Unrecognised;
    record.type = type;
    return record;
}

} // namespace

MiRecord MiRecord::read(const QByteArray& line)
{
    MiRecord record;
    if (line.isEmpty() || line == "(gdb) ")
        return record;

    const char* cursor = line.constData();
    const char* const end = cursor + line.size();

    int token = -1;
    if (*cursor >= '0' && *cursor <= '9') {
        qint64 value = 0;
        while (cursor < end && *cursor >= '0' && *cursor <= '9') {
            value = value * 10 + (*cursor++ - '0');
            if (value > std::numeric_limits<int>::max()) {
                gdbNote("MI Parse Error, token beyond an int");
                return unrecognised(0);
            }
        }
        token = int(value);
    }
    if (cursor >= end)
        return unrecognised(0);

    record.type = *cursor++;
    switch (record.type) {
    case '^': {
        record.kind = Result;
        record.response.token = token;
        const char* const word = cursor;
        while (cursor < end && isLower(*cursor))
            ++cursor;
        record.response.resultClass = resultClassOf(QByteArray(word, cursor - word));
        if (cursor < end) {
            if (*cursor == ',') {
                ++cursor;
                record.response.data.readTupleBody(cursor, end);
            }
            record.response.data.kind = MiValue::Tuple;
            record.response.data.name = QByteArrayLiteral("data");
        }
        return record;
    }
    case '*':
    case '+':
    case '=': {
        record.kind = Async;
        const char* const word = cursor;
        while (cursor < end && (isLower(*cursor) || *cursor == '-'))
            ++cursor;
        record.asyncClass = QByteArray(word, cursor - word);
        // Each turn passes a comma, so the loop ends within the line.
        while (cursor < end && *cursor == ',') {
            ++cursor;
            MiValue node;
            node.readNode(cursor, end);
            if (node.isValid())
                record.results.append(std::move(node));
        }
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
