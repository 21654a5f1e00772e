#pragma once

#include "services/servicefactory.h"

class QString;
class ServiceHost;

// Services for tests that want a main window without the real subsystems: each
// command of a stand-in says once in the log that it is not available and
// changes nothing. File dialogs are left out (every dialog counts as cancelled).
ServiceFactory standInServices();

// The stand-ins' answer to a command: one log line "<command> is not available
// yet."; nothing without a host.
void notAvailable(ServiceHost* host, const QString& command);
