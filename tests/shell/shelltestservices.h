#pragma once

#include "files/filedialogs.h"
#include "standins/standinservices.h"

#include <QUrl>

#include <memory>

// The program's stand-ins without file dialogs (every dialog counts as
// cancelled) and without the desktop (nothing is opened).
inline ServiceFactory shellTestServices()
{
    ServiceFactory services = standInServices();
    services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    services.openDesktop = [](const QUrl&) { return false; };
    return services;
}
