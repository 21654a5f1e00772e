#include "files/librarypayload.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// The version whose string layout the payload was defined with.
constexpr QDataStream::Version payloadVersion = QDataStream::Qt_4_8;

} // namespace

QString LibraryPayload::mimeType()
{
    return QStringLiteral("text/corvane-file");
}

QByteArray LibraryPayload::write(const QString& path)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(payloadVersion);
    stream << path;
    return bytes;
}

bool LibraryPayload::read(const QByteArray& bytes, QString* path)
{
    QDataStream stream(bytes);
    stream.setVersion(payloadVersion);
    QString read;
    stream >> read;
    // A cut or padded payload is somebody else's bytes: take none of it.
    if (stream.status() != QDataStream::Ok || !stream.atEnd() || read.isEmpty()) {
        return false;
    }
    *path = read;
    return true;
}

bool LibraryPayload::read(const QMimeData* data, QString* path)
{
    return data && data->hasFormat(mimeType()) && read(data->data(mimeType()), path);
}
