#include "codegen/codegenlog.h"

Q_LOGGING_CATEGORY(lcCodegen, "corvane.codegen")
