/*
 * Defines the logging category that the debug session's diagnostic messages are written to.
 */
#include "debug/debuglog.h"

Q_LOGGING_CATEGORY(lcDebug, "corvane.debug")
