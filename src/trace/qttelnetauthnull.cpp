#include "trace/qttelnetauthnull.h"

QByteArray QtTelnetAuthNull::authenticate(const QByteArray& subOption)
{
    // IAC SB AUTHENTICATION IS, type NULL, modifier 0, IAC SE.
    static const char is[] = {'\xFF', '\xFA', 37, 0, 0, 0, '\xFF', '\xF0'};
    if (subOption.size() <= 1 || subOption.at(1) != 1)
        return QByteArray();
    state = AuthSucceeded;
    return QByteArray(is, sizeof(is));
}
