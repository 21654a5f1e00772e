/*
 * Defines the logging category that editor code writes its debug output under.
 */
#include "editor/editorlog.h"

Q_LOGGING_CATEGORY(lcEditor, "corvane.editor")
