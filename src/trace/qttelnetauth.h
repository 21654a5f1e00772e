#pragma once

#include <QByteArray>

// One authentication method of the telnet client (RFC 2941): it answers the peer's
// AUTHENTICATION sub-negotiations and says how far it got.
class QtTelnetAuth
{
public:
    enum State
    {
        AuthPending = 0,
        AuthSucceeded = 1,
        AuthFailed = 2
    };

    virtual ~QtTelnetAuth();
    // The bytes to send back for the sub-option (option code, sub-command, pairs of type and
    // modifier); empty for no answer.
    virtual QByteArray authenticate(const QByteArray& subOption) = 0;

    int state = AuthPending;
};
