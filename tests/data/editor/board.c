/*
 * Timer service that adds BOARD_TICK to a running count and prints it.
 */
#include <stdint.h>
#include <stddef.h>
#include <stdio.h>
#include "task.h"
#include "board.h"

static uint32_t ticks;

void __cv_timer_service(void)
{
    ticks += BOARD_TICK;
    printf("%u\n", (unsigned)ticks);
}
