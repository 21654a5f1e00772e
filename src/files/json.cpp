/*
 * Converts between JSON text and QVariant trees. A Reader walks the text by index: it peeks at
 * each token with lookAhead and lets object, array, string or number consume it. The writer
 * functions append UTF-8 bytes for a QVariant and report false for any value they cannot express.
 * Objects read as QVariantMap and arrays as QVariantList. Numbers read as int, uint, 64-bit
 * integers or double, or as their text when no type holds them. Dates are written as strings in
 * two process-wide formats, and jsonAppend, jsonInsert and jsonCopy build and copy such trees.
 */
#include "files/json.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QStringView>

#include <cmath>

namespace {

// When a format is empty, values are written in Qt::TextDate. Both formats are shared by every
// serialization in the process.
QString dateFormat;
QString dateTimeFormat;

// Deeper documents are refused: the reader recurses once per level.
constexpr int depthLimit = 1024;

// TokenNone stands both for the end of the text and for a character that starts no token.
enum Token
{
    TokenNone = 0,
    TokenObjectOpen = 1,
    TokenObjectClose = 2,
    TokenArrayOpen = 3,
    TokenArrayClose = 4,
    TokenColon = 5,
    TokenComma = 6,
    TokenString = 7,
    TokenNumber = 8,
    TokenTrue = 9,
    TokenFalse = 10,
    TokenNull = 11
};

// The reader's state: the text and an index of 16-bit characters into it.
class Reader
{
public:
    // The reader keeps a pointer into the string's data. The string must therefore outlive the
    // reader and stay unchanged while it reads.
    explicit Reader(const QString& text) : m_text(text.constData()), m_size(text.size()) {}

    QVariant value(bool& success);

private:
    void skipWhitespace();
    Token nextToken();
    Token lookAhead();
    QVariant object(bool& success);
    QVariant array(bool& success);
    QVariant string(bool& success);
    QString stringText(bool& success);
    QVariant number();

    const QChar* m_text;
    qsizetype m_size;
    qsizetype m_index = 0;
    // This counts the objects and arrays open at the moment.
    int m_depth = 0;
};

// Only the four whitespace characters of JSON are skipped.
void Reader::skipWhitespace()
{
    while (m_index < m_size) {
        const char16_t c = m_text[m_index].unicode();
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            break;
        }
        ++m_index;
    }
}

// For punctuation, strings and numbers only the first character is consumed, and stringText and
// number read the rest. A keyword is consumed whole.
Token Reader::nextToken()
{
    skipWhitespace();
    if (m_index >= m_size) {
        return TokenNone;
    }
    const char16_t c = m_text[m_index].unicode();
    ++m_index;
    switch (c) {
    case '{':
        return TokenObjectOpen;
    case '}':
        return TokenObjectClose;
    case '[':
        return TokenArrayOpen;
    case ']':
        return TokenArrayClose;
    case ':':
        return TokenColon;
    case ',':
        return TokenComma;
    case '"':
        return TokenString;
    case '-':
        return TokenNumber;
    default:
        break;
    }
    if (c >= '0' && c <= '9') {
        return TokenNumber;
    }
    // The index steps back so that the view below starts at the letter just examined.
    --m_index;
    const qsizetype left = m_size - m_index;
    // Fewer than four characters cannot hold any keyword.
    if (left < 4) {
        return TokenNone;
    }
    const QStringView rest(m_text + m_index, left);
    // Only the prefix is compared, so "trueX" reads as true and leaves "X" for the next token.
    if (rest.startsWith(u"true")) {
        m_index += 4;
        return TokenTrue;
    }
    if (left >= 5 && rest.startsWith(u"false")) {
        m_index += 5;
        return TokenFalse;
    }
    if (rest.startsWith(u"null")) {
        m_index += 4;
        return TokenNull;
    }
    return TokenNone;
}

// The index is restored, so the caller sees the token without consuming it. value relies on this:
// number starts at a "-" and stringText at the quote.
Token Reader::lookAhead()
{
    const qsizetype saved = m_index;
    const Token token = nextToken();
    m_index = saved;
    return token;
}

// null also gives an invalid QVariant, so only success tells it apart from a failed read.
QVariant Reader::value(bool& success)
{
    switch (lookAhead()) {
    case TokenObjectOpen:
        return object(success);
    case TokenArrayOpen:
        return array(success);
    case TokenString:
        return string(success);
    case TokenNumber:
        return number();
    case TokenTrue:
        nextToken();
        return QVariant(true);
    case TokenFalse:
        nextToken();
        return QVariant(false);
    case TokenNull:
        nextToken();
        return QVariant();
    default:
        break;
    }
    success = false;
    return QVariant();
}

QVariant Reader::object(bool& success)
{
    // The 1025th nested object or array fails the whole read.
    if (++m_depth > depthLimit) {
        success = false;
        return QVariantMap();
    }
    // Consumes the "{".
    nextToken();
    QVariantMap map;
    for (;;) {
        const Token token = lookAhead();
        if (token == TokenNone) {
            success = false;
            return QVariantMap();
        }
        // Commas are skipped wherever they stand, so {"a":1,,"b":2} still reads as two members.
        if (token == TokenComma) {
            nextToken();
            continue;
        }
        if (token == TokenObjectClose) {
            nextToken();
            --m_depth;
            return map;
        }
        QString key = stringText(success);
        if (!success || nextToken() != TokenColon) {
            success = false;
            return QVariantMap();
        }
        const QVariant member = value(success);
        if (!success) {
            return QVariantMap();
        }
        // A repeated key replaces the earlier value, so the last one wins.
        map.insert(std::move(key), member);
    }
}

QVariant Reader::array(bool& success)
{
    if (++m_depth > depthLimit) {
        success = false;
        return QVariantList();
    }
    // Consumes the "[".
    nextToken();
    QVariantList list;
    for (;;) {
        const Token token = lookAhead();
        if (token == TokenNone) {
            success = false;
            return QVariantList();
        }
        if (token == TokenComma) {
            nextToken();
            continue;
        }
        if (token == TokenArrayClose) {
            nextToken();
            --m_depth;
            return list;
        }
        QVariant element = value(success);
        if (!success) {
            return QVariantList();
        }
        list.append(std::move(element));
    }
}

int hexValue(QStringView digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok ? value : 0;
}

QVariant Reader::string(bool& success)
{
    QString text = stringText(success);
    return success ? QVariant(std::move(text)) : QVariant();
}

QString Reader::stringText(bool& success)
{
    skipWhitespace();
    // The opening character is stepped over unexamined, as the grammar says.
    ++m_index;
    QString text;
    // runStart marks the start of the current run of unescaped characters. The run is copied in
    // one append at each escape or at the closing quote.
    qsizetype runStart = m_index;
    while (m_index < m_size) {
        const char16_t c = m_text[m_index].unicode();
        if (c != '"' && c != '\\') {
            ++m_index;
            continue;
        }
        if (c == '"' && text.isEmpty()) {
            // The common case: no escape, one copy.
            text = QString(m_text + runStart, m_index - runStart);
            ++m_index;
            return text;
        }
        // Example: for a\nb the run "a" is appended, then the newline, and the next run starts at
        // "b".
        text.append(m_text + runStart, m_index - runStart);
        ++m_index;
        if (c == '"') {
            return text;
        }
        // A backslash as the very last character fails the read.
        if (m_index >= m_size) {
            break;
        }
        const char16_t escaped = m_text[m_index].unicode();
        ++m_index;
        switch (escaped) {
        case '"':
        case '\\':
        case '/':
            text.append(QChar(escaped));
            break;
        case 'b':
            text.append(QChar(8));
            break;
        case 'f':
            text.append(QChar(12));
            break;
        case 'n':
            text.append(QChar(10));
            break;
        case 'r':
            text.append(QChar(13));
            break;
        case 't':
            text.append(QChar(9));
            break;
        case 'u':
            if (m_size - m_index < 4) {
                success = false;
                return QString();
            }
            text.append(QChar(char16_t(hexValue(QStringView(m_text + m_index, 4)))));
            m_index += 4;
            break;
        default:
            // Any other escaped character adds nothing.
            break;
        }
        runStart = m_index;
    }
    // Reaching the end of the text without a closing quote fails the read.
    success = false;
    return QString();
}

// The characters are taken greedily, and the conversions below decide whether they form a number.
bool isNumberCharacter(char16_t c)
{
    return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

QVariant Reader::number()
{
    skipWhitespace();
    const qsizetype start = m_index;
    // Example: in "1.5e3]" the scan stops at "]".
    while (m_index < m_size && isNumberCharacter(m_text[m_index].unicode())) {
        ++m_index;
    }
    const QStringView text(m_text + start, m_index - start);
    bool ok = false;
    // Only a "." marks a double. "1e5" has none, so neither unsigned conversion takes it and it
    // comes back as the text "1e5". writeDouble adds ".0" for this reason.
    if (text.contains(u'.')) {
        // Text that is no double, or one out of range, reads as 0.
        const double value = text.toDouble(&ok);
        return ok && std::isfinite(value) ? value : 0.0;
    }
    // A negative value becomes an int when it fits, else a qlonglong, else its text.
    if (text.startsWith(u'-')) {
        const int small = text.toInt(&ok);
        if (ok) {
            return small;
        }
        const qlonglong big = text.toLongLong(&ok);
        if (ok) {
            return big;
        }
        return text.toString();
    }
    // Example: "4294967296" is beyond uint and so reads as a qulonglong.
    const uint small = text.toUInt(&ok);
    if (ok) {
        return small;
    }
    const qulonglong big = text.toULongLong(&ok);
    if (ok) {
        return big;
    }
    return text.toString();
}

// This works on UTF-8 bytes. Bytes of 0x80 and above pass unchanged, so non-ASCII characters are
// written raw.
void escapeUtf8Into(QByteArray& out, const QByteArray& bytes)
{
    out.reserve(out.size() + bytes.size() + 2);
    static const char hex[] = "0123456789abcdef";
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c >= 0x20 && c != '"' && c != '\\') {
            out.append(byte);
            continue;
        }
        out.append('\\');
        switch (c) {
        case '"':
            out.append('"');
            break;
        case '\\':
            out.append('\\');
            break;
        case 8:
            out.append('b');
            break;
        case 12:
            out.append('f');
            break;
        case 10:
            out.append('n');
            break;
        case 13:
            out.append('r');
            break;
        case 9:
            out.append('t');
            break;
        default:
            // A raw control character is not JSON; it goes out as \u00xx.
            out.append("u00");
            out.append(hex[c >> 4]);
            out.append(hex[c & 0xf]);
            break;
        }
    }
}

// Surrogates are sought in the UTF-16 text. The run before a lone one goes through escapeUtf8Into,
// and a valid pair is stepped over and stays in the run.
void escapeInto(QByteArray& out, const QString& text)
{
    out.append('"');
    // A lone surrogate has no UTF-8 form (the conversion would write "?"): it goes out as its
    // \uXXXX escape, which the reader turns back into the same code unit.
    static const char hex[] = "0123456789abcdef";
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (!c.isSurrogate())
            continue;
        if (c.isHighSurrogate() && i + 1 < size && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        escapeUtf8Into(out, QStringView(text).mid(runStart, i - runStart).toUtf8());
        const char16_t unit = c.unicode();
        const char escaped[] = {'\\',
                                'u',
                                hex[(unit >> 12) & 0xf],
                                hex[(unit >> 8) & 0xf],
                                hex[(unit >> 4) & 0xf],
                                hex[unit & 0xf]};
        out.append(escaped, sizeof(escaped));
        runStart = i + 1;
    }
    // When no lone surrogate was found, the whole text is converted in one go.
    escapeUtf8Into(out, runStart == 0 ? text.toUtf8() : QStringView(text).mid(runStart).toUtf8());
    out.append('"');
}

bool writeValue(QByteArray& out, const QVariant& data);

// This serves both QVariantMap, written in key order, and QVariantHash, written in hash order. At
// the first value that cannot be written it returns false, leaving partial text that serializeJson
// discards.
template <typename Map> bool writeMap(QByteArray& out, const Map& map)
{
    out.append('{');
    bool first = true;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (!first) {
            out.append(',');
        }
        first = false;
        escapeInto(out, it.key());
        out.append(':');
        if (!writeValue(out, it.value())) {
            return false;
        }
    }
    out.append('}');
    return true;
}

// A NaN or an infinity fails the whole serialization.
bool writeDouble(QByteArray& out, double value)
{
    if (!std::isfinite(value)) {
        return false;
    }
    QByteArray text = QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    // The reader takes a number for a double only with a ".": 1e+05 becomes 1.0e+05.
    if (!text.contains('.')) {
        const qsizetype exponent = text.indexOf('e');
        // Examples: "3" becomes "3.0" and "1e+05" becomes "1.0e+05".
        text.insert(exponent < 0 ? text.size() : exponent, ".0");
    }
    out.append(text);
    return true;
}

bool writeValue(QByteArray& out, const QVariant& data)
{
    // An invalid QVariant is written as null, which the reader reads back as one.
    if (!data.isValid()) {
        out.append("null");
        return true;
    }
    switch (data.typeId()) {
    case QMetaType::QVariantList: {
        out.append('[');
        const QVariantList list = data.toList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out.append(',');
            }
            if (!writeValue(out, list.at(i))) {
                return false;
            }
        }
        out.append(']');
        return true;
    }
    case QMetaType::QStringList: {
        out.append('[');
        const QStringList list = data.toStringList();
        for (qsizetype i = 0; i < list.size(); ++i) {
            if (i > 0) {
                out.append(',');
            }
            escapeInto(out, list.at(i));
        }
        out.append(']');
        return true;
    }
    case QMetaType::QVariantHash:
        return writeMap(out, data.toHash());
    case QMetaType::QVariantMap:
        return writeMap(out, data.toMap());
    case QMetaType::QString:
    // A QByteArray goes through toString, so it is written as text.
    case QMetaType::QByteArray:
        escapeInto(out, data.toString());
        return true;
    case QMetaType::Double: {
        bool ok = false;
        const double value = data.toDouble(&ok);
        return ok && writeDouble(out, value);
    }
    case QMetaType::Bool:
        out.append(data.toBool() ? "true" : "false");
        return true;
    // Unsigned 64-bit values are written here, before the signed fallback below is tried.
    case QMetaType::ULongLong:
        out.append(QByteArray::number(data.toULongLong()));
        return true;
    case QMetaType::QDateTime: {
        const QDateTime value = data.toDateTime();
        // A date goes out as a string and is read back as a QString, not as a date.
        escapeInto(out, dateTimeFormat.isEmpty() ? value.toString(Qt::TextDate)
                                                 : value.toString(dateTimeFormat));
        return true;
    }
    case QMetaType::QDate: {
        const QDate value = data.toDate();
        escapeInto(out, dateFormat.isEmpty() ? value.toString(Qt::TextDate)
                                             : value.toString(dateFormat));
        return true;
    }
    default:
        break;
    }
    // Any other type that converts to qlonglong, such as int or uint, is written as an integer.
    if (data.canConvert<qlonglong>()) {
        out.append(QByteArray::number(data.toLongLong()));
        return true;
    }
    if (data.canConvert<QString>()) {
        escapeInto(out, data.toString());
        return true;
    }
    // A value with no JSON form makes serializeJson fail.
    return false;
}

} // namespace

// A null QString gives an invalid QVariant with success true. An empty, non-null text reaches the
// reader and fails there. Text after the first value is not examined, so "1 2" reads as 1.
QVariant parseJson(const QString& json, bool& success)
{
    success = true;
    if (json.isNull()) {
        return QVariant();
    }
    Reader reader(json);
    return reader.value(success);
}

QVariant parseJson(const QString& json)
{
    bool success = true;
    return parseJson(json, success);
}

QByteArray serializeJson(const QVariant& data, bool& success)
{
    QByteArray out;
    success = writeValue(out, data);
    // On failure the partial output is dropped and an empty array is returned.
    return success ? out : QByteArray();
}

QByteArray serializeJson(const QVariant& data)
{
    bool success = true;
    return serializeJson(data, success);
}

QString serializeJsonString(const QVariant& data, bool& success)
{
    const QByteArray bytes = serializeJson(data, success);
    // The text is cut at the first zero byte, if there is one.
    const qsizetype zero = bytes.indexOf('\0');
    return QString::fromUtf8(zero >= 0 ? bytes.left(zero) : bytes);
}

QString serializeJsonString(const QVariant& data)
{
    bool success = true;
    return serializeJsonString(data, success);
}

void setJsonDateFormat(const QString& format)
{
    dateFormat = format;
}

QString jsonDateFormat()
{
    return dateFormat;
}

void setJsonDateTimeFormat(const QString& format)
{
    dateTimeFormat = format;
}

QString jsonDateTimeFormat()
{
    return dateTimeFormat;
}

void jsonAppend(QVariant& target, const QVariant& value)
{
    // A target that is not a list is replaced by an empty list, and its previous value is lost.
    if (target.typeId() != QMetaType::QVariantList) {
        target = QVariantList();
    }
    // The list held inside target is changed in place through its data pointer.
    auto* list = static_cast<QVariantList*>(target.data());
    list->append(value);
}

void jsonInsert(QVariant& target, const QString& key, const QVariant& value)
{
    if (target.typeId() != QMetaType::QVariantMap) {
        target = QVariantMap();
    }
    auto* map = static_cast<QVariantMap*>(target.data());
    // Unlike jsonAppend, the inserted value is deep-copied first.
    map->insert(key, jsonCopy(value));
}

QVariant jsonCopy(const QVariant& value)
{
    QVariant copy;
    // Maps and hashes come back as QVariantMap, with each member passed through jsonCopy by
    // jsonInsert. Lists and string lists come back as QVariantList with the elements appended as
    // they are. Any other value is returned unchanged.
    switch (value.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            jsonInsert(copy, it.key(), it.value());
        }
        return copy;
    }
    case QMetaType::QVariantHash: {
        const QVariantHash hash = value.toHash();
        for (auto it = hash.cbegin(); it != hash.cend(); ++it) {
            jsonInsert(copy, it.key(), it.value());
        }
        return copy;
    }
    case QMetaType::QVariantList:
        for (const QVariant& element : value.toList()) {
            jsonAppend(copy, element);
        }
        return copy;
    case QMetaType::QStringList:
        for (const QString& element : value.toStringList()) {
            jsonAppend(copy, element);
        }
        return copy;
    default:
        return value;
    }
}
