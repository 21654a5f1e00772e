#pragma once

#include "services/codeviewparts.h"

// The code view's parts of the program they are linked into: the module's table, and the
// one tests and benchmarks use.
const CodeViewParts& linkedCodeViewParts();
