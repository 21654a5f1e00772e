#include "xmltextwriter.h"

#include "projectxml.h"

XmlTextWriter::XmlTextWriter(int indent) : m_indent(indent < 0 ? 0 : indent)
{
    m_out.reserve(4096);
}

void XmlTextWriter::writeDeclaration()
{
    m_out.append("<?xml version=\"1.0\"?>\n");
}

void XmlTextWriter::startElement(const char* tag)
{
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

void XmlTextWriter::attribute(const char* name, const QString& value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    appendEscaped(value, true);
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
    m_out.append(QByteArray::number(value));
    m_out.append('"');
}

void XmlTextWriter::attributeReal(const char* name, double value)
{
    m_out.append(' ');
    m_out.append(name);
    m_out.append("=\"");
    m_out.append(ProjectXml::formatReal(value).toLatin1());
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
    if (value.isEmpty() || m_stack.isEmpty()) {
        return;
    }
    if (m_startTagOpen) {
        m_out.append('>');
        m_startTagOpen = false;
    }
    appendEscaped(value, false);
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
        if (!m_hasText) {
            writeIndent();
        }
        m_out.append("</");
        m_out.append(tag);
        m_out.append(">\n");
    }
    m_hasText = false;
}

void XmlTextWriter::textElement(const char* tag, const QString& value)
{
    startElement(tag);
    text(value);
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

void XmlTextWriter::appendEscaped(const QString& value, bool inAttribute)
{
    const QByteArray utf8 = value.toUtf8();
    const char* data = utf8.constData();
    const qsizetype size = utf8.size();
    qsizetype plainFrom = 0;
    auto flush = [&](qsizetype upTo) {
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
            if (c < 0x20) {
                replacement = "";
            }
            break;
        }
        if (replacement) {
            flush(i);
            if (*replacement == '\0') {
                ++m_dropped;
            }
            m_out.append(replacement);
            i += skip - 1;
            plainFrom = i + 1;
        }
    }
    flush(size);
}
