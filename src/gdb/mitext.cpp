#include "gdb/mitext.h"

#include "gdb/gdblog.h"

#include <cstring>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

// Unescapes `bytes` in place from `from` on; false on an unknown escape.
bool unescape(QByteArray& bytes, qsizetype from)
{
    char* out = bytes.data() + from;
    const char* in = out;
    const char* const end = bytes.constData() + bytes.size();
    while (in < end) {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
        // The scan for the closing quote stepped over backslash pairs, so one follows.
        ++in;
        const char c = *in++;
        switch (c) {
        case '"':
            *out++ = '"';
            break;
        case '\\':
            *out++ = '\\';
            break;
        case 'a':
            *out++ = '\a';
            break;
        case 'b':
            *out++ = '\b';
            break;
        case 'f':
            *out++ = '\f';
            break;
        case 'n':
            *out++ = '\n';
            break;
        case 'r':
            *out++ = '\r';
            break;
        case 't':
            *out++ = '\t';
            break;
        case 'v':
            *out++ = '\v';
            break;
        default:
            if (!isOctal(c)) {
                gdbNote("MI Parse Error, unrecognized backslash escape");
                return false;
            }
            unsigned value = unsigned(c - '0');
            for (int digits = 1; digits < 3 && in < end && isOctal(*in); ++digits)
                value = value * 8 + unsigned(*in++ - '0');
            *out++ = char(value & 0xFF);
            break;
        }
    }
    bytes.truncate(out - bytes.constData());
    return true;
}

template <typename Text, typename Char> void escapeInto(Text& out, unsigned code, Char original)
{
    static const char octal[] = "01234567";
    switch (code) {
    case 0x07:
        out += "\\a";
        return;
    case 0x08:
        out += "\\b";
        return;
    case 0x09:
        out += "\\t";
        return;
    case 0x0A:
        out += "\\n";
        return;
    case 0x0B:
        out += "\\v";
        return;
    case 0x0C:
        out += "\\f";
        return;
    case 0x0D:
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default:
        break;
    }
    if (code < 0x20 || code == 0x7F) {
        const char escaped[] = {'\\', octal[(code >> 6) & 3], octal[(code >> 3) & 7],
                                octal[code & 7], 0};
        out += escaped;
        return;
    }
    out += original;
}

// GDB repeats most of its values line after line (file paths, function names, flags, small
// numbers). A short value met again shares the bytes kept from the last time instead of
// allocating its own copy: a slot per hash, overwritten by the next value that falls into it.
class RecentValues
{
public:
    QByteArray value(const char* begin, qsizetype length)
    {
        if (length == 0)
            return QByteArray();
        if (length > MaxLength)
            return QByteArray(begin, length);
        // The length and the first and last eight bytes tell GDB's values apart well enough;
        // the comparison below decides.
        quint64 head = 0;
        quint64 tail = 0;
        const size_t part = size_t(qMin<qsizetype>(length, 8));
        memcpy(&head, begin, part);
        memcpy(&tail, begin + length - qsizetype(part), part);
        quint64 hash =
            (head * 0x9E3779B97F4A7C15ull) ^ (tail * 0xC2B2AE3D27D4EB4Full) ^ quint64(length);
        hash ^= hash >> 29;
        QByteArray& slot = m_slots[quint32(hash * 0x9E3779B97F4A7C15ull >> 55) % Slots];
        if (slot.size() != length || memcmp(slot.constData(), begin, size_t(length)) != 0)
            slot = QByteArray(begin, length);
        return slot;
    }

private:
    static constexpr qsizetype MaxLength = 96;
    static constexpr quint32 Slots = 512;
    QByteArray m_slots[Slots];
};

QByteArray recentValue(const char* begin, qsizetype length)
{
    thread_local RecentValues values;
    return values.value(begin, length);
}

} // namespace

QByteArray miReadCString(const char*& cursor, const char* end)
{
    if (cursor >= end)
        return QByteArray();
    if (*cursor != '"') {
        gdbNote("MI Parse Error, double quote expected");
        ++cursor;
        return QByteArray();
    }
    const char* const start = cursor + 1;
    // Most strings hold no backslash: then the first quote closes them.
    const auto* quote = static_cast<const char*>(memchr(start, '"', size_t(end - start)));
    if (quote && !memchr(start, '\\', size_t(quote - start))) {
        cursor = quote + 1;
        return recentValue(start, quote - start);
    }
    const char* scan = start;
    bool escaped = false;
    while (scan < end && *scan != '"') {
        if (*scan == '\\') {
            if (scan + 1 >= end) {
                gdbNote("MI Parse Error, unterminated backslash escape");
                cursor = end;
                return QByteArray();
            }
            escaped = true;
            scan += 2;
        } else {
            ++scan;
        }
    }
    if (scan >= end) {
        cursor = end;
        return QByteArray();
    }
    QByteArray result(start, scan - start);
    cursor = scan + 1;
    if (!escaped)
        return result;
    if (!unescape(result, result.indexOf('\\')))
        return QByteArray();
    return result;
}

QByteArray miEscape(const QByteArray& bytes)
{
    QByteArray out;
    out.reserve(bytes.size());
    for (const char c : bytes)
        escapeInto(out, unsigned(static_cast<unsigned char>(c)), c);
    return out;
}

QString miEscape(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text)
        escapeInto(out, unsigned(c.unicode()), c);
    return out;
}
