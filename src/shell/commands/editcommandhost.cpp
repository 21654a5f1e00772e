/*
 * Out-of-line virtual destructor for the edit command host interface.
 */
#include "shell/commands/editcommandhost.h"

EditCommandHost::~EditCommandHost() = default;
