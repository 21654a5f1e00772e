/*
 * The timer service calls sloLater(3), which is defined only after that call.
 */
#include "task.h"

void __cv_timer_service(void)
{
    sloLater(3);
}

void sloLater(int times)
{
    (void)times;
}
