/*
 * Gives the virtual destructor its one definition, so a window deleted through this interface is
 * destroyed whole.
 */
#include "shell/commands/codeviewhost.h"

CodeViewHost::~CodeViewHost() = default;
