/*
 * View of task 1 with the slots under their short names, and no state table or task structure.
 */
#include "task.h"
#include "globaltype.h"
#define xprintf(fmt, x)

static const uint8_t __cv_id = 1;



/* User Include, Variable and function Define */
@long ** task slot define **
int sloA(int a,int b)
{
    return a + b + __cv_id;
}
void sloB(int a,int b)
{
    
}

@long ** task timer service **
static void __cv_timer_service()
{
    
}

