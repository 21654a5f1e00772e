#include "files/projectxml.h"

#include "files/fileslog.h"
#include "model/machine.h"

#include <QFont>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

QString ProjectXml::mimeType()
{
    return QStringLiteral("text/corvane-task");
}

QString ProjectXml::formatVersion()
{
    return QStringLiteral("1.4");
}

namespace {

// The shortest decimal digits that read back to value (at most 17), and
// the decimal exponent of the first digit.
void shortestDigits(double value, char (&digits)[24], int& count, int& exponent)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    count = 0;
    const char* p = buf;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9' && count < int(sizeof digits)) {
            digits[count++] = *p;
        }
    }
    exponent = 0;
    if (p < r.ptr) {
        std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), r.ptr, exponent);
    }
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
}

} // namespace

QString ProjectXml::formatReal(double value)
{
    char buffer[realBufferSize];
    const int length = formatReal(value, buffer);
    return QString::fromLatin1(buffer, length);
}

int ProjectXml::formatReal(double value, char (&buffer)[realBufferSize])
{
    // -0 and 0 are the same coordinate; write both as "0".
    if (value == 0.0 || !std::isfinite(value)) {
        buffer[0] = '0';
        return 1;
    }
    char digits[24];
    int count = 0;
    int exponent = 0;
    shortestDigits(value, digits, count, exponent);
    if (count > 16) {
        // Needs 17 digits to read back exactly. Round to 16, and write the
        // shortest form of the double that those 16 digits read back to: a
        // reloaded project then writes the very same text again.
        char rounding[64];
        const auto r = std::to_chars(rounding, rounding + sizeof rounding, value,
                                     std::chars_format::scientific, 15);
        double rounded = value;
        std::from_chars(rounding, r.ptr, rounded, std::chars_format::scientific);
        shortestDigits(rounded, digits, count, exponent);
    }

    // At most a sign, 16 digits, a point, leading zeros down to 1e-4 or an
    // exponent of "e-324": well inside the buffer.
    int at = 0;
    auto put = [&buffer, &at](char c) { buffer[at++] = c; };
    if (value < 0) {
        put('-');
    }
    if (exponent < -4 || exponent >= 16) {
        // As "%g": d.ddde+XX, at least two exponent digits.
        put(digits[0]);
        if (count > 1) {
            put('.');
            for (int i = 1; i < count; ++i) {
                put(digits[i]);
            }
        }
        put('e');
        put(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) {
            put('0');
        }
        const auto r = std::to_chars(buffer + at, buffer + realBufferSize, magnitude);
        at = int(r.ptr - buffer);
    } else if (exponent >= 0) {
        for (int i = 0; i < count && i <= exponent; ++i) {
            put(digits[i]);
        }
        for (int i = count; i <= exponent; ++i) {
            put('0');
        }
        if (count > exponent + 1) {
            put('.');
            for (int i = exponent + 1; i < count; ++i) {
                put(digits[i]);
            }
        }
    } else {
        put('0');
        put('.');
        for (int i = 0; i < -exponent - 1; ++i) {
            put('0');
        }
        for (int i = 0; i < count; ++i) {
            put(digits[i]);
        }
    }
    return at;
}

namespace {

// The named weights on both scales; weights in between go to the nearest
// name, the lighter one on a tie.
constexpr std::array<std::array<int, 2>, 9> weightNames{{
    {0, QFont::Thin},
    {12, QFont::ExtraLight},
    {25, QFont::Light},
    {50, QFont::Normal},
    {57, QFont::Medium},
    {63, QFont::DemiBold},
    {75, QFont::Bold},
    {81, QFont::ExtraBold},
    {87, QFont::Black},
}};

int nearestWeight(int weight, int from, int to)
{
    int best = weightNames[0][to];
    int bestDistance = std::abs(weight - weightNames[0][from]);
    for (const auto& pair : weightNames) {
        const int distance = std::abs(weight - pair[from]);
        if (distance < bestDistance) {
            best = pair[to];
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

int ProjectXml::toFileWeight(int qtWeight)
{
    return nearestWeight(qtWeight, 1, 0);
}

int ProjectXml::fromFileWeight(int fileWeight)
{
    return nearestWeight(fileWeight, 0, 1);
}

namespace {

// The text as plain ASCII without surrounding white space and without a
// leading "+", in buf; false when it does not fit or holds other characters.
// Numbers in files are short, and std::from_chars on them is many times
// faster than going through QString's locale-aware conversions.
bool numberChars(QStringView text, char (&buf)[64], const char*& begin, const char*& end)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from).isSpace()) {
        ++from;
    }
    while (to > from && text.at(to - 1).isSpace()) {
        --to;
    }
    if (from < to && text.at(from) == QLatin1Char('+')) {
        ++from;
        if (from < to && text.at(from) == QLatin1Char('-')) {
            return false;
        }
    }
    const qsizetype length = to - from;
    if (length <= 0 || length >= qsizetype(sizeof buf)) {
        return false;
    }
    const QChar* chars = text.constData() + from;
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = chars[i].unicode();
        if (c == 0 || c > 0x7E) {
            return false;
        }
        buf[i] = char(c);
    }
    begin = buf;
    end = buf + length;
    return true;
}

} // namespace

int ProjectXml::toInt(QStringView text, bool* ok)
{
    char buf[64];
    const char* begin = nullptr;
    const char* end = nullptr;
    int value = 0;
    bool converted = false;
    if (numberChars(text, buf, begin, end)) {
        const auto r = std::from_chars(begin, end, value, 10);
        converted = r.ec == std::errc() && r.ptr == end;
    }
    if (ok) {
        *ok = converted;
    }
    return converted ? value : 0;
}

double ProjectXml::toReal(QStringView text, bool* ok)
{
    char buf[64];
    const char* begin = nullptr;
    const char* end = nullptr;
    double value = 0.0;
    bool converted = false;
    if (numberChars(text, buf, begin, end)) {
        const auto r = std::from_chars(begin, end, value, std::chars_format::general);
        converted = r.ec == std::errc() && r.ptr == end;
        if (!converted && r.ec == std::errc::result_out_of_range && r.ptr == end) {
            // Too large for a double: it reads as an infinity, which the
            // bounds refuse; too small reads as 0.
            value = std::isdigit(static_cast<unsigned char>(*begin)) || *begin == '.' ? HUGE_VAL
                                                                                      : -HUGE_VAL;
            bool tiny = false;
            const char* e = std::find_if(begin, end, [](char c) { return c == 'e' || c == 'E'; });
            if (e != end && e + 1 != end && e[1] == '-') {
                tiny = true;
            }
            value = tiny ? 0.0 : value;
            converted = true;
        }
    }
    if (ok) {
        *ok = converted;
    }
    return converted ? value : 0.0;
}

bool ProjectXml::isSaneReal(QStringView text)
{
    // What the writer writes, digits, signs and points with at most nine
    // characters before the first point: below the bound if it is a number,
    // read as 0 if it is not. Every coordinate of a file is checked, so the
    // conversion is saved where it can be.
    static_assert(maxMagnitude >= 1e9);
    bool plain = true;
    qsizetype point = -1;
    for (qsizetype i = 0; i < text.size() && plain; ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'.') {
            point = point < 0 ? i : point;
        } else {
            plain = (c >= u'0' && c <= u'9') || c == u'-';
        }
    }
    if (plain && (point < 0 ? text.size() : point) <= 9) {
        return true;
    }
    bool ok = false;
    const double value = toReal(text, &ok);
    if (!ok) {
        // Anything that does not convert reads as 0.
        return true;
    }
    return std::isfinite(value) && std::fabs(value) <= maxMagnitude;
}

qint64 ProjectXml::expandedNameCount(const QString& text, qint64 limit)
{
    return Machine::nameListCount(text, limit);
}

bool ProjectXml::checkShape(const QByteArray& text, QString* reason)
{
    const char* const data = text.constData();
    const qsizetype size = text.size();
    auto fail = [&](qsizetype at, const QString& why) {
        const qsizetype line = 1 + std::count(data, data + at, '\n');
        const QString message = QStringLiteral("line %1: %2").arg(line).arg(why);
        qCDebug(lcFiles).noquote() << "xml document refused," << message;
        if (reason) {
            *reason = message;
        }
        return false;
    };
    auto startsWith = [&](qsizetype at, const char* literal) {
        const qsizetype length = qsizetype(std::strlen(literal));
        return size - at >= length && std::memcmp(data + at, literal, std::size_t(length)) == 0;
    };

    if (const void* nul = std::memchr(data, 0, std::size_t(size))) {
        return fail(static_cast<const char*>(nul) - data,
                    QStringLiteral("a NUL byte: the text is not UTF-8"));
    }
    // Every position is looked at once: markup that does not end (a
    // truncated text) ends the scan, and the parser reports it.
    int depth = 0;
    qsizetype i = 0;
    while (i < size) {
        const void* open = std::memchr(data + i, '<', std::size_t(size - i));
        if (!open) {
            break;
        }
        const qsizetype at = static_cast<const char*>(open) - data;
        qsizetype end = -1;
        if (startsWith(at, "<!--")) {
            end = text.indexOf("-->", at + 4);
            i = end < 0 ? size : end + 3;
        } else if (startsWith(at, "<![CDATA[")) {
            end = text.indexOf("]]>", at + 9);
            i = end < 0 ? size : end + 3;
        } else if (startsWith(at, "<?")) {
            end = text.indexOf("?>", at + 2);
            i = end < 0 ? size : end + 2;
        } else if (startsWith(at, "</")) {
            end = text.indexOf('>', at + 2);
            depth = qMax(0, depth - 1);
            i = end < 0 ? size : end + 1;
        } else {
            // A start tag, or a declaration such as a document type. Quotes
            // open only attribute values (or literals of a declaration), so
            // counting them outside values counts the attributes.
            // Values (code bodies among them) are most of a project's
            // bytes: each is passed in one search for its closing quote.
            const bool declaration = startsWith(at, "<!");
            int attributes = 0;
            qsizetype j = at + 1;
            for (; j < size; ++j) {
                const char c = data[j];
                if (c == '"' || c == '\'') {
                    ++attributes;
                    const void* close = std::memchr(data + j + 1, c, std::size_t(size - j - 1));
                    if (!close) {
                        j = size;
                        break;
                    }
                    j = static_cast<const char*>(close) - data;
                } else if (c == '>') {
                    break;
                } else if (declaration && c == '[') {
                    return fail(at, QStringLiteral("a document type with declarations of its own"));
                }
            }
            if (j >= size) {
                break;
            }
            if (!declaration) {
                if (attributes > maxAttributes) {
                    return fail(at, QStringLiteral("an element with more than %1 attributes")
                                        .arg(maxAttributes));
                }
                if (data[j - 1] != '/' && ++depth > maxNesting) {
                    return fail(
                        at, QStringLiteral("elements nested more than %1 deep").arg(maxNesting));
                }
            }
            i = j + 1;
        }
    }
    return true;
}

QDomDocument ProjectXml::parse(const QByteArray& text, QString* reason)
{
    if (!checkShape(text, reason)) {
        return QDomDocument();
    }
    QDomDocument document;
    QString message;
    int line = 0;
    int column = 0;
    if (!document.setContent(text, false, &message, &line, &column)) {
        const QString why =
            QStringLiteral("line %1, column %2: %3").arg(line).arg(column).arg(message);
        qCDebug(lcFiles).noquote() << "xml parse error," << why;
        if (reason) {
            *reason = why;
        }
        // The parser keeps what it built before the error; hand none of it on.
        return QDomDocument();
    }
    return document;
}
