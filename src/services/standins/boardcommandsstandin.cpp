#include "services/standins/boardcommandsstandin.h"

#include "process/helpprocess.h"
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
    makeAllowed = allowed;
    m_host->notAvailable(tr("Load STM32CubeMX Makefile"));
}

void BoardCommandsStandIn::stm32Build(Project*, bool allowed)
{
    makeAllowed = allowed;
    m_host->notAvailable(tr("Build"));
}

void BoardCommandsStandIn::stm32Explore(Project*)
{
    m_host->notAvailable(tr("Explore Source ..."));
}

void BoardCommandsStandIn::genProjectIni(Project*)
{
    m_host->notAvailable(QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::arduinoUrl()
{
    m_host->notAvailable(QStringLiteral("Arduino"));
}

void BoardCommandsStandIn::startPlatformBuild(Project*)
{
    m_host->notAvailable(QStringLiteral("PlatformIO"));
}

void BoardCommandsStandIn::boardCheckFinished(HelpProcess& runner, int, QProcess::ExitStatus status)
{
    finished(runner, status, tr("update board ok"), tr("update board error"));
}

void BoardCommandsStandIn::createIniFinished(HelpProcess& runner, int, QProcess::ExitStatus status)
{
    finished(runner, status, tr("create project ok"), tr("create project error"));
}

void BoardCommandsStandIn::updatePioFinished(HelpProcess& runner, int, QProcess::ExitStatus status)
{
    finished(runner, status, tr("create project ok"), tr("create project error"));
}

void BoardCommandsStandIn::buildFinished(HelpProcess& runner, int)
{
    runner.close();
}

void BoardCommandsStandIn::buildOutput(HelpProcess& runner)
{
    runner.setReadChannel(QProcess::StandardOutput);
    m_host->logLine(QString::fromLocal8Bit(runner.readAll()));
}

void BoardCommandsStandIn::platformUpdateOutput(HelpProcess& runner)
{
    buildOutput(runner);
}

void BoardCommandsStandIn::platformUpdateError(HelpProcess& runner)
{
    m_host->logLine(QString::fromLocal8Bit(runner.readAllStandardError()));
}

void BoardCommandsStandIn::finished(HelpProcess& runner, QProcess::ExitStatus status,
                                    const QString& ok, const QString& error)
{
    runner.close();
    m_host->sbMessage(status == QProcess::NormalExit ? ok : error, 1000);
}
