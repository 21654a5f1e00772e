/*
 * Converts values among binary digit strings, hexadecimal text, ints, raw byte buffers and an
 * escaped byte text that can hold ranges and a digit class. Methods that produce bytes write into
 * a caller's buffer bounded by a maximum and report the count through a reference, while methods
 * that produce text return an empty string for input they cannot convert. Several conversions
 * chain: bytesToHex turns bytes into hex, hexToBinary turns hex into binary digits, and the
 * IOInfoBin methods wrap the result. The methods keep no state between calls, and escaped text is
 * parsed through the local readElement and ByteSink helpers.
 */
#include "model/valueconverter.h"

#include "model/ioinfo.h"

#include <QStringList>

#include <algorithm>
#include <limits>

namespace {
// Uppercase digits indexed by value; hexValue searches it and the hex writers index it with a
// nibble, so every index stays within 0 to 15.
const char hexDigits[] = "0123456789ABCDEF";
// Sums are built in qint64 and checked against this before being narrowed to int.
constexpr qint64 intMax = std::numeric_limits<int>::max();

// The byte of a character; characters beyond Latin-1 have none and give 0.
unsigned char byteOf(QChar c)
{
    return c.unicode() > 255 ? 0 : static_cast<unsigned char>(c.unicode());
}

// Case-insensitive, so 'a' and 'A' both give 10; any character outside the sixteen digits gives
// -1.
int hexValue(QChar c)
{
    const QChar upper = c.toUpper();
    for (int i = 0; i < 16; ++i) {
        if (upper == QLatin1Char(hexDigits[i]))
            return i;
    }
    return -1;
}

QString withoutWhiteSpace(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            result.append(c);
    }
    return result;
}

// Writes bytes into a caller's buffer of a fixed size and remembers when one did not fit.
class ByteSink
{
public:
    // Resets the caller's length at once, so a conversion that stops early reports only the bytes
    // actually written.
    ByteSink(unsigned char* buffer, int maximum, int& length)
        : m_buffer(buffer), m_maximum(maximum), m_length(length)
    {
        m_length = 0;
    }

    bool put(unsigned char byte)
    {
        // A null buffer counts as full, so every put fails and nothing is written.
        if (!m_buffer || m_length >= m_maximum) {
            m_full = true;
            return false;
        }
        m_buffer[m_length++] = byte;
        return true;
    }

    // Bytes lo to hi, both included.
    bool putRange(int lo, int hi)
    {
        for (int b = lo; b <= hi; ++b) {
            if (!put(static_cast<unsigned char>(b)))
                return false;
        }
        return true;
    }

    // Lets a range overwrite its first endpoint, which was already written as a single byte.
    void rewind(int length) { m_length = length; }
    int length() const { return m_length; }
    bool full() const { return m_full; }

private:
    unsigned char* m_buffer;
    int m_maximum;
    // Bound to the caller's variable, so the count is visible to the caller after every put
    // without a final copy.
    int& m_length;
    bool m_full = false;
};

// One element of an escaped byte text.
struct Element
{
    enum Kind
    {
        Byte,
        Digits,
        Malformed
    } kind = Malformed;
    unsigned char byte = 0;
    qsizetype next = 0; // index after the element
};

// Reads the element at position i (which is inside the text and not a "-").
Element readElement(const QString& text, qsizetype i)
{
    Element e;
    const QChar c = text.at(i);
    if (c != QLatin1Char('\\')) {
        e.kind = Element::Byte;
        e.byte = byteOf(c);
        e.next = i + 1;
        return e;
    }
    if (i + 1 >= text.size())
        return e; // a trailing backslash
    const QChar letter = text.at(i + 1);
    if (letter == QLatin1Char('d')) {
        e.kind = Element::Digits;
        e.next = i + 2;
        return e;
    }
    // "\0" must be followed by two hex digits, so "\041" gives byte 0x41 (65); fewer than two
    // characters left, or non-hex ones, leave the element malformed.
    if (letter == QLatin1Char('0')) {
        if (i + 3 >= text.size())
            return e;
        int value = 0;
        if (!ValueConverter().hexToInt(text.mid(i + 2, 2), value) || value > 255)
            return e;
        e.kind = Element::Byte;
        e.byte = static_cast<unsigned char>(value);
        e.next = i + 4;
        return e;
    }
    // Any other escaped letter goes through unescapeChar, so "\n" gives 10, while "\-" and "\\"
    // give the letter's own byte; this is how a literal dash or backslash is written.
    e.kind = Element::Byte;
    e.byte = ValueConverter().unescapeChar(letter);
    e.next = i + 2;
    return e;
}
} // namespace

ValueConverter::ValueConverter() = default;

// The last character is bit 0, and characters other than '1' count as zero, so "101" gives 5.
// Leading zeros of any length are accepted, but a '1' at bit 31 or above sets *ok to false and
// returns 0.
int ValueConverter::binaryToInt(const QString& text, bool* ok) const
{
    if (ok)
        *ok = true;
    qint64 sum = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text.at(i) != QLatin1Char('1'))
            continue;
        const qsizetype p = n - 1 - i;
        if (p >= 31 || (sum += qint64(1) << p) > intMax) {
            if (ok)
                *ok = false;
            return 0;
        }
    }
    return int(sum);
}

QString ValueConverter::intToBinary(int number, int bits) const
{
    // Any int fits into 31 digits; wider widths only add leading zeros, up to 64 of them.
    if (bits <= 0 || bits > 64)
        return QString();
    // Below 31 bits the number must fit the width: intToBinary(16, 4) gives an empty string, while
    // intToBinary(5, 4) gives "0101".
    if (bits < 31 && qint64(number) > (qint64(1) << bits) - 1)
        return QString();
    qint64 rest = number;
    QString result;
    result.reserve(bits);
    for (int position = bits - 1; position >= 0; --position) {
        // Positions 31 and up are always '0', since no int has a bit there.
        const bool one = position < 31 && rest - (qint64(1) << position) >= 0;
        if (one)
            rest -= qint64(1) << position;
        result.append(one ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return result;
}

IOInfoBin ValueConverter::toIOInfoBin(int, const QString& text, int type) const
{
    return IOInfoBin(type, text, 0);
}

// An empty result marks a byte with no escape, which tells bytesToEscaped to pick one of its other
// forms.
QString ValueConverter::escapeChar(unsigned char byte) const
{
    switch (byte) {
    case '\t':
        return QStringLiteral("\\t");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case ' ':
        return QStringLiteral("\\s");
    case '-':
        return QStringLiteral("\\-");
    case '\\':
        return QStringLiteral("\\\\");
    default:
        return QLatin1String("");
    }
}

// Each byte becomes its escape, itself when isPlainChar allows it, or otherwise "\0" plus two hex
// digits, so byte 0 becomes "\000". escapedToBytes reads all three forms back.
QString ValueConverter::bytesToEscaped(const unsigned char* data, int length) const
{
    QString result = QLatin1String("");
    if (!data)
        return result;
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = data[i];
        const QString escaped = escapeChar(byte);
        if (!escaped.isEmpty())
            result += escaped;
        else if (isPlainChar(byte))
            result += QLatin1Char(char(byte));
        else
            result += QStringLiteral("\\0") + byteToHex(byte);
    }
    return result;
}

void ValueConverter::escapedToBytes(const QString& text, unsigned char* buffer, int maximum,
                                    int& length) const
{
    ByteSink sink(buffer, maximum, length);
    // A lone "-" stands for the dash byte itself. Any other text starting with "-" has no element
    // to begin a range, so it yields no bytes.
    if (text == QLatin1String("-")) {
        sink.put('-');
        return;
    }
    if (text.startsWith(QLatin1Char('-')))
        return;

    const int zero = '0';
    const int nine = '9';
    // What the element before a "-" was: nothing yet, a byte written at startOfLast, the
    // digit class, or a range (which a further "-" cannot extend).
    enum Last
    {
        None,
        Byte,
        Digits,
        Range
    } last = None;
    int lastByte = 0;
    int startOfLast = 0;

    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i) == QLatin1Char('-')) {
            // A dash at the end, after a range as in "a-c-e", or a doubled dash stops the
            // conversion. Bytes written before that point stay, and length counts them.
            if (i + 1 >= n || last == None || last == Range)
                return;
            if (text.at(i + 1) == QLatin1Char('-'))
                return;
            const Element after = readElement(text, i + 1);
            if (after.kind == Element::Malformed)
                return;
            // "c-a" and "a-c" both give a, b, c: the first endpoint is rewound and the range is
            // written in ascending order, so that byte is not written twice.
            if (last == Byte && after.kind == Element::Byte) {
                sink.rewind(startOfLast);
                if (!sink.putRange(qMin<int>(lastByte, after.byte),
                                   qMax<int>(lastByte, after.byte)))
                    return;
            } else if (last == Byte) { // a byte to the digit class
                sink.rewind(startOfLast);
                // A byte before the digit class stretches the range to cover it: "!-\d" writes '!'
                // through '9', and "a-\d" writes '0' through 'a'.
                bool fits = true;
                if (lastByte < zero)
                    fits = sink.putRange(lastByte, nine);
                else if (lastByte > nine)
                    fits = sink.putRange(zero, lastByte);
                else
                    fits = sink.putRange(zero, nine);
                if (!fits)
                    return;
            } else if (after.kind == Element::Byte) { // the digit class to a byte
                // The digits are already written, so only the part beyond them is added: "\d-a"
                // adds ':' through 'a', and a digit endpoint adds nothing.
                bool fits = true;
                if (after.byte < zero)
                    fits = sink.putRange(after.byte, zero - 1);
                else if (after.byte > nine)
                    fits = sink.putRange(nine + 1, after.byte);
                if (!fits)
                    return;
            }
            // The digit class to the digit class adds nothing: each byte once.
            last = Range;
            i = after.next;
            continue;
        }

        const Element element = readElement(text, i);
        if (element.kind == Element::Malformed)
            return;
        // Remembered so that a following "-" can rewind over this element.
        startOfLast = sink.length();
        if (element.kind == Element::Digits) {
            if (!sink.putRange(zero, nine))
                return;
            last = Digits;
        } else {
            if (!sink.put(element.byte))
                return;
            last = Byte;
            lastByte = element.byte;
        }
        i = element.next;
    }
}

// Reads from the last digit, multiplying the weight by 16 per place, so "1F" gives 31. Zero digits
// skip the overflow test, so leading zeros are accepted. A non-hex character, or a nonzero digit
// worth more than an int, returns false with value 0; empty text returns true with 0.
bool ValueConverter::hexToInt(const QString& text, int& value) const
{
    value = 0;
    qint64 sum = 0;
    qint64 weight = 1;
    const qsizetype n = text.size();
    for (qsizetype k = 0; k < n; ++k) {
        const int digit = hexValue(text.at(n - 1 - k));
        if (digit < 0)
            return false;
        if (digit != 0) {
            if (weight > intMax)
                return false;
            sum += digit * weight;
            if (sum > intMax)
                return false;
        }
        // The weight stops growing once it passes the int limit, so it cannot overflow qint64
        // however long the text is.
        if (weight <= intMax)
            weight *= 16;
    }
    value = int(sum);
    return true;
}

// Two uppercase digits per byte, high nibble first: the bytes 0x0A, 0xBC give "0ABC".
QString ValueConverter::bytesToHex(const unsigned char* data, int length) const
{
    QString result = QLatin1String("");
    if (!data || length <= 0)
        return result;
    result.reserve(2 * qsizetype(length));
    for (int i = 0; i < length; ++i) {
        result.append(QLatin1Char(hexDigits[data[i] >> 4]));
        result.append(QLatin1Char(hexDigits[data[i] & 0x0F]));
    }
    return result;
}

QString ValueConverter::byteToHex(unsigned char byte) const
{
    return bytesToHex(&byte, 1);
}

// Each character gives four digits, and a non-hex character gives "0000". right(bits) keeps the
// lowest bits, so bits 6 with "A5" gives "100101", and a width beyond the digits keeps all of
// them.
QString ValueConverter::hexToBinary(int bits, const QString& text) const
{
    QString digits;
    digits.reserve(4 * text.size());
    for (const QChar c : text) {
        const int v = qMax(hexValue(c), 0);
        for (int b = 3; b >= 0; --b)
            digits.append((v >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    if (bits <= 0)
        return QLatin1String("");
    return digits.right(bits);
}

QString ValueConverter::bytesToBinary(int bits, const unsigned char* data, int length) const
{
    // Only the bytes the width needs, bits rounded up to whole bytes, are converted, capped by
    // length: 12 bits from three bytes use the first two.
    const int m = qMin(length, bits > 0 ? (bits + 7) / 8 : 0);
    return hexToBinary(bits, bytesToHex(data, m));
}

IOInfoBin ValueConverter::bytesToIOInfoBin(int bits, const unsigned char* data, int length,
                                           int type) const
{
    return toIOInfoBin(bits, bytesToBinary(bits, data, length), type);
}

// The reverse of escapeChar for n, r, s and t; any other letter gives its own Latin-1 byte, or 0
// beyond that range.
unsigned char ValueConverter::unescapeChar(QChar letter) const
{
    switch (letter.unicode()) {
    case 'n':
        return 10;
    case 'r':
        return 13;
    case 's':
        return 32;
    case 't':
        return 9;
    default:
        return byteOf(letter);
    }
}

// Bytes 33 to 126 and the five listed control codes are written as themselves by bytesToEscaped.
bool ValueConverter::isPlainChar(unsigned char byte) const
{
    return byte == 15 || byte == 18 || byte == 19 || byte == 21 || byte == 22 ||
           (byte >= 33 && byte <= 126);
}

QString ValueConverter::valueText(const IOInfoBin& value) const
{
    return value.value;
}

// Character i carries the weight 2^i, so the first character of the plain text is bit 0. A '1' at
// position 31 or beyond, or a value that is not binary, returns false with number 0.
bool ValueConverter::toInt(const IOInfo& value, int& number) const
{
    number = 0;
    if (!value.isBinary())
        return false;
    const QString text = value.plainText();
    qint64 sum = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('1'))
            continue;
        if (i >= 31 || (sum += qint64(1) << i) > intMax)
            return false;
    }
    number = int(sum);
    return true;
}

// Reverses the digits so that groups of four are taken from the low end: "10110" gives groups
// worth 6 and 1, and prepending them yields "16". Any character other than 0 or 1 gives an empty
// string.
QString ValueConverter::toHex(const IOInfo& value) const
{
    if (!value.isBinary())
        return QLatin1String("");
    const QString text = value.plainText();
    for (const QChar c : text) {
        if (c != QLatin1Char('0') && c != QLatin1Char('1'))
            return QLatin1String(""); // no hexadecimal form
    }
    QString reversed = text;
    std::reverse(reversed.begin(), reversed.end());
    QString result = QLatin1String("");
    for (qsizetype start = 0; start < reversed.size(); start += 4) {
        int v = 0;
        for (int k = 0; k < 4 && start + k < reversed.size(); ++k) {
            if (reversed.at(start + k) == QLatin1Char('1'))
                v += 1 << k;
        }
        result.prepend(QLatin1Char(hexDigits[v]));
    }
    return result;
}

// Non-digit characters count as zero. With five digits the first group is one digit long, so
// "10110" splits into "1" and "0110" and gives "16".
QString ValueConverter::binaryToHex(const QString& text) const
{
    QString result = QLatin1String("");
    const qsizetype n = text.size();
    // Groups of four from the end; a shorter first group stands for its low digits.
    qsizetype firstLength = n % 4 == 0 ? 4 : n % 4;
    for (qsizetype start = 0; start < n;) {
        const qsizetype groupLength = start == 0 ? qMin<qsizetype>(firstLength, n) : 4;
        int v = 0;
        for (qsizetype k = 0; k < groupLength; ++k) {
            const QChar c = text.at(start + k);
            const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0' : 0;
            v += digit << (groupLength - 1 - k);
        }
        if (v <= 15)
            result.append(QLatin1Char(hexDigits[v]));
        start += groupLength;
    }
    return result;
}

// Only digits and uppercase A to F count, and other characters are skipped. left(width) keeps the
// leading bits, so width 6 with "A5" gives "101001"; a width of zero or less gives an empty value.
IOInfoBin ValueConverter::hexToIOInfoBin(int width, const QString& text, int type) const
{
    QString digits = QLatin1String("");
    for (const QChar c : text) {
        int v = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            v = c.unicode() - '0';
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
            v = c.unicode() - 'A' + 10;
        if (v < 0)
            continue;
        for (int b = 3; b >= 0; --b)
            digits.append((v >> b) & 1 ? QLatin1Char('1') : QLatin1Char('0'));
    }
    return IOInfoBin(type, width > 0 ? digits.left(width) : QString(QLatin1String("")), 0);
}

// Whitespace is ignored, and any other non-hex character returns false with length 0. An odd count
// gets a leading zero, so "ABC" gives 0x0A, 0xBC, or only 0xBC with lastByteOnly. Digits beyond
// maximum bytes are dropped without failing.
bool ValueConverter::hexToBytes(const QString& text, unsigned char* buffer, int maximum,
                                int& length, bool lastByteOnly) const
{
    length = 0;
    QString digits = withoutWhiteSpace(text);
    for (const QChar c : digits) {
        if (hexValue(c) < 0 || c.unicode() > 127)
            return false;
    }
    if (digits.size() % 2 == 1)
        digits.prepend(QLatin1Char('0'));
    if (lastByteOnly)
        digits = digits.right(2);
    // Nothing to write, no room, or no buffer counts as success with length 0.
    if (digits.isEmpty() || maximum < 1 || !buffer)
        return true;
    for (qsizetype i = 0; i + 1 < digits.size() && length < maximum; i += 2) {
        int value = 0;
        hexToInt(digits.mid(i, 2), value);
        buffer[length++] = static_cast<unsigned char>(value);
    }
    return true;
}

// Writes big-endian bytes at buffer + offset, with maximum being the room from offset onward. Each
// x or X, which oneByte forbids, is expanded into both digits with the low variant first, so "1x"
// writes 0x02 then 0x03 and sets count to 2.
bool ValueConverter::binaryToBytes(const QString& text, unsigned char* buffer, int maximum,
                                   int& count, bool oneByte, int offset) const
{
    count = 0;
    if (maximum <= 0 || offset < 0 || !buffer)
        return false;
    const QString digits = withoutWhiteSpace(text);
    qsizetype wildcardAt = -1;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (c == QLatin1Char('0') || c == QLatin1Char('1'))
            continue;
        if (!oneByte && (c == QLatin1Char('x') || c == QLatin1Char('X'))) {
            if (wildcardAt < 0)
                wildcardAt = i;
            continue;
        }
        return false;
    }

    if (wildcardAt >= 0) {
        // Every concrete text gets bytes of its own, one after the other, so k wildcards
        // need 2^k times the bytes of one text. When that cannot fit, the answer is known
        // before any of the nested conversions (one level per wildcard, each with its own
        // copies of the text) is made.
        const qsizetype wildcards = digits.count(QLatin1Char('x')) + digits.count(QLatin1Char('X'));
        const qint64 bytesEach = (qint64(digits.size()) + 7) / 8;
        // At 31 or more wildcards the shift is not attempted: at least one byte per text times
        // 2^31 already exceeds any int maximum.
        if (wildcards >= 31 || (bytesEach << wildcards) > qint64(maximum))
            return false;
        QString low = digits;
        low[wildcardAt] = QLatin1Char('0');
        QString high = digits;
        high[wildcardAt] = QLatin1Char('1');
        int first = 0;
        if (!binaryToBytes(low, buffer, maximum, first, oneByte, offset))
            return false;
        int second = 0;
        // The high variant is written right after the bytes the low one produced, and its room
        // shrinks by the same amount.
        if (!binaryToBytes(high, buffer, maximum - first, second, oneByte, offset + first))
            return false;
        count = first + second;
        return true;
    }

    QString padded = digits;
    qsizetype n = 0;
    // oneByte keeps the last eight digits and pads them to one byte. Otherwise padding goes to
    // whole bytes, so the nine digits "100000001" give 0x01, 0x01. Empty text without oneByte
    // returns true with count 0.
    if (oneByte) {
        n = 8;
        if (padded.size() > 8)
            padded = padded.right(8);
    } else {
        n = 8 * ((padded.size() + 7) / 8);
    }
    padded = QString(n - padded.size(), QLatin1Char('0')) + padded;
    const qsizetype bytes = n / 8;
    if (bytes > maximum)
        return false; // never report bytes that were not written
    for (qsizetype k = 0; k < bytes; ++k) {
        const QString group = padded.mid(n - 8 * (k + 1), 8);
        buffer[offset + bytes - 1 - k] = static_cast<unsigned char>(binaryToInt(group));
    }
    count = int(bytes);
    return true;
}

// Writes from the start of the buffer, and count is 0 after any failure.
bool ValueConverter::toBytes(const IOInfo& value, unsigned char* buffer, int maximum, int& count,
                             bool oneByte) const
{
    if (!binaryToBytes(value.plainText(), buffer, maximum, count, oneByte, 0)) {
        count = 0;
        return false;
    }
    return true;
}

// Example: bits 4 with byte 0xA5 gives hex "A5", then "10100101", and the last four digits "0101".
QString ValueConverter::byteToBinary(int bits, unsigned char byte) const
{
    return bytesToBinary(bits, &byte, 1);
}

IOInfoBin ValueConverter::byteToIOInfoBin(int bits, unsigned char byte, int type) const
{
    return bytesToIOInfoBin(bits, &byte, 1, type);
}
