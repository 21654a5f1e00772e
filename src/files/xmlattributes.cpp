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
    // the names in this vocabulary. The parser refuses an element that
    // repeats a name, so the search may start anywhere.
    const qsizetype count = m_attributes->size();
    for (qsizetype n = 0, i = m_next; n < count; ++n, ++i) {
        if (i == count) {
            i = 0;
        }
        if (m_attributes->at(i).qualifiedName() == name) {
            m_next = i + 1;
            return int(i);
        }
    }
    return -1;
}

bool XmlAttributes::find(QStringView name, QStringView& value, QString& storage) const
{
    if (m_attributes) {
        const int at = position(name);
        value = at < 0 ? QStringView() : m_attributes->at(at).value();
        return at >= 0;
    }
    const QString raw = rawName(name);
    if (!m_element.hasAttribute(raw)) {
        storage = QString();
        value = QStringView();
        return false;
    }
    storage = m_element.attribute(raw);
    value = storage;
    return true;
}
