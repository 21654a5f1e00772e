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
        return QByteArray(start, quote - start);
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
