/*
 * Defines the logging category lcBuild under the name corvane.build.
 */
#include "build/buildlog.h"

Q_LOGGING_CATEGORY(lcBuild, "corvane.build")
