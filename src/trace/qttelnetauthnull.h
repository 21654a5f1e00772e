#pragma once

#include "trace/qttelnetauth.h"

// The NULL authentication type: it answers the peer's SEND with IS NULL and succeeds.
class QtTelnetAuthNull : public QtTelnetAuth
{
public:
    QByteArray authenticate(const QByteArray& subOption) override;
};
