#include "xmlattributes.h"

XmlAttributes::XmlAttributes(const QDomElement& element) : m_element(element) {}

XmlAttributes::XmlAttributes(const QXmlStreamAttributes& attributes) : m_attributes(&attributes) {}

bool XmlAttributes::has(QLatin1String name) const
{
    if (m_attributes) {
        return position(name) >= 0;
    }
    return m_element.hasAttribute(name);
}

QString XmlAttributes::value(QLatin1String name) const
{
    if (m_attributes) {
        const int at = position(name);
        return at < 0 ? QString() : m_attributes->at(at).value().toString();
    }
    return m_element.attribute(name);
}

int XmlAttributes::position(QLatin1String name) const
{
    if (!m_attributes) {
        return -1;
    }
    // Attributes are matched by their qualified name: prefixes are part of
    // the names in this vocabulary. The first of equal names wins.
    for (qsizetype i = 0; i < m_attributes->size(); ++i) {
        if (m_attributes->at(i).qualifiedName() == name) {
            return int(i);
        }
    }
    return -1;
}
