#include "files/domserializer.h"

#include "files/projectelements.h"
#include "files/xmltextwriter.h"

#include <QDomNamedNodeMap>

#include <algorithm>

namespace {

void writeElement(XmlTextWriter& out, const QDomElement& element, int depth)
{
    out.startElement(element.tagName());

    const QDomNamedNodeMap attributes = element.attributes();
    QStringList names;
    names.reserve(attributes.count());
    for (int i = 0; i < attributes.count(); ++i) {
        names.append(attributes.item(i).nodeName());
    }
    const QStringList& order = ProjectElements::writtenNames(element.tagName());
    std::sort(names.begin(), names.end(), [&order](const QString& a, const QString& b) {
        const qsizetype ia = order.indexOf(a);
        const qsizetype ib = order.indexOf(b);
        if (ia >= 0 && ib >= 0) {
            return ia < ib;
        }
        if (ia >= 0 || ib >= 0) {
            return ia >= 0;
        }
        return a < b;
    });
    for (const QString& name : std::as_const(names)) {
        out.attribute(name, element.attribute(name));
    }

    // The vocabulary has no mixed content: an element holds either text or
    // child elements. Text between child elements is layout and is dropped.
    bool hasElements = false;
    QString text;
    for (QDomNode child = element.firstChild(); !child.isNull(); child = child.nextSibling()) {
        if (child.isElement()) {
            hasElements = true;
        } else if (child.isText()) { // CDATA sections are text nodes too
            text += child.toCharacterData().data();
        }
    }
    if (hasElements) {
        // Nesting is bounded by the parsed document; guard against a
        // hand-built pathological one all the same.
        if (depth < 256) {
            for (QDomElement child = element.firstChildElement(); !child.isNull();
                 child = child.nextSiblingElement()) {
                writeElement(out, child, depth + 1);
            }
        }
    } else {
        out.text(text);
    }
    out.endElement();
}

} // namespace

QByteArray DomSerializer::toBytes(const QDomDocument& document, int indent)
{
    XmlTextWriter out(indent);
    out.writeDeclaration();
    const QDomElement root = document.documentElement();
    if (!root.isNull()) {
        writeElement(out, root, 0);
    }
    return out.data();
}
