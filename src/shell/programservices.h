#pragma once

#include "process/toolpaths.h"
#include "services/servicefactory.h"

#include <optional>

// The services the program runs with: the subsystems' own classes and the
// desktop's file dialogs.
ServiceFactory programServices();
// The same with the board commands taking make and the ARM tools from tools
// instead of the program's tools folder and the search path.
ServiceFactory programServices(const ToolPaths& tools);
