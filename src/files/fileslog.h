#pragma once

#include <QLoggingCategory>

// Diagnostic traces of files, settings and folders.
Q_DECLARE_LOGGING_CATEGORY(lcFiles)
