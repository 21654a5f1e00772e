/*
 * View of task 0 that keeps its hooks, event code and timer service. The event functions are empty
 * stubs, sigInt returns 0 and sigFree returns its argument.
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
static void evtGo()
{
}
static void evtStop()
{
}

@long ** task signal define **
static int sigInt(int a,int b)
{
    return 0;
}
static void sigVoid(int a,int b)
{
    
}
static int sigFree(int a)
{
    return a;
}

/* User Include, Variable and function Define */
// sources of events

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
    timerStop();
}

@long ** state  <idle>  event  <evtStop>  handler **
static void __cv_event_idle_evtStop()
{
    // In this view sigVoid is an empty stub, so this call does nothing.
    sigVoid(1, 2);
}

@long ** state  <run>  event  <evtGo>  handler **
static void __cv_event_run_evtGo()
{
    
}

@long ** task timer service **
static void __cv_timer_service()
{
    evtGo();
}

