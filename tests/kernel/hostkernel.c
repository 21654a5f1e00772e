/* task.c as the generator lays it out (includes, trace sender, task tables, kernel), with
   the templates taken in place from images/, followed by the test harness. HOST_TASK_NUM
   tasks are listed; the first three are the hand-written tasks, the rest have no
   structure. */
#include "hosttask.h"

#include "debug.c"

/* Defined before task-release.c is included so the kernel's tables take this size; taskST entries
   after the third are null by static initialisation. */
#define TASK_NUM HOST_TASK_NUM
extern const struct __cv_data __cv_data_0;
extern const struct __cv_data __cv_data_1;
extern const struct __cv_data __cv_data_2;
const struct __cv_data* taskST[TASK_NUM] = {
    &__cv_data_0,
    &__cv_data_1,
    &__cv_data_2,
};
/* Per-task tables the kernel indexes by task id; hostReset zeroes them again between tests. */
uint8_t taskLink[TASK_NUM] = {0};
uint32_t taskTick[TASK_NUM] = {0};
uint32_t taskEvent[TASK_NUM] = {0};
uint8_t taskState[TASK_NUM] = {0};
uint8_t sysTaskNum(void)
{
    return (TASK_NUM);
}

#include "task-release.c"

#include <string.h>

static char hostLogBuffer[4096];
/* Nesting depth of the lock hooks, back to zero when calls balance. */
static int hostLockLevel = 0;
/* Total lock calls, never decremented. */
static int hostLockCount = 0;
static int hostTimers[TASK_NUM];

static void hostLock(void)
{
    hostLockLevel++;
    hostLockCount++;
}

static void hostUnlock(void)
{
    hostLockLevel--;
}

/* Kernel globals such as count and head are reachable because task-release.c is in this
   translation unit; call this before each test. */
void hostReset(void)
{
    count = 0;
    head = 0;
    fastCount = 0;
    clockCounter = 0;
    /* Clearing bspDriver also drops the lock hooks, so hostSetLockHooks must follow a reset. */
    memset(&bspDriver, 0, sizeof(bspDriver));
    memset(taskLink, 0, sizeof(taskLink));
    memset(taskTick, 0, sizeof(taskTick));
    memset(taskEvent, 0, sizeof(taskEvent));
    memset(taskState, 0, sizeof(taskState));
    memset(hostTimers, 0, sizeof(hostTimers));
    hostLogBuffer[0] = 0;
    hostLockLevel = 0;
    hostLockCount = 0;
    hostm2Reset();
}

/* Walks the ready list from head through taskLink, giving at most the smaller of count and max
   ids. */
uint8_t hostReadyList(uint8_t* out, uint8_t max)
{
    uint8_t i;
    uint8_t cur = head;

    for (i = 0; i < count && i < max; i++) {
        out[i] = cur;
        cur = taskLink[cur];
    }
    return i;
}

uint8_t hostFastCount(void)
{
    return fastCount;
}

void hostSetLockHooks(int on)
{
    /* A null hook means the kernel runs without locking. */
    bspDriver.sys32BitLock = on ? hostLock : 0;
    bspDriver.sys32BitUnlock = on ? hostUnlock : 0;
}

int hostLockDepth(void)
{
    return hostLockLevel;
}

int hostLockCalls(void)
{
    return hostLockCount;
}

void hostLog(const char* what)
{
    size_t used = strlen(hostLogBuffer);
    size_t more = strlen(what);

    /* The 2 covers the separator and the terminator; an entry that does not fit is dropped whole.
       With 10 bytes used, adding 5 needs 17. */
    if (used + more + 2 > sizeof(hostLogBuffer)) {
        return;
    }
    if (used > 0) {
        hostLogBuffer[used++] = ' ';
    }
    memcpy(hostLogBuffer + used, what, more + 1);
}

const char* hostLogText(void)
{
    return hostLogBuffer;
}

int hostTimerCalls(uint8_t id)
{
    /* Out-of-range ids read as zero and are ignored when counted. */
    return id < TASK_NUM ? hostTimers[id] : 0;
}

void hostTimerCalled(uint8_t id)
{
    if (id < TASK_NUM) {
        hostTimers[id]++;
    }
}
