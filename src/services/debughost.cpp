/*
 * Gives DebugHost a defaulted virtual destructor defined out of line.
 */
#include "services/debughost.h"

DebugHost::~DebugHost() = default;
