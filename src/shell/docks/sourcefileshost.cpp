/*
 * Gives the host interface's virtual destructor its single out-of-line definition.
 */
#include "shell/docks/sourcefileshost.h"

SourceFilesHost::~SourceFilesHost() = default;
