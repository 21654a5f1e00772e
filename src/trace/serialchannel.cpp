/*
 * Gives the abstract serial port interface its defaulted virtual destructor.
 */
#include "trace/serialchannel.h"

SerialChannel::~SerialChannel() = default;
