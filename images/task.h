#include <stdint.h>

#ifdef proto_t
#else
typedef void (*proto_t)(void);
#endif

/* The board's output for trace bytes. */
typedef void (*sysInfoPath_t)(uint8_t* data, uint32_t len);

/* One task as the kernel sees it; task.c lists them by task id in taskST. */
struct __cv_data
{
    /* per state, the transition functions indexed by event number */
    const proto_t* const* stateHandler;
    /* number of states, the length of stateHandler; up to 256, one more than a state
       number (one byte, as the trace frames carry it) can hold */
    uint16_t taskNum;
    /* timer service, called when the task's timer runs out */
    proto_t tsr;
    /* start-up function, called once by sysInit */
    proto_t stateInit;
};

void sysRegisterInfoPath(sysInfoPath_t path);
void sysInit(void);
uint8_t sysRun(void);
uint32_t sysGetTick(void);
void sysSetTick(uint32_t tick);
uint8_t sysTaskNum(void);
uint32_t sysMinimalTime(void);
uint8_t sysActiveCount(void);
void taskSetState(uint8_t id, uint8_t state);
uint8_t taskGetState(uint8_t id);
void taskSetTick(uint8_t id, uint32_t tick);
uint32_t taskGetTick(uint8_t id);
void taskPostEvent(uint8_t id, uint8_t event);
void taskPriorEvent(uint8_t id, uint8_t event);
void sysTrace(uint8_t id, const char* name, const char* format, ...);
void sysInfo(uint8_t type, uint8_t* data, uint32_t len);

/* Inside a task source these act on the task itself through its __cv_id. */
#define timerStart(ms) taskSetTick(__cv_id, (ms))
#define timerStop() taskSetTick(__cv_id, 0)
#define timerRead() taskGetTick(__cv_id)
#define taskState() taskGetState(__cv_id)
