/*
 * Gives ServiceHost an out-of-line destructor and a registerAction that refuses every command.
 */
#include "services/servicehost.h"

ServiceHost::~ServiceHost() = default;

bool ServiceHost::registerAction(const QString&, QAction*, const QString&, const QString&)
{
    return false;
}
