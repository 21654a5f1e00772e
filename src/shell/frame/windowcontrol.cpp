/*
 * Gives the interface's virtual destructor one out-of-line definition.
 */
#include "shell/frame/windowcontrol.h"

WindowControl::~WindowControl() = default;
