#pragma once

#include <QString>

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

    // The stand-ins' answer to a command: one log line saying that the
    // command is not available yet.
    void notAvailable(const QString& command);
};
