/*
 * Builds XML as UTF-8 bytes in m_out, with each open tag name on m_stack, which sets both the
 * indent width and the end tag written. A start tag stays open after startElement so attributes
 * can be appended to it. The next child, text or end then closes it with ">\n", ">" or "/>\n".
 * m_startTagOpen and m_hasText together choose how endElement lays the element out. With a device,
 * the buffer is handed over after an end tag once it reaches spillSize, and flush keeps the first
 * failed write as a lasting false. Escaping counts dropped characters and records each place once,
 * under the context set last.
 */
#include "files/xmltextwriter.h"

#include "files/projectxml.h"

#include <QIODevice>

#include <charconv>

namespace {

// Text is handed to the device in pieces of about this size.
constexpr qsizetype spillSize = 256 * 1024;

} // namespace

XmlTextWriter::XmlTextWriter(int indent, QIODevice* device)
    : m_device(device), m_indent(indent < 0 ? 0 : indent)
{
    // Spilling only happens after an end tag, so the buffer can grow a little past spillSize
    // before it is emptied; the extra 4096 bytes leave room for that, and without a device the
    // buffer just grows from 4096.
    m_out.reserve(device ? spillSize + 4096 : 4096);
}

bool XmlTextWriter::flush()
{
    if (m_device && !m_out.isEmpty()) {
        // A short write counts as a failure; after one, later flushes still empty the buffer but
        // write nothing more.
        if (m_ok && m_device->write(m_out) != m_out.size()) {
            m_ok = false;
        }
        m_out.clear();
    }
    return m_ok;
}

void XmlTextWriter::spill()
{
    if (m_device && m_out.size() >= spillSize) {
        flush();
    }
}

void XmlTextWriter::appendNumber(int value)
{
    // An int needs at most 11 characters ("-2147483648"), so to_chars cannot run out of room here;
    // result.ptr marks the end, so -42 appends the 3 bytes "-42".
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    m_out.append(buffer, result.ptr - buffer);
}

void XmlTextWriter::writeDeclaration()
{
    m_out.append("<?xml version=\"1.0\"?>\n");
}

void XmlTextWriter::startElement(const char* tag)
{
    // A parent's open start tag gets ">\n" here, so each child begins on a line of its own; the
    // indent is taken before the push, so the root gets no indent and, with indent 2, its child
    // gets two spaces.
    closeStartTag();
    writeIndent();
    m_out.append('<');
    m_out.append(tag);
    m_stack.append(QByteArray(tag));
    m_startTagOpen = true;
    m_hasText = false;
}

void XmlTextWriter::startElement(const QString& tag)
{
    const QByteArray utf8 = tag.toUtf8();
    startElement(utf8.constData());
}

// Appends straight after the open start tag without checking it, so attribute calls must come
// right after startElement and before any text or child.
void XmlTextWriter::attribute(const char* name, const QString& value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    appendEscaped(value, name);
    m_out.append('"');
}

void XmlTextWriter::attribute(const QString& name, const QString& value)
{
    const QByteArray utf8 = name.toUtf8();
    attribute(utf8.constData(), value);
}

void XmlTextWriter::attributeInt(const char* name, int value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    appendNumber(value);
    m_out.append('"');
}

void XmlTextWriter::attributeReal(const char* name, double value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    char buffer[ProjectXml::realBufferSize];
    // The count formatReal returns is taken as the number of bytes it wrote into buffer.
    m_out.append(buffer, ProjectXml::formatReal(value, buffer));
    m_out.append('"');
}

void XmlTextWriter::attributeFlag(const char* name, bool value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append(value ? "=\"1\"" : "=\"0\"");
}

void XmlTextWriter::text(const QString& value)
{
    // An empty text leaves the start tag open, so endElement still writes the empty-element tag.
    if (value.isEmpty() || m_stack.isEmpty()) {
        return;
    }
    if (m_startTagOpen) {
        // Only ">" with no line feed, so the text, and then the end tag, stay on the start tag's
        // line.
        m_out.append('>');
        m_startTagOpen = false;
    }
    appendEscaped(value, nullptr);
    m_hasText = true;
}

void XmlTextWriter::endElement()
{
    if (m_stack.isEmpty()) {
        return;
    }
    const QByteArray tag = m_stack.takeLast();
    if (m_startTagOpen) {
        m_out.append("/>\n");
        m_startTagOpen = false;
    } else {
        // Children ended with a line feed, so the end tag goes on its own line; the stack was
        // already popped, so the indent is the element's own depth (depth 1 with indent 2 gives
        // two spaces).
        if (!m_hasText) {
            writeIndent();
        }
        m_out.append("</");
        m_out.append(tag);
        m_out.append(">\n");
    }
    // Cleared so that the parent, whose child just ended, later writes its end tag on its own
    // indented line.
    m_hasText = false;
    spill();
}

void XmlTextWriter::textElement(const char* tag, const QString& value)
{
    startElement(tag);
    text(value);
    endElement();
}

void XmlTextWriter::textElement(const char* tag, int value)
{
    startElement(tag);
    // Digits and a minus sign need no escaping, so the number is appended directly.
    m_out.append('>');
    m_startTagOpen = false;
    appendNumber(value);
    m_hasText = true;
    endElement();
}

void XmlTextWriter::closeStartTag()
{
    if (m_startTagOpen) {
        m_out.append(">\n");
        m_startTagOpen = false;
    }
}

void XmlTextWriter::writeIndent()
{
    const qsizetype width = qsizetype(m_stack.size()) * m_indent;
    if (width > 0) {
        m_out.append(width, ' ');
    }
}

void XmlTextWriter::appendEscaped(const QString& value, const char* attribute)
{
    const bool inAttribute = attribute != nullptr;
    const int droppedBefore = m_dropped;
    // Every byte of a multi-byte UTF-8 character is 0x80 or above, so the ASCII cases below never
    // match inside one.
    const QByteArray utf8 = value.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    // Bytes from plainFrom up to the next replaced byte are copied in a single append.
    qsizetype plainFrom = 0;
    auto copyPlain = [&](qsizetype upTo) {
        if (upTo > plainFrom) {
            m_out.append(data + plainFrom, upTo - plainFrom);
        }
    };
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        const char* replacement = nullptr;
        qsizetype skip = 1;
        switch (c) {
        case '&':
            replacement = "&amp;";
            break;
        case '<':
            replacement = "&lt;";
            break;
        case '>':
            replacement = "&gt;";
            break;
        case '"':
            // Quotes are escaped only in attributes, whose values are delimited by double quotes.
            // Line feeds and tabs become references only there, because XML attribute-value
            // normalisation would turn raw ones into spaces.
            replacement = inAttribute ? "&quot;" : nullptr;
            break;
        case '\n':
            replacement = inAttribute ? "&#10;" : nullptr;
            break;
        case '\t':
            replacement = inAttribute ? "&#9;" : nullptr;
            break;
        case '\r':
            // A raw CR would be folded into the following line feed.
            replacement = "&#13;";
            break;
        case 0xEF:
            // U+FFFE and U+FFFF are not XML characters.
            if (i + 2 < size && static_cast<unsigned char>(data[i + 1]) == 0xBF &&
                (static_cast<unsigned char>(data[i + 2]) & 0xFE) == 0xBE) {
                replacement = "";
                skip = 3;
            }
            break;
        default:
            // The remaining C0 control bytes are dropped; tab, line feed and carriage return were
            // already handled above.
            if (c < 0x20) {
                replacement = "";
            }
            break;
        }
        if (replacement) {
            copyPlain(i);
            // An empty replacement marks a dropped character, so only drops are counted, never
            // escapes.
            if (*replacement == '\0') {
                ++m_dropped;
            }
            m_out.append(replacement);
            // Moves past the whole three-byte sequence when a noncharacter was dropped, and the
            // next plain run starts after it.
            i += skip - 1;
            plainFrom = i + 1;
        }
    }
    copyPlain(size);
    // Compared with the count at entry, so one call records its place once however many characters
    // it drops; the contains check keeps each place once across calls.
    if (m_dropped != droppedBefore) {
        // "task \"blinky\", state \"idle\": state entry_actions", "task
        // \"blinky\": block" - the element alone where the attribute is named
        // after it.
        const QByteArray tag = m_stack.isEmpty() ? QByteArray() : m_stack.last();
        QString place = m_context;
        if (!place.isEmpty()) {
            place += QLatin1String(": ");
        }
        place += QString::fromUtf8(tag);
        const QLatin1String what(inAttribute ? attribute : "text");
        if (what != QLatin1String(tag)) {
            place += QLatin1Char(' ') + what;
        }
        if (!m_droppedPlaces.contains(place)) {
            m_droppedPlaces.append(place);
        }
    }
}
