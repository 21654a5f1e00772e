/*
 * sloGo returns counter plus step. The timer service assigns counter from undefinedThing.
 */
#include "task.h"

static int counter;

int sloGo(int step)
{
    return counter + step;
}

void __cv_timer_service(void)
{
    counter = undefinedThing;
}
