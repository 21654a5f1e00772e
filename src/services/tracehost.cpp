/*
 * Gives TraceHost's virtual destructor its one out-of-line definition, so deleting through the
 * interface runs the window's destructor.
 */
#include "services/tracehost.h"

TraceHost::~TraceHost() = default;
