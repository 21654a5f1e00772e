#pragma once

#include <QLoggingCategory>

// Diagnostic traces of the code generation.
Q_DECLARE_LOGGING_CATEGORY(lcCodegen)
