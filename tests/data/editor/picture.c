#include <stdio.h>
#include "task.h"

/* Counts the ticks of the board's timer. */
static int counter;

int sloGo(int step)
{
    return counter + step; // the next count
}

void __cv_timer_service(void)
{
    counter = undefinedThing;
    prin
}
