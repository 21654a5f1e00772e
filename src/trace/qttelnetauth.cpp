/*
 * Defines the virtual destructor, so methods can be deleted through QtTelnetAuth pointers.
 */
#include "trace/qttelnetauth.h"

QtTelnetAuth::~QtTelnetAuth() = default;
