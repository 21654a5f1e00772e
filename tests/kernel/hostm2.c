/* Task 2: traces a counter and restarts its own timer from the timer service, through the
   macros of task.h. */
#include "hosttask.h"

/* The variable's name is stringised, so xprintf("%u", counter) becomes sysTrace(2, "counter",
   "%u", counter). */
#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)

static const uint8_t __cv_id = 2;

enum __cv_state {
    STATE_run,
};

static unsigned counter = 0;

static void __cv_event_run_evtTrace()
{
    counter++;
    xprintf("%u", counter);
}
static void __cv_trans_run_evtTrace_run() { __cv_event_run_evtTrace(); }

static const proto_t __cv_state_fun_run[] = {
    __cv_trans_run_evtTrace_run, 
};
static const proto_t* __cv_all_[] = {
    __cv_state_fun_run, 
};

static void __cv_timer_service()
{
    hostLog("2:timer");
    hostTimerCalled(__cv_id);
    /* Restarts a 3-tick timer only when it has run out, keeping the service periodic without
       restacking it. */
    if (taskState() == STATE_run && timerRead() == 0) {
        timerStart(3);
    }
}

static void __cv_state_init()
{
    hostLog("2:init");
    taskSetState(__cv_id, STATE_run);
}

extern const struct __cv_data __cv_data_2;
const struct __cv_data __cv_data_2 = {
    __cv_all_,
    1,
    __cv_timer_service,
    __cv_state_init,
};

/* Without this reset the traced counter would carry over from one test to the next. */
void hostm2Reset(void)
{
    counter = 0;
}
