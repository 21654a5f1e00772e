#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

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
// writing them would make the whole document unreadable; where that
// happened is kept, so the user can be told.
//
// Without a device the text is held in memory (data()). With one it is
// written out in pieces as it grows, so a large project is never held whole;
// every write is checked, and after the first that fails nothing more is
// written and ok() stays false.
class XmlTextWriter
{
public:
    explicit XmlTextWriter(int indent, QIODevice* device = nullptr);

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
    void textElement(const char* tag, int value);

    // The text so far; with a device, what has not been written out yet.
    const QByteArray& data() const { return m_out; }
    // Writes what is held to the device; false once a write failed.
    bool flush();
    bool ok() const { return m_ok; }

    // Characters dropped because XML cannot hold them.
    int droppedCharacters() const { return m_dropped; }
    // Where characters were dropped, each place once, in the order met: the
    // context given last, then the element and the attribute ("text" for an
    // element's text; the element alone when the attribute has its name).
    void setContext(const QString& context) { m_context = context; }
    const QStringList& droppedPlaces() const { return m_droppedPlaces; }

private:
    void closeStartTag();
    void writeIndent();
    void appendEscaped(const QString& value, const char* attribute);
    void appendNumber(int value);
    void spill();

    QIODevice* m_device;
    bool m_ok = true;
    QString m_context;
    QStringList m_droppedPlaces;
    QByteArray m_out;
    QList<QByteArray> m_stack;
    int m_indent;
    int m_dropped = 0;
    bool m_startTagOpen = false;
    bool m_hasText = false;
};
