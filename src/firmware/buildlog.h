#pragma once

#include <QLoggingCategory>

// Diagnostic traces of the board road: libraries, make files, make runs.

Q_DECLARE_LOGGING_CATEGORY(lcFirmware)
