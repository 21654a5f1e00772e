#pragma once

#include "files/xmlattributes.h"

#include <QByteArray>
#include <QDomElement>
#include <QList>
#include <QString>
#include <QXmlStreamAttributes>

#include <functional>

// One event of a document: an element's start or end, or a piece of text.
struct XmlEvent
{
    enum Kind
    {
        Start,
        End,
        Text
    };
    Kind kind = Text;
    // The qualified name of a start or end; prefixes are part of the names
    // in this vocabulary.
    QString name;
    // The nesting depth of the element (the root is 0); for text, the depth
    // of the element holding it.
    int depth = 0;
    // A start's attributes: the streaming reader's own, or the DOM element
    // they belong to.
    QXmlStreamAttributes streamAttributes;
    QDomElement element;
    QString text;

    XmlAttributes attributes() const
    {
        return element.isNull() ? XmlAttributes(streamAttributes) : XmlAttributes(element);
    }
};

// A document as one sequence of events, in document order: from its text in
// one streaming pass (as a list), or walked from a parsed DOM document. Both
// readers check the same sequence, so they refuse the same documents for the
// same reasons.
class XmlEvents
{
public:
    // Far more tokens than any project has; a text beyond it is refused
    // instead of being held in memory token by token.
    static constexpr qsizetype maxTokens = 4 * 1000 * 1000;

    // False, with the reason, for a text that fails ProjectXml::checkShape,
    // is not well-formed (line, column and parser message), has no root, or
    // whose root is not "corvane".
    static bool read(const QByteArray& text, QList<XmlEvent>& events, QString& reason);

    // What a visitor of walk() asks for next. Skip, answered to a start,
    // leaves out the element's contents and its end.
    enum class Next
    {
        Go,
        Skip,
        Stop
    };
    // Hands visit the events of a parsed document's root element and
    // everything in it, one at a time, without keeping them; the attributes
    // stay in the document. False when a visit said Stop.
    static bool walk(const QDomElement& root, const std::function<Next(const XmlEvent&)>& visit);
};
