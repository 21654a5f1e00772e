/* A library source that sees the project's global types. */
#include <stdint.h>

#include "globaltype.h"
#include "led.h"

static uint32_t ledState;

void ledToggle(void)
{
    ledState ^= 1u;
}
