/*
 * Starts each part with the task header include, flags off, initialState -1.
 */
#include "codegen/parttext.h"

PartText::PartText()
    : includeText(QStringLiteral("#include \"task.h\"")), highPriority(false), vartrace(false),
      initialState(-1)
{
}

PartText::~PartText() = default;
