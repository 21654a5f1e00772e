#include "model/interfacemanager.h"

InterfaceManager::InterfaceManager() : QObject(nullptr) {}

// The Interface objects in the lists belong to the owning machine.
InterfaceManager::~InterfaceManager() = default;
