#include "codegen/utf8text.h"

Utf8Text& Utf8Text::operator+=(QStringView text)
{
    const qsizetype at = m_bytes.size();
    const qsizetype room = m_encoder.requiredSpace(text.size());
    // Grown by doubling, as append does; the bytes beyond what is written are cut off.
    if (at + room > m_bytes.capacity()) {
        m_bytes.reserve(qMax(at + room, 2 * m_bytes.capacity()));
    }
    m_bytes.resize(at + room);
    char* const start = m_bytes.data() + at;
    char* const end = m_encoder.appendToBuffer(start, text);
    m_bytes.resize(at + (end - start));
    return *this;
}

Utf8Text& Utf8Text::appendNumber(qlonglong number)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* at = end;
    const bool negative = number < 0;
    qulonglong rest = negative ? 0ULL - qulonglong(number) : qulonglong(number);
    do {
        *--at = char('0' + rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (negative) {
        *--at = '-';
    }
    m_bytes.append(at, end - at);
    return *this;
}
