#pragma once

#include "services/servicefactory.h"

// The services the program runs with: the subsystems' own classes where they
// have landed, their stand-ins elsewhere, and the desktop's file dialogs.
ServiceFactory programServices();
