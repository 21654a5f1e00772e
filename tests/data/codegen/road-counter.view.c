/*
 * View of task 1, which counts blinks. sloToggled ignores its value and calls evtCount. In
 * counting the event adds one to count, while waiting's handler is empty. evtCount is an empty
 * stub in this view, so this view's own code never reaches a handler.
 */
#include "task.h"
#include "globaltype.h"
#define xprintf(fmt, x)

static const uint8_t __cv_id = 1;

@long ** task state define (auto generate) **
enum __cv_state {
    STATE_waiting,
    STATE_counting,
};

@long ** task event define **
static void evtCount()
{
}


/* User Include, Variable and function Define */
static int count = 0;
@long ** task slot define **
void sloToggled(int value)
{
    (void)value;
    /* The value is dropped: only the fact of a toggle is passed on. */
    evtCount();
}

@long ** state  <waiting>  entry **
static void __cv_state_entry_waiting()
{
    
}

@long ** state  <waiting>  exit **
static void __cv_state_exit_waiting()
{
    
}

@long ** state  <counting>  entry **
static void __cv_state_entry_counting()
{
    
}

@long ** state  <counting>  exit **
static void __cv_state_exit_counting()
{
    
}

@long ** state  <waiting>  event  <evtCount>  handler **
static void __cv_event_waiting_evtCount()
{
    
}

@long ** state  <counting>  event  <evtCount>  handler **
static void __cv_event_counting_evtCount()
{
    count++;
}

@long ** task timer service **
static void __cv_timer_service()
{
    
}

