/*
 * Defines the corvane.analysis logging category for analysis code.
 */
#include "analysis/analysislog.h"

Q_LOGGING_CATEGORY(lcAnalysis, "corvane.analysis")
