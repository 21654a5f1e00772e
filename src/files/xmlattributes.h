#pragma once

#include <QDomElement>
#include <QString>
#include <QXmlStreamAttributes>

// The attributes of one element, as either reader holds them: a DOM element
// or the attributes the streaming reader delivered. The element layer reads
// through this, so an attribute is converted and bounded the same way
// whichever reader found it.
class XmlAttributes
{
public:
    explicit XmlAttributes(const QDomElement& element);
    explicit XmlAttributes(const QXmlStreamAttributes& attributes);

    // Names are UTF-16 literals (u"xpos"): looked up without a conversion.
    bool has(QStringView name) const;
    // The empty text when absent.
    QString value(QStringView name) const;
    // Position among the element's attributes in document order; -1 when
    // absent or when the reader keeps no order (the DOM).
    int position(QStringView name) const;

    // The value without a copy where the reader allows it: a view into the
    // streaming reader's buffer, or into storage for the DOM. Valid while
    // both live; false, with an empty view, when absent.
    bool find(QStringView name, QStringView& value, QString& storage) const;

private:
    QDomElement m_element;
    const QXmlStreamAttributes* m_attributes = nullptr;
    // Where the next look-up starts: readers ask for the attributes in the
    // order the writer writes them, so a look-up mostly ends at its first
    // comparison.
    mutable qsizetype m_next = 0;
};
