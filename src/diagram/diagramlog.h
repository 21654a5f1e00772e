#pragma once

#include <QLoggingCategory>

// Diagnostic traces of the canvas and its painter.
Q_DECLARE_LOGGING_CATEGORY(lcDiagram)
