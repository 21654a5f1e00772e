/*
 * Defines the diagram logging category under the name "corvane.diagram".
 */
#include "diagram/diagramlog.h"

Q_LOGGING_CATEGORY(lcDiagram, "corvane.diagram")
