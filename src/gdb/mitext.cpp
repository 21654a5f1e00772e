/*
 * Reads and writes GDB's C-string syntax. miScanCString finds a string's bounds and whether it
 * holds escapes, without copying. miUnescapeInto decodes those escapes through miDecodeEscape into
 * a caller's buffer, and miReadCString joins the two steps into owned bytes. miEscape runs the
 * other way, for bytes and for UTF-16 text.
 */
#include "gdb/mitext.h"

#include "gdb/gdblog.h"

#include <cstring>

namespace {

bool isOctal(char c)
{
    return c >= '0' && c <= '7';
}

char unescaped(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    default: // the quote and the backslash stand for themselves
        return c;
    }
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
    // Control bytes without a named escape, and DEL, take three octal digits: 0x1B gives \033 and
    // 0x7F gives \177; anything else is appended as `original`.
    if (code < 0x20 || code == 0x7F) {
        const char escaped[] = {'\\', octal[(code >> 6) & 3], octal[(code >> 3) & 7],
                                octal[code & 7], 0};
        out += escaped;
        return;
    }
    out += original;
}

} // namespace

MiCStringSpan miScanCString(const char*& cursor, const char* end)
{
    MiCStringSpan span;
    // At the input's end the span is empty and the cursor stays where it is.
    if (cursor >= end)
        return span;
    if (*cursor != '"') {
        gdbNote("MI Parse Error, double quote expected");
        ++cursor;
        return span;
    }
    const char* const start = cursor + 1;
    // Most strings hold no backslash: then the first quote closes them.
    const char* scan = miQuoteOrBackslash(start, end);
    if (scan < end && *scan == '"') {
        cursor = scan + 1;
        span.begin = start;
        span.size = scan - start;
        return span;
    }
    bool escaped = false;
    while (scan < end && *scan != '"') {
        if (*scan == '\\') {
            if (scan + 1 >= end) {
                gdbNote("MI Parse Error, unterminated backslash escape");
                cursor = end;
                return span;
            }
            escaped = true;
            // Skipping the escaped byte keeps an escaped quote from closing the string.
            scan += 2;
        } else {
            ++scan;
        }
    }
    // Without a closing quote the cursor ends at `end` and the span stays empty.
    cursor = scan >= end ? end : scan + 1;
    if (scan < end) {
        span.begin = start;
        span.size = scan - start;
        span.escaped = escaped;
    }
    return span;
}

bool miDecodeEscape(const char*& in, const char* end, char& byte)
{
    const char c = *in++;
    if (isOctal(c)) {
        unsigned value = unsigned(c - '0');
        // Up to three octal digits are read: "\101" gives 65, "\1x" stops after one digit, and
        // "\777" keeps only its low byte, 0xFF.
        for (int digits = 1; digits < 3 && in < end && isOctal(*in); ++digits)
            value = value * 8 + unsigned(*in++ - '0');
        byte = char(value & 0xFF);
        return true;
    }
    byte = unescaped(c);
    // The explicit NUL test is needed because strchr would match the terminator; an unknown letter
    // such as q still writes itself but answers false.
    return c != '\0' && strchr("\"\\abfnrtv", c);
}

char* miUnescapeInto(char* out, const char* begin, qsizetype size)
{
    const char* in = begin;
    const char* const end = begin + size;
    while (in < end) {
        if (*in != '\\') {
            *out++ = *in++;
            continue;
        }
        if (++in >= end) {
            gdbNote("MI Parse Error, unterminated backslash escape");
            return nullptr;
        }
        // A failed escape has already written a byte, but the null result makes the caller drop
        // the buffer.
        if (!miDecodeEscape(in, end, *out++)) {
            gdbNote("MI Parse Error, unrecognized backslash escape");
            return nullptr;
        }
    }
    return out;
}

QByteArray miReadCString(const char*& cursor, const char* end)
{
    const MiCStringSpan span = miScanCString(cursor, end);
    // An empty string "" and a broken one both give empty bytes.
    if (span.size == 0)
        return QByteArray();
    if (!span.escaped)
        return QByteArray(span.begin, span.size);
    QByteArray out(span.size, Qt::Uninitialized);
    const char* const stop = miUnescapeInto(out.data(), span.begin, span.size);
    if (!stop)
        return QByteArray();
    // Decoding only shortens, so the buffer of span.size bytes is trimmed: `a\nb` in four bytes
    // decodes to three.
    out.truncate(stop - out.constData());
    return out;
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
