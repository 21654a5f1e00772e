#include "xmlevents.h"

#include "projectxml.h"

#include <QXmlStreamReader>

bool XmlEvents::read(const QByteArray& text, QList<XmlEvent>& events, QString& reason)
{
    // Shapes the parser takes quadratic time over are refused before it runs.
    if (!ProjectXml::checkShape(text, &reason)) {
        return false;
    }
    QXmlStreamReader reader(text);
    // Prefixes are part of the names; an undeclared one is no error.
    reader.setNamespaceProcessing(false);
    bool sawRoot = false;
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (events.size() >= maxTokens) {
            reason = QStringLiteral("more than %1 tokens").arg(maxTokens);
            return false;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            XmlEvent event;
            event.kind = XmlEvent::Start;
            event.name = reader.qualifiedName().toString();
            event.depth = depth++;
            if (!sawRoot) {
                sawRoot = true;
                if (event.name != QLatin1String("corvane")) {
                    reason = QStringLiteral("xml file root not corvane.");
                    return false;
                }
            }
            // Copied into strings of their own: the reader's buffers do not
            // outlive it.
            const QXmlStreamAttributes attributes = reader.attributes();
            event.streamAttributes.reserve(attributes.size());
            for (const QXmlStreamAttribute& attribute : attributes) {
                event.streamAttributes.append(attribute.qualifiedName().toString(),
                                              attribute.value().toString());
            }
            events.append(std::move(event));
            break;
        }
        case QXmlStreamReader::EndElement: {
            XmlEvent event;
            event.kind = XmlEvent::End;
            event.name = reader.qualifiedName().toString();
            event.depth = --depth;
            events.append(std::move(event));
            break;
        }
        case QXmlStreamReader::Characters: {
            XmlEvent event;
            event.depth = depth - 1;
            event.text = reader.text().toString();
            events.append(std::move(event));
            break;
        }
        default:
            break;
        }
    }
    if (reader.hasError()) {
        reason = QStringLiteral("line %1, column %2: %3")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber())
                     .arg(reader.errorString());
        return false;
    }
    if (!sawRoot) {
        reason = QStringLiteral("xml file is empty.");
        return false;
    }
    return true;
}

QList<XmlEvent> XmlEvents::fromElement(const QDomElement& root)
{
    QList<XmlEvent> events;
    if (root.isNull()) {
        return events;
    }
    // Walked without recursion: a document built in memory has had no shape
    // check to bound its depth.
    auto start = [&events](const QDomElement& element, int depth) {
        XmlEvent event;
        event.kind = XmlEvent::Start;
        event.name = element.tagName();
        event.depth = depth;
        event.element = element;
        events.append(std::move(event));
    };
    auto end = [&events](const QDomElement& element, int depth) {
        XmlEvent event;
        event.kind = XmlEvent::End;
        event.name = element.tagName();
        event.depth = depth;
        events.append(std::move(event));
    };
    start(root, 0);
    QList<QDomNode> open{root};
    QDomNode node = root.firstChild();
    while (!open.isEmpty()) {
        if (node.isNull()) {
            // The innermost open element has no more children.
            const QDomNode closed = open.takeLast();
            end(closed.toElement(), int(open.size()));
            node = closed.nextSibling();
            continue;
        }
        if (node.isElement()) {
            start(node.toElement(), int(open.size()));
            open.append(node);
            node = node.firstChild();
            continue;
        }
        if (node.isText() || node.isCDATASection()) {
            XmlEvent text;
            text.depth = int(open.size()) - 1;
            text.text = node.nodeValue();
            events.append(std::move(text));
        }
        node = node.nextSibling();
    }
    return events;
}
