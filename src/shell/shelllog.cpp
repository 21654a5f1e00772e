/*
 * Defines lcShell; startup turns its debug lines off unless QT_LOGGING_RULES asks for them.
 */
#include "shell/shelllog.h"

Q_LOGGING_CATEGORY(lcShell, "corvane.shell")
