/*
 * Gives the abstract SWO trace port interface its defaulted virtual destructor.
 */
#include "trace/swochannel.h"

SwoChannel::~SwoChannel() = default;
