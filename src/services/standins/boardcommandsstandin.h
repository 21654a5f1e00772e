#pragma once

#include "services/boardcommands.h"

#include <optional>

class ServiceHost;

// Takes the board commands' place until the real ones are built. Each
// command says in the output log that it is not available yet and changes
// nothing; the runner slots close their runner, report its end in the
// status bar and pass its output on to the log.
class BoardCommandsStandIn : public BoardCommands
{
    Q_OBJECT

public:
    BoardCommandsStandIn(QObject* parent, ServiceHost* host);

    void stm32Cube(Project* project) override;
    void stm32Load(Project* project, bool makeAllowed) override;
    void stm32Build(Project* project, bool makeAllowed) override;
    void stm32Explore(Project* project) override;
    void genProjectIni(Project* project) override;
    void startPlatformBuild(Project* project) override;
    void arduinoUrl() override;

    void boardCheckFinished(HelpProcess& runner, int exitCode,
                            QProcess::ExitStatus status) override;
    void createIniFinished(HelpProcess& runner, int exitCode, QProcess::ExitStatus status) override;
    void updatePioFinished(HelpProcess& runner, int exitCode, QProcess::ExitStatus status) override;
    void buildFinished(HelpProcess& runner, int exitCode) override;
    void buildOutput(HelpProcess& runner) override;
    void platformUpdateOutput(HelpProcess& runner) override;
    void platformUpdateError(HelpProcess& runner) override;

    // The permission the last load or build was given; none before the first.
    std::optional<bool> makeAllowed;

private:
    void finished(HelpProcess& runner, QProcess::ExitStatus status, const QString& ok,
                  const QString& error);

    ServiceHost* m_host;
};
