/*
 * Task 0 has the states idle and run. Idle's entry calls timerStart(2), and the timer service
 * raises evtGo through taskPriorEvent. In idle only evtStop has a handler: it calls sigVoid, which
 * forwards to task 1's slots, and then moves to run. In run only evtGo is handled, as a
 * self-transition. The signals are static wrappers, so the task's code names its signals rather
 * than the other task's functions.
 */
#include "task.h"
#include "globaltype.h"
#define xprintf(fmt, x)

static const uint8_t __cv_id = 0;

@long ** task state define (auto generate) **
enum __cv_state {
    STATE_idle,
    STATE_run,
};

@long ** task event define **
static void evtGo();
static void evtStop();

@long ** task signal define **
static int sigInt(int a,int b);
static void sigVoid(int a,int b);
static int sigFree(int a);

/* User Include, Variable and function Define */
// sources of events

@short ** task event define.
enum __cv_event {
    __cv_event_evtGo = 0,
    __cv_event_evtStop = 1,
};

@short ** task event API.
static void evtGo()
{
    taskPriorEvent(__cv_id, __cv_event_evtGo);
}

@short ** task event API.
static void evtStop()
{
    taskPriorEvent(__cv_id, __cv_event_evtStop);
}

@long ** state  <idle>  entry **
static void __cv_state_entry_idle()
{
    timerStart(2);
}

@long ** state  <idle>  exit **
static void __cv_state_exit_idle()
{
    
}

@long ** state  <run>  entry **
static void __cv_state_entry_run()
{
    
}

@long ** state  <run>  exit **
static void __cv_state_exit_run()
{
    // Leaving run calls timerStop, though no transition in this table leaves run.
    timerStop();
}

@long ** state  <idle>  event  <evtStop>  handler **
static void __cv_event_idle_evtStop()
{
    sigVoid(1, 2);
}

@short ** task state transition code.
static void __cv_trans_idle_evtStop_run()
{
    taskSetState(__cv_id, STATE_run);
    __cv_state_exit_idle();
    __cv_event_idle_evtStop();
    __cv_state_entry_run();
}

@short ** task state handler array.
static const proto_t __cv_state_fun_idle[] = {
    0, __cv_trans_idle_evtStop_run, 
};

@long ** state  <run>  event  <evtGo>  handler **
static void __cv_event_run_evtGo()
{
    
}

@short ** task state transition code.
static void __cv_trans_run_evtGo_run()
{
    // A transition back into the same state runs only the event code. It does not set the state or
    // call the exit and entry hooks.
    __cv_event_run_evtGo();
}

@short ** task state handler array.
static const proto_t __cv_state_fun_run[] = {
    __cv_trans_run_evtGo_run, 0, 
};

@short ** task all state handler.
static const proto_t* __cv_all_[] = {
    __cv_state_fun_idle, __cv_state_fun_run, 
};

static int sigInt(int a,int b)
{
    // Returns sloA's sum, so sigInt(1, 2) gives 4 with task 1's id.
    return (__cv_m1_sloA(a,b));
}
static void sigVoid(int a,int b)
{
    __cv_m1_sloA(a,b);
    __cv_m1_sloB(a,b);
}
static int sigFree(int a)
{
    return a;
}
@long ** task timer service **
static void __cv_timer_service()
{
    evtGo();
}

@short ** task init **
static void __cv_state_init()
{
    // The entry hook runs before the state is set, the reverse of a transition, so idle's timer is
    // started during init.
    __cv_state_entry_idle();
    taskSetState(__cv_id, STATE_idle);
}

@short ** task structure **
const struct __cv_data __cv_data_0 = {
    __cv_all_,
    2,
    __cv_timer_service,
    __cv_state_init,
};

