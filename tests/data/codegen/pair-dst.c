/*
 * Task 1 holds two slots and no states. The macros rename sloA and sloB to __cv_m1_ names, the
 * names task 0's signals call.
 */
#include "task.h"
#include "globaltype.h"
#define xprintf(fmt, x)

static const uint8_t __cv_id = 1;

#define sloA __cv_m1_sloA
#define sloB __cv_m1_sloB


/* User Include, Variable and function Define */
@long ** task slot define **
int __cv_m1_sloA(int a,int b)
{
    /* Adds the task id, so sloA(1, 2) returns 4. */
    return a + b + __cv_id;
}
void __cv_m1_sloB(int a,int b)
{
    
}

@short ** task all state handler.
static const proto_t* __cv_all_[] = {
    0,
};

@long ** task timer service **
static void __cv_timer_service()
{
    
}

@short ** task init **
static void __cv_state_init()
{
}

@short ** task structure **
const struct __cv_data __cv_data_1 = {
    __cv_all_,
    0,
    __cv_timer_service,
    __cv_state_init,
};

