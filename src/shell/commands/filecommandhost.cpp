/*
 * Out-of-line virtual destructor for the file command host interface.
 */
#include "shell/commands/filecommandhost.h"

FileCommandHost::~FileCommandHost() = default;
