#include "dialogs/dialogslog.h"

// Defines the category that the dialogs' qCDebug and qCWarning traces use.
Q_LOGGING_CATEGORY(lcDialogs, "corvane.dialogs")
