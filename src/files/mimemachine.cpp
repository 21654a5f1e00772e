/*
 * Wraps one project document text as QMimeData under ProjectXml's MIME type. The constructor
 * encodes the text as UTF-8, and textOf decodes it the same way, so a copy and its paste agree on
 * the encoding.
 */
#include "files/mimemachine.h"

#include "files/projectxml.h"

MimeMachine::MimeMachine(const QString& text)
{
    setData(ProjectXml::mimeType(), text.toUtf8());
}

MimeMachine::~MimeMachine() = default;

bool MimeMachine::hasFormat(const QString& type) const
{
    return type == ProjectXml::mimeType();
}

QString MimeMachine::format(int index) const
{
    return index == 0 ? ProjectXml::mimeType() : QString();
}

QString MimeMachine::textOf(const QMimeData* data)
{
    if (!data || !data->hasFormat(ProjectXml::mimeType())) {
        return QString();
    }
    return QString::fromUtf8(data->data(ProjectXml::mimeType()));
}
