/*
 * Fills and grows the UTF-8 buffer of Utf8Text.
 */
#include "codegen/utf8text.h"

QByteArray Utf8Text::take()
{
    // Trims the buffer to the text and leaves the object empty.
    m_bytes.resize(m_used);
    m_data = nullptr;
    m_used = 0;
    return std::move(m_bytes);
}

void Utf8Text::grow(qsizetype needed)
{
    // Example: with 100 bytes held and 130 needed, the buffer grows to 200.
    m_bytes.resize(qMax(needed, 2 * m_bytes.size()));
    m_data = m_bytes.data();
}

Utf8Text& Utf8Text::operator+=(QStringView text)
{
    const qsizetype count = text.size();
    // Room for the worst-case encoded length is taken first. m_used then advances only by the
    // bytes actually written.
    char* const start = room(m_encoder.requiredSpace(count));
    const char16_t* units = text.utf16();
    // Names and code are ASCII nearly always: copied unit by unit until one is not.
    qsizetype i = 0;
    while (i < count && units[i] < 0x80) {
        start[i] = char(units[i]);
        ++i;
    }
    char* end = start + i;
    if (i < count) {
        end = m_encoder.appendToBuffer(end, text.mid(i));
    }
    m_used += end - start;
    return *this;
}

Utf8Text& Utf8Text::appendNumber(qlonglong number)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    const bool negative = number < 0;
    // Negation is done in unsigned arithmetic, so the lowest qlonglong converts too. For -42, '2',
    // '4' and '-' are written backwards from the end of digits.
    qulonglong rest = negative ? 0ULL - qulonglong(number) : qulonglong(number);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) {
        *--at = '-';
    }
    *this += QLatin1String(at, end - at);
    return *this;
}
