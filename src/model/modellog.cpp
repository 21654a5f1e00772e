/*
 * Defines the corvane.model logging category that messages use when no handler is installed.
 */
#include "model/modellog.h"

Q_LOGGING_CATEGORY(lcModel, "corvane.model")
