/*
 * Task 1's state machine answers task 0. Each evtPing posts event 1 to task 0 and flips the state,
 * so the state runs idle, busy, idle, one step per ping. With a single event, each state's row
 * holds one handler, and the timer service is empty.
 */
#include "task.h"
#include "globaltype.h"
/* Tracing is compiled out here: xprintf expands to nothing. */
#define xprintf(fmt, x)

static const uint8_t __cv_id = 1;

/* Task pong: answers every ping with pong to task ping, toggling between two states. */

enum __cv_state {
    STATE_idle,
    STATE_busy,
};


/* User Include, Variable and function Define */
#define PING_TASK 0
#define PING_EVENT_PONG 1

enum __cv_event {
    __cv_event_evtPing = 0,
};

static void __cv_state_entry_idle()
{
    
}

static void __cv_state_exit_idle()
{
    
}

static void __cv_state_entry_busy()
{
    
}

static void __cv_state_exit_busy()
{
    
}

static void __cv_event_idle_evtPing()
{
    taskPostEvent(PING_TASK, PING_EVENT_PONG);
}

static void __cv_trans_idle_evtPing_busy()
{
    /* The new state is recorded first, then the old state's exit hook runs, then the event code
       and the new entry hook, the same order as every transition here. */
    taskSetState(__cv_id, STATE_busy);
    __cv_state_exit_idle();
    __cv_event_idle_evtPing();
    __cv_state_entry_busy();
}

static const proto_t __cv_state_fun_idle[] = {
    __cv_trans_idle_evtPing_busy, 
};

static void __cv_event_busy_evtPing()
{
    taskPostEvent(PING_TASK, PING_EVENT_PONG);
}

static void __cv_trans_busy_evtPing_idle()
{
    taskSetState(__cv_id, STATE_idle);
    __cv_state_exit_busy();
    __cv_event_busy_evtPing();
    __cv_state_entry_idle();
}

static const proto_t __cv_state_fun_busy[] = {
    __cv_trans_busy_evtPing_idle, 
};

static const proto_t* __cv_all_[] = {
    __cv_state_fun_idle, __cv_state_fun_busy, 
};

static void __cv_timer_service()
{
    
}

static void __cv_state_init()
{
    __cv_state_entry_idle();
    taskSetState(__cv_id, STATE_idle);
}

const struct __cv_data __cv_data_1 = {
    __cv_all_,
    2,
    __cv_timer_service,
    __cv_state_init,
};
