#include "standins/boardcommandsstandin.h"

#include "services/servicehost.h"
#include "standins/standinservices.h"

BoardCommandsStandIn::BoardCommandsStandIn(QObject* parent, ServiceHost* host)
    : BoardCommands(parent), m_host(host)
{
}

void BoardCommandsStandIn::stm32Cube(Project*)
{
    notAvailable(m_host, tr("Open STM32CubeMX"));
}

void BoardCommandsStandIn::stm32Load(Project*, bool allowed)
{
    // Stored before the log line, so a test can read the permission even though nothing loads.
    makeAllowed = allowed;
    notAvailable(m_host, tr("Load STM32CubeMX Makefile"));
}

void BoardCommandsStandIn::stm32Build(Project*)
{
    notAvailable(m_host, tr("Build"));
}

void BoardCommandsStandIn::stm32Explore(Project*)
{
    notAvailable(m_host, tr("Explore Source ..."));
}

void BoardCommandsStandIn::platformBuild(Project*, bool)
{
    // The three PlatformIO commands log the same untranslated line.
    notAvailable(m_host, QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::genProjectIni(Project*)
{
    notAvailable(m_host, QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::arduinoUrl()
{
    notAvailable(m_host, QStringLiteral("Arduino"));
}

void BoardCommandsStandIn::explorehex(Project*)
{
    notAvailable(m_host, QStringLiteral("PlatformIO"));
}
