#pragma once

#include <QByteArray>
#include <QDomDocument>

// Writes any DOM document of the project vocabulary as text with the same
// layout and bytes as the project writer: attributes in the vocabulary's
// order (attributes the vocabulary does not list follow in name order),
// whatever order the DOM happens to hold them in.
class DomSerializer
{
public:
    // A null document gives the declaration alone.
    static QByteArray toBytes(const QDomDocument& document, int indent);
};
