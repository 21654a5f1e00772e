#pragma once

#include <QLoggingCategory>

// Notices of the trace decoder (rate-limited by the decoder).
Q_DECLARE_LOGGING_CATEGORY(lcTrace)
