#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Writes an XML document as UTF-8 text with the attributes in the order they
// are given, so the same model always gives the same bytes (QDom keeps
// attributes in a hash whose order changes from run to run).
//
// Layout: the declaration with double quotes, every element on a line of its
// own indented by the given width per level, an element whose only child is
// text on one line, an element without children as an empty-element tag.
// Line feeds, carriage returns and tabs inside attribute values become
// character references, so a reader gets the text back unchanged. Characters
// that XML 1.0 cannot carry at all (most control characters) are dropped:
// writing them would make the whole document unreadable.
class XmlTextWriter
{
public:
    explicit XmlTextWriter(int indent);

    // <?xml version="1.0"?>
    void writeDeclaration();

    void startElement(const char* tag);
    void startElement(const QString& tag);
    void attribute(const char* name, const QString& value);
    void attribute(const QString& name, const QString& value);
    void attributeInt(const char* name, int value);
    void attributeReal(const char* name, double value);
    void attributeFlag(const char* name, bool value);
    // The element's text; the element then takes no child elements. An empty
    // text writes nothing.
    void text(const QString& value);
    void endElement();

    // Shorthand for an element holding text alone.
    void textElement(const char* tag, const QString& value);

    const QByteArray& data() const { return m_out; }
    // Characters dropped because XML cannot hold them.
    int droppedCharacters() const { return m_dropped; }

private:
    void closeStartTag();
    void writeIndent();
    void appendEscaped(const QString& value, bool inAttribute);

    QByteArray m_out;
    QList<QByteArray> m_stack;
    int m_indent;
    int m_dropped = 0;
    bool m_startTagOpen = false;
    bool m_hasText = false;
};
