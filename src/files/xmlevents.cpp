/*
 * Turns a document text into a list of events in one streaming pass, or replays a parsed DOM tree
 * to a visitor as the same kind of events. read() refuses a text whose shape fails the check
 * before parsing. It then records starts with copied attributes, ends, and pieces of text, with a
 * depth counter that each start raises and each end lowers. It stops at maxTokens events, a root
 * other than "corvane", or a parser error. walk() keeps an explicit stack of open DOM nodes
 * instead of recursing, and lets the visitor skip an element's contents or stop.
 */
#include "files/xmlevents.h"

#include "files/projectxml.h"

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
        // Tested before anything is appended, so the list never exceeds maxTokens; a text whose
        // events fill it exactly is refused at its next token, even one that would not be kept.
        if (events.size() >= maxTokens) {
            reason = QStringLiteral("more than %1 tokens").arg(maxTokens);
            return false;
        }
        switch (token) {
        case QXmlStreamReader::StartElement: {
            XmlEvent event;
            event.kind = XmlEvent::Start;
            event.name = reader.qualifiedName().toString();
            // Post-increment: the root gets 0 and its children 1.
            event.depth = depth++;
            if (!sawRoot) {
                sawRoot = true;
                // Only the first start element is compared; later elements are left to the project
                // check.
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
            // Pre-decrement, so an end carries the same depth as its start.
            event.depth = --depth;
            events.append(std::move(event));
            break;
        }
        case QXmlStreamReader::Characters: {
            XmlEvent event;
            // Inside the root the counter is 1, so its text gets 0, the root's depth.
            event.depth = depth - 1;
            event.text = reader.text().toString();
            events.append(std::move(event));
            break;
        }
        default:
            break;
        }
    }
    // An error makes atEnd true, so the loop ends and the error is reported here with its
    // position.
    if (reader.hasError()) {
        reason = QStringLiteral("line %1, column %2: %3")
                     .arg(reader.lineNumber())
                     .arg(reader.columnNumber())
                     .arg(reader.errorString());
        return false;
    }
    // Reached when the reader reported no error yet no start element was seen.
    if (!sawRoot) {
        reason = QStringLiteral("xml file is empty.");
        return false;
    }
    return true;
}

bool XmlEvents::walk(const QDomElement& root, const std::function<Next(const XmlEvent&)>& visit)
{
    if (root.isNull()) {
        return true;
    }
    // One event object, refilled: nothing of the document is copied but
    // its texts. Walked without recursion: a document built in memory has
    // had no shape check to bound its depth.
    XmlEvent event;
    // Used for starts and ends; only a start carries its element, so attributes() of an end falls
    // back to the empty stream attributes.
    auto element = [&event, &visit](XmlEvent::Kind kind, const QDomElement& at, int depth) {
        event.kind = kind;
        event.name = at.tagName();
        event.depth = depth;
        event.element = kind == XmlEvent::Start ? at : QDomElement();
        event.text.clear();
        return visit(event);
    };
    Next next = element(XmlEvent::Start, root, 0);
    // Skip on the root returns true with no end event; Stop returns false.
    if (next != Next::Go) {
        return next != Next::Stop;
    }
    // The chain of elements from the root down to the one whose children are being visited; its
    // size is the depth of the next child.
    QList<QDomNode> open{root};
    QDomNode node = root.firstChild();
    while (!open.isEmpty()) {
        if (node.isNull()) {
            // The innermost open element has no more children.
            const QDomNode closed = open.takeLast();
            // After takeLast the size equals the closed element's depth: closing a child of the
            // root leaves [root], giving 1, as its start had.
            if (element(XmlEvent::End, closed.toElement(), int(open.size())) == Next::Stop) {
                return false;
            }
            // When the root closes, open is empty and the loop ends without looking at the root's
            // siblings.
            node = closed.nextSibling();
            continue;
        }
        if (node.isElement()) {
            next = element(XmlEvent::Start, node.toElement(), int(open.size()));
            if (next == Next::Stop) {
                return false;
            }
            // Skip falls through to the sibling, so the skipped element gets no end event.
            if (next == Next::Go) {
                open.append(node);
                node = node.firstChild();
                continue;
            }
        } else if (node.isText() || node.isCDATASection()) {
            event.kind = XmlEvent::Text;
            event.name.clear();
            event.depth = int(open.size()) - 1;
            event.element = QDomElement();
            event.text = node.nodeValue();
            if (visit(event) == Next::Stop) {
                return false;
            }
        }
        node = node.nextSibling();
    }
    return true;
}
