/*
 * Defines the logging category of the decoder's notices.
 */
#include "trace/tracelog.h"

Q_LOGGING_CATEGORY(lcTrace, "corvane.trace")
