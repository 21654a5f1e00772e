#pragma once

#include <QLoggingCategory>

// Diagnostic traces of the dialogs.
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
