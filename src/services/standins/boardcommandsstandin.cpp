/*
 * Each board command reports through the service host that it is not available, under the
 * command's name. Only stm32Load keeps anything: the permission it was given.
 */
#include "services/standins/boardcommandsstandin.h"

#include "services/servicehost.h"

BoardCommandsStandIn::BoardCommandsStandIn(QObject* parent, ServiceHost* host)
    : BoardCommands(parent), m_host(host)
{
}

void BoardCommandsStandIn::stm32Cube(Project*)
{
    m_host->notAvailable(tr("Open STM32CubeMX"));
}

void BoardCommandsStandIn::stm32Load(Project*, bool allowed)
{
    // Only the load records its permission; the build leaves makeAllowed as it was.
    makeAllowed = allowed;
    m_host->notAvailable(tr("Load STM32CubeMX Makefile"));
}

void BoardCommandsStandIn::stm32Build(Project*)
{
    m_host->notAvailable(tr("Build"));
}

void BoardCommandsStandIn::stm32Explore(Project*)
{
    m_host->notAvailable(tr("Explore Source ..."));
}

// The three PlatformIO commands all report under the one untranslated name, unlike the commands
// named by their menu text.
void BoardCommandsStandIn::platformBuild(Project*, bool)
{
    m_host->notAvailable(QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::genProjectIni(Project*)
{
    m_host->notAvailable(QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::arduinoUrl()
{
    m_host->notAvailable(QStringLiteral("Arduino"));
}

void BoardCommandsStandIn::explorehex(Project*)
{
    m_host->notAvailable(QStringLiteral("PlatformIO"));
}
