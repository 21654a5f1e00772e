/*
 * Task 0 blinks between off and on. Each state's entry calls timerStart(5) while periods is below
 * 4, and the timer service raises evtToggle. Each toggle increments periods, passes the new value
 * to task 1 through sigToggled, traces it and switches state. Tracing the run: toggles 1 to 4 go
 * off→on→off→on→off, and after the fourth, periods is 4, so off's entry starts no timer. The
 * machine then rests in off.
 */
#include "task.h"
#include "globaltype.h"
/* Tracing is on: sysTrace receives the task id, the stringified expression, the format and the
   value, so this task's traces name "periods". */
#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)

static const uint8_t __cv_id = 0;

@long ** task state define (auto generate) **
enum __cv_state {
    STATE_off,
    STATE_on,
};

@long ** task event define **
static void evtToggle();

@long ** task signal define **
static void sigToggled(int value);

/* User Include, Variable and function Define */
#define PERIODS 4
static int periods = 0;

@short ** task event define.
enum __cv_event {
    __cv_event_evtToggle = 0,
};

@short ** task event API.
static void evtToggle()
{
    taskPriorEvent(__cv_id, __cv_event_evtToggle);
}

@long ** state  <off>  entry **
static void __cv_state_entry_off()
{
    /* Checked on every entry, so the final toggle sets no new timer. */
    if (periods < PERIODS) {
        timerStart(5);
    }
}

@long ** state  <off>  exit **
static void __cv_state_exit_off()
{
    
}

@long ** state  <on>  entry **
static void __cv_state_entry_on()
{
    if (periods < PERIODS) {
        timerStart(5);
    }
}

@long ** state  <on>  exit **
static void __cv_state_exit_on()
{
    
}

@long ** state  <off>  event  <evtToggle>  handler **
static void __cv_event_off_evtToggle()
{
    periods++;
    sigToggled(periods);
    xprintf("%d", periods);
}

@short ** task state transition code.
static void __cv_trans_off_evtToggle_on()
{
    taskSetState(__cv_id, STATE_on);
    __cv_state_exit_off();
    __cv_event_off_evtToggle();
    __cv_state_entry_on();
}

@short ** task state handler array.
static const proto_t __cv_state_fun_off[] = {
    __cv_trans_off_evtToggle_on, 
};

@long ** state  <on>  event  <evtToggle>  handler **
static void __cv_event_on_evtToggle()
{
    periods++;
    sigToggled(periods);
    xprintf("%d", periods);
}

@short ** task state transition code.
static void __cv_trans_on_evtToggle_off()
{
    taskSetState(__cv_id, STATE_off);
    __cv_state_exit_on();
    __cv_event_on_evtToggle();
    __cv_state_entry_off();
}

@short ** task state handler array.
static const proto_t __cv_state_fun_on[] = {
    __cv_trans_on_evtToggle_off, 
};

@short ** task all state handler.
static const proto_t* __cv_all_[] = {
    __cv_state_fun_off, __cv_state_fun_on, 
};

static void sigToggled(int value)
{
    /* Task 1's slot is reached under its __cv_m1_ name. */
    __cv_m1_sloToggled(value);
}
@long ** task timer service **
static void __cv_timer_service()
{
    evtToggle();
}

@short ** task init **
static void __cv_state_init()
{
    /* The entry hook runs before the state is set, so the first timer starts during init. */
    __cv_state_entry_off();
    taskSetState(__cv_id, STATE_off);
}

@short ** task structure **
const struct __cv_data __cv_data_0 = {
    __cv_all_,
    2,
    __cv_timer_service,
    __cv_state_init,
};

