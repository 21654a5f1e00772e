#include "gdb/tokencounter.h"

TokenCounter& TokenCounter::process()
{
    // Touched only on the GUI thread.
    static TokenCounter counter;
    return counter;
}
