#include "services/servicehost.h"

#include <QCoreApplication>

ServiceHost::~ServiceHost() = default;

bool ServiceHost::registerAction(const QString&, QAction*, const QString&, const QString&)
{
    return false;
}

void ServiceHost::notAvailable(const QString& command)
{
    logLine(QCoreApplication::translate("ServiceHost", "%1 is not available yet.").arg(command));
}
