#include "interfacedialogs.h"

InterfaceDialogs::~InterfaceDialogs() = default;
