/*
 * Defines the lcFiles logging category that the header declares.
 */
#include "files/fileslog.h"

Q_LOGGING_CATEGORY(lcFiles, "corvane.files")
