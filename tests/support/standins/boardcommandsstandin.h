#pragma once

#include "services/boardcommands.h"

#include <optional>

class ServiceHost;

// Takes the board commands' place until the real ones are built. Each
// command says in the output log that it is not available yet and changes
// nothing.
class BoardCommandsStandIn : public BoardCommands
{
    Q_OBJECT

public:
    BoardCommandsStandIn(QObject* parent, ServiceHost* host);

    void stm32Cube(Project* project) override;
    void stm32Load(Project* project, bool makeAllowed) override;
    void stm32Build(Project* project) override;
    void stm32Explore(Project* project) override;
    void platformBuild(Project* project, bool upload) override;
    void genProjectIni(Project* project) override;
    void explorehex(Project* project) override;
    void arduinoUrl() override;

    // The permission the last load was given; none before the first.
    std::optional<bool> makeAllowed;

private:
    ServiceHost* m_host;
};
