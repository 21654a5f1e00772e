/*
 * Maps result classes back to their words and writes a response as one MI line.
 */
#include "gdb/miresponse.h"

QByteArray miResultClassName(MiResultClass resultClass)
{
    switch (resultClass) {
    case MiDone:
        return QByteArrayLiteral("done");
    case MiRunning:
        return QByteArrayLiteral("running");
    case MiConnected:
        return QByteArrayLiteral("connected");
    case MiError:
        return QByteArrayLiteral("error");
    case MiExit:
        return QByteArrayLiteral("exit");
    default:
        return QByteArrayLiteral("unknown");
    }
}

QByteArray MiResponse::text() const
{
    QByteArray out;
    // A token of -1 and invalid data are left out, so a bare MiDone gives "^done" and a line feed.
    if (token != -1)
        out += QByteArray::number(token);
    out += '^' + miResultClassName(resultClass);
    if (data.isValid())
        out += ',' + data.text();
    out += '\n';
    return out;
}
