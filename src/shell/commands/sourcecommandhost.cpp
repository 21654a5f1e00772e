/*
 * Defines the interface's virtual destructor out of line, so a window or a test that implements it
 * can be deleted through a base pointer.
 */
#include "shell/commands/sourcecommandhost.h"

SourceCommandHost::~SourceCommandHost() = default;
