#pragma once

#include <QString>

class QAction;

// What the services that other subsystems supply need of their main window:
// the output log and the status bar.
class ServiceHost
{
public:
    virtual ~ServiceHost();

    // One line in the window's output log.
    virtual void logLine(const QString& text) = 0;
    // A status-bar text for the given milliseconds; 0 keeps it until the next.
    virtual void sbMessage(const QString& text, int milliseconds) = 0;

    // Places a command the service brings into the window's menu and tool
    // bar named by their ids (an empty id: none), under a command id of its
    // own. False when the window refuses it (the id is taken, a menu or tool
    // bar id names none); a window without a registry refuses every one.
    virtual bool registerAction(const QString& id, QAction* action, const QString& menuId,
                                const QString& toolBarId);
};
