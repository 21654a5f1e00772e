#pragma once

#include "files/filedialogs.h"
#include "services/servicefactory.h"

#include <QUrl>

#include <memory>

// The program's stand-ins without file dialogs (every dialog counts as
// cancelled) and without the desktop (nothing is opened).
inline ServiceFactory shellTestServices()
{
    ServiceFactory services = ServiceFactory::standIns();
    services.fileDialogs = [](QWidget*) { return std::unique_ptr<FileDialogs>(); };
    services.openDesktop = [](const QUrl&) { return false; };
    return services;
}
