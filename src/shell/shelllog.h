#pragma once

#include <QLoggingCategory>

// Diagnostic traces of the window, its commands and the program's start.
Q_DECLARE_LOGGING_CATEGORY(lcShell)
