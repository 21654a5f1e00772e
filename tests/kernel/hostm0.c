/* Task 0 in the form the generator writes: two states, three events. */
#include "hosttask.h"

/* Empty, so this task's trace calls produce no frames. */
#define xprintf(fmt, x)

static const uint8_t __cv_id = 0;

enum __cv_state {
    STATE_idle,
    STATE_busy,
};

enum __cv_event {
    __cv_event_evtA = 0,
    __cv_event_evtB = 1,
    __cv_event_evtC = 2,
};

static void __cv_state_entry_idle() {}
static void __cv_state_exit_idle() {}
static void __cv_state_entry_busy() {}
static void __cv_state_exit_busy() {}

static void __cv_event_idle_evtA() { hostLog("0:idle-A"); }
static void __cv_trans_idle_evtA_busy()
{
    /* The state is set first, then exit, event action and entry run, the order a generated
       transition keeps. */
    taskSetState(__cv_id, STATE_busy);
    __cv_state_exit_idle();
    __cv_event_idle_evtA();
    __cv_state_entry_busy();
}

static void __cv_event_idle_evtC() { hostLog("0:idle-C"); }
/* A transition back to the same state runs only the event action, with no exit or entry. */
static void __cv_trans_idle_evtC_idle() { __cv_event_idle_evtC(); }

static void __cv_event_busy_evtB() { hostLog("0:busy-B"); }
static void __cv_trans_busy_evtB_idle()
{
    taskSetState(__cv_id, STATE_idle);
    __cv_state_exit_busy();
    __cv_event_busy_evtB();
    __cv_state_entry_idle();
}

/* Indexed by event number; a null entry means the event has no transition in that state, as evtB
   in idle. */
static const proto_t __cv_state_fun_idle[] = {
    __cv_trans_idle_evtA_busy, 0, __cv_trans_idle_evtC_idle, 
};
static const proto_t __cv_state_fun_busy[] = {
    0, __cv_trans_busy_evtB_idle, 0, 
};
/* Indexed by the state enum, so the order must match enum __cv_state. */
static const proto_t* __cv_all_[] = {
    __cv_state_fun_idle, __cv_state_fun_busy, 
};

static void __cv_timer_service()
{
    hostLog("0:timer");
    hostTimerCalled(__cv_id);
}

static void __cv_state_init()
{
    hostLog("0:init");
    __cv_state_entry_idle();
    taskSetState(__cv_id, STATE_idle);
}

extern const struct __cv_data __cv_data_0;
/* In order: the per-state tables, the state count 2, the timer service and the start-up function. */
const struct __cv_data __cv_data_0 = {
    __cv_all_,
    2,
    __cv_timer_service,
    __cv_state_init,
};
