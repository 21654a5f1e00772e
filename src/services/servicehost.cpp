#include "services/servicehost.h"

#include <QCoreApplication>

ServiceHost::~ServiceHost() = default;

void ServiceHost::notAvailable(const QString& command)
{
    logLine(QCoreApplication::translate("ServiceHost", "%1 is not available yet.").arg(command));
}
