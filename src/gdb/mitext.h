#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

// The first quote or backslash in [begin, end), or `end`. GDB's strings are mostly short:
// sixteen bytes (eight without SSE2) are tested at a time in a register rather than by two
// library searches.
inline const char* miQuoteOrBackslash(const char* begin, const char* end)
{
    const char* scan = begin;
#ifdef __SSE2__
    const __m128i quotes = _mm_set1_epi8('"');
    const __m128i backslashes = _mm_set1_epi8('\\');
    while (end - scan >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(scan));
        const int marks = _mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quotes), _mm_cmpeq_epi8(bytes, backslashes)));
        if (marks)
            return scan + qCountTrailingZeroBits(uint(marks));
        scan += 16;
    }
#endif
    constexpr quint64 ones = 0x0101010101010101ull;
    constexpr quint64 highs = 0x8080808080808080ull;
    const auto zeroBytes = [](quint64 word) { return (word - ones) & ~word & highs; };
    while (end - scan >= 8) {
        const quint64 word = qFromLittleEndian<quint64>(scan);
        // Only bytes above a true match can be marked falsely, so the lowest mark is exact.
        const quint64 marks = zeroBytes(word ^ (ones * '"')) | zeroBytes(word ^ (ones * '\\'));
        if (marks)
            return scan + qCountTrailingZeroBits(marks) / 8;
        scan += 8;
    }
    while (scan < end && *scan != '"' && *scan != '\\')
        ++scan;
    return scan;
}

// The bytes between the quotes of the c-string at the cursor, escapes not yet decoded, and
// whether there are any; the cursor moves as miReadCString's does. A broken string gives none.
struct MiCStringSpan
{
    const char* begin = nullptr;
    qsizetype size = 0;
    bool escaped = false;
};
MiCStringSpan miScanCString(const char*& cursor, const char* end);

// Decodes the escape whose letter or first digit `in` points at, within `end`, and moves past
// it; false for an escape GDB does not write.
bool miDecodeEscape(const char*& in, const char* end, char& byte);

// Writes the decoded bytes of a span with escapes to `out`, which has room for `size` bytes
// (decoding never lengthens them), and answers where they end; null on an unknown or
// unterminated escape.
char* miUnescapeInto(char* out, const char* begin, qsizetype size);

// The unescaped bytes of the quoted c-string at the cursor; the cursor moves past the closing
// quote, or to the end when there is none. A broken string gives empty bytes.
QByteArray miReadCString(const char*& cursor, const char* end);

// C-string escaping as GDB reads it back: the named control escapes, octal for the other
// control bytes and DEL, a backslash before a quote or a backslash.
QByteArray miEscape(const QByteArray& bytes);
QString miEscape(const QString& text);
