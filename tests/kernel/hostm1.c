/* Task 1: 256 states, as many as the file rules allow; the first and the last have a self
   transition, the others none. No timer service and no start-up function. */
#include "hosttask.h"

static const uint8_t __cv_id = 1;

static void __cv_event_only_evtX() { hostLog("1:only-X"); }
static void __cv_trans_only_evtX_only() { __cv_event_only_evtX(); }

static const proto_t __cv_state_fun_only[] = {
    __cv_trans_only_evtX_only, 
};
static const proto_t* __cv_all_[256] = {
    [0] = __cv_state_fun_only,
    [255] = __cv_state_fun_only,
};

extern const struct __cv_data __cv_data_1;
const struct __cv_data __cv_data_1 = {
    __cv_all_,
    256,
    0,
    0,
};

/* Keeps the file's id in use, as the generated event functions do. */
uint8_t hostm1Id(void)
{
    return __cv_id;
}
