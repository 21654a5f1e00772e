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

private:
    QDomElement m_element;
    const QXmlStreamAttributes* m_attributes = nullptr;
};
