/*
 * Task 0's state machine plays ping. Idle's entry calls timerStart(5), and the timer service posts
 * evtGo to this task. In idle, evtGo posts event 0 to task 1 and moves to wait. In wait, evtPong
 * counts and traces a round and returns to idle. The handler tables have one row per state and one
 * column per event, both in enum order.
 */
#include "task.h"
#include "globaltype.h"
#define xprintf(fmt, x) sysTrace(__cv_id, #x, fmt, x)

static const uint8_t __cv_id = 0;

/* Task ping: every 5 ms sends ping to task pong and waits for its pong, three rounds. */

enum __cv_state {
    STATE_idle,
    STATE_wait,
};


/* User Include, Variable and function Define */
#define PONG_TASK 1
#define PONG_EVENT_PING 0
#define ROUNDS 3
static unsigned rounds = 0;

enum __cv_event {
    __cv_event_evtGo = 0,
    __cv_event_evtPong = 1,
};

static void __cv_state_entry_idle()
{
    /* Rounds 0, 1 and 2 re-arm the timer. Once the third pong makes rounds 3, no timer is started
       and the task stays in idle. */
    if (rounds < ROUNDS) {
        timerStart(5);
    }
}

static void __cv_state_exit_idle()
{
    
}

static void __cv_state_entry_wait()
{
    
}

static void __cv_state_exit_wait()
{
    
}

static void __cv_event_idle_evtGo()
{
    taskPostEvent(PONG_TASK, PONG_EVENT_PING);
}

static void __cv_trans_idle_evtGo_wait()
{
    taskSetState(__cv_id, STATE_wait);
    __cv_state_exit_idle();
    __cv_event_idle_evtGo();
    __cv_state_entry_wait();
}

static const proto_t __cv_state_fun_idle[] = {
    __cv_trans_idle_evtGo_wait, 0, 
};

static void __cv_event_wait_evtPong()
{
    rounds++;
    xprintf("%u", rounds);
}

static void __cv_trans_wait_evtPong_idle()
{
    taskSetState(__cv_id, STATE_idle);
    __cv_state_exit_wait();
    __cv_event_wait_evtPong();
    __cv_state_entry_idle();
}

/* A zero marks an event with no handler in that state: wait ignores evtGo, just as idle's row
   ignores evtPong. */
static const proto_t __cv_state_fun_wait[] = {
    0, __cv_trans_wait_evtPong_idle, 
};

static const proto_t* __cv_all_[] = {
    __cv_state_fun_idle, __cv_state_fun_wait, 
};

static void __cv_timer_service()
{
    taskPostEvent(__cv_id, __cv_event_evtGo);
}

static void __cv_state_init()
{
    __cv_state_entry_idle();
    taskSetState(__cv_id, STATE_idle);
}

/* The 2 equals the number of rows in __cv_all_, one per state. */
const struct __cv_data __cv_data_0 = {
    __cv_all_,
    2,
    __cv_timer_service,
    __cv_state_init,
};
