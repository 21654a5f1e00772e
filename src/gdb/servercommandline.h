#pragma once

#include <QString>
#include <QStringList>

// The J-Link GDB server's command line and the checks on its settings, kept apart from the
// process so that every refusal can be tested without starting anything.
class ServerCommandLine
{
public:
    // The server's GDB port when none is set; the trace port is one above.
    static QString defaultPort() { return QStringLiteral("2331"); }
    static QString defaultSpeed() { return QStringLiteral("4000"); }
    static QString defaultFrequency() { return QStringLiteral("64000"); }

    // The device from the link script's file name: the part before the first "_" less its
    // last two characters (STM32F103C8Tx_FLASH.ld gives STM32F103C8). A part shorter than
    // two characters is taken whole.
    static QString device(const QString& linkScriptFileName);
    // The stored path keeps each blank as "?", a "?" of the path as "%3F" and a "%" as "%25".
    static QString programFromSetting(const QString& jlinkUrl);
    static QString settingFromProgram(const QString& program);
    // The port and the trace port above it must both be valid TCP ports; the port is ASCII
    // digits only.
    static bool portValid(const QString& port);
    // Program first, then the server's arguments.
    static QStringList arguments(const QString& program, const QString& device,
                                 const QString& speed, const QString& port);

    // A J-Link GDB server is a program whose name begins with "JLinkGDBServer".
    static bool serverName(const QString& fileName);
    // Why `path` cannot be the server program, or an empty text when it can:
    // "No program at %1." or "%1 is not a J-Link GDB server.".
    static QString programRefusal(const QString& path);
    // Every program below `folder` that passes programRefusal, links left out.
    static QStringList search(const QString& folder);
};
