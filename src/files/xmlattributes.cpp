#include "files/xmlattributes.h"

namespace {

// The DOM takes names as QString; a view of a literal needs no copy.
QString rawName(QStringView name)
{
    return QString::fromRawData(name.data(), name.size());
}

} // namespace

XmlAttributes::XmlAttributes(const QDomElement& element) : m_element(element) {}

XmlAttributes::XmlAttributes(const QXmlStreamAttributes& attributes) : m_attributes(&attributes) {}

bool XmlAttributes::has(QStringView name) const
{
    if (m_attributes) {
        return position(name) >= 0;
    }
    return m_element.hasAttribute(rawName(name));
}

QString XmlAttributes::value(QStringView name) const
{
    if (m_attributes) {
        const int at = position(name);
        return at < 0 ? QString() : m_attributes->at(at).value().toString();
    }
    return m_element.attribute(rawName(name));
}

int XmlAttributes::position(QStringView name) const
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
