/* Cooperative kernel over the task tables above. The main loop calls sysRun, which takes
   the first ready task and runs one transition of it, and feeds the tick to sysSetTick. */

struct __cv_bsp
{
    proto_t sys32BitLock;
    proto_t sys32BitUnlock;
    sysInfoPath_t varSysInfoPath;
    proto_t runEntry;
    proto_t exitEntry;
};

/* Board hooks. The lock pair guards every change of a 32-bit table entry and of the clock,
   for boards whose interrupts touch them. */
struct __cv_bsp bspDriver = {0, 0, 0, 0, 0};

/* The ready list: count tasks chained from head through taskLink; the first fastCount of
   them were posted with priority. Each task is linked at most once. */
static uint8_t count = 0;
static uint8_t head = 0;
static uint8_t fastCount = 0;
static uint32_t clockCounter = 0;

static void sysLock(void)
{
    if (bspDriver.sys32BitLock != 0) {
        bspDriver.sys32BitLock();
    }
}

static void sysUnlock(void)
{
    if (bspDriver.sys32BitUnlock != 0) {
        bspDriver.sys32BitUnlock();
    }
}

void __sysInfo(uint8_t* data, uint32_t len)
{
    if (bspDriver.varSysInfoPath != 0) {
        bspDriver.varSysInfoPath(data, len);
    }
}

void sysRegisterInfoPath(sysInfoPath_t path)
{
    bspDriver.varSysInfoPath = path;
}

/* Ordinary posting: the task goes to the end of the list unless it already waits. */
static void setReady(uint8_t id)
{
    uint8_t i;
    uint8_t cur;

    if (count == 0) {
        head = id;
        count = 1;
        return;
    }
    cur = head;
    for (i = 1;; i++) {
        if (cur == id) {
            return;
        }
        if (i >= count) {
            break;
        }
        cur = taskLink[cur];
    }
    taskLink[cur] = id;
    count++;
}

/* Priority posting: the task goes behind the tasks posted with priority before it. */
static void setPrior(uint8_t id)
{
    uint8_t i;
    uint8_t last;
    uint8_t prev;
    uint8_t cur;

    if (count == 0) {
        head = id;
        count = 1;
        fastCount = 1;
        return;
    }
    if (fastCount == 0) {
        /* The head runs next anyway and keeps its place: counting it into the priority
           part puts this task second and later priority postings behind it, in order. */
        fastCount = 1;
    }
    cur = head;
    last = head;
    for (i = 0; i < fastCount; i++) {
        if (cur == id) {
            return;
        }
        last = cur;
        cur = taskLink[cur];
    }
    /* A task that waits as an ordinary entry is moved, never linked a second time. */
    prev = last;
    for (; i < count; i++) {
        if (cur == id) {
            taskLink[prev] = taskLink[cur];
            count--;
            break;
        }
        prev = cur;
        cur = taskLink[cur];
    }
    taskLink[id] = taskLink[last];
    taskLink[last] = id;
    count++;
    fastCount++;
}

/* The transition function of the task's current state for an event, 0 when there is none. */
static proto_t handlerOf(uint8_t id, uint8_t event)
{
    const struct __cv_data* task = taskST[id];
    const proto_t* table;
    uint8_t state = taskState[id];

    if (task == 0 || task->stateHandler == 0 || state >= task->taskNum) {
        return 0;
    }
    table = task->stateHandler[state];
    if (table == 0) {
        return 0;
    }
    return table[event];
}

/* The first pending event, from bit 0 up, that the current state handles; 0xFF for none. */
static uint8_t checkEvent(uint8_t id)
{
    uint8_t e;
    uint32_t pending = taskEvent[id];

    for (e = 0; e < 32; e++) {
        if ((pending & ((uint32_t)1 << e)) != 0 && handlerOf(id, e) != 0) {
            return e;
        }
    }
    return 0xFF;
}

void sysInit(void)
{
    uint8_t i;
    uint8_t n = sysTaskNum();

    for (i = 0; i < n; i++) {
        if (taskST[i] != 0 && taskST[i]->stateInit != 0) {
            taskST[i]->stateInit();
        }
    }
}

uint8_t sysRun(void)
{
    uint8_t id;
    uint8_t e;
    proto_t fn;

    if (count == 0) {
        return 0;
    }
    count--;
    if (fastCount > 0) {
        fastCount--;
    }
    id = head;
    head = taskLink[id];
    e = checkEvent(id);
    if (e != 0xFF) {
        fn = handlerOf(id, e);
        sysLock();
        taskEvent[id] = 0;
        sysUnlock();
        fn();
    }
    return 1;
}

uint32_t sysGetTick(void)
{
    return clockCounter;
}

void sysSetTick(uint32_t tick)
{
    uint8_t i;
    uint8_t n = sysTaskNum();

    sysLock();
    clockCounter += tick;
    sysUnlock();
    for (i = 0; i < n; i++) {
        if (taskTick[i] == 0) {
            continue;
        }
        if (tick >= taskTick[i]) {
            sysLock();
            taskTick[i] = 0;
            sysUnlock();
            if (taskST[i] != 0 && taskST[i]->tsr != 0) {
                taskST[i]->tsr();
            }
        } else {
            sysLock();
            taskTick[i] -= tick;
            sysUnlock();
        }
    }
}

uint32_t sysMinimalTime(void)
{
    uint8_t i;
    uint8_t n = sysTaskNum();
    uint32_t least = 0;

    for (i = 0; i < n; i++) {
        if (taskTick[i] != 0 && (least == 0 || taskTick[i] < least)) {
            least = taskTick[i];
        }
    }
    return least;
}

uint8_t sysActiveCount(void)
{
    return count;
}

void taskSetState(uint8_t id, uint8_t state)
{
    uint8_t data[2];

    if (id >= sysTaskNum()) {
        return;
    }
    taskState[id] = state;
    data[0] = id;
    data[1] = state;
    sysInfo(5, data, 2);
}

uint8_t taskGetState(uint8_t id)
{
    if (id >= sysTaskNum()) {
        return 0;
    }
    return taskState[id];
}

void taskSetTick(uint8_t id, uint32_t tick)
{
    if (id >= sysTaskNum()) {
        return;
    }
    sysLock();
    taskTick[id] = tick;
    sysUnlock();
}

uint32_t taskGetTick(uint8_t id)
{
    if (id >= sysTaskNum()) {
        return 0;
    }
    return taskTick[id];
}

static void postEvent(uint8_t id, uint8_t event, uint8_t type)
{
    uint8_t data[2];

    /* Events are bits of a 32-bit word; a larger number has no bit to set. */
    if (id >= sysTaskNum() || event >= 32) {
        return;
    }
    if (type == 7) {
        setPrior(id);
    } else {
        setReady(id);
    }
    data[0] = id;
    data[1] = event;
    sysLock();
    taskEvent[id] |= (uint32_t)1 << event;
    sysInfo(type, data, 2);
    sysUnlock();
}

void taskPostEvent(uint8_t id, uint8_t event)
{
    postEvent(id, event, 4);
}

void taskPriorEvent(uint8_t id, uint8_t event)
{
    postEvent(id, event, 7);
}

/* Hooks for the host tests of the kernel; the firmware the tool generates leaves them out. */
#ifdef CORVANE_KERNEL_TEST
void testSetReady(uint8_t id)
{
    if (id < sysTaskNum()) {
        setReady(id);
    }
}

void testSetPrior(uint8_t id)
{
    if (id < sysTaskNum()) {
        setPrior(id);
    }
}

uint8_t testCheckEvent(uint8_t id)
{
    if (id >= sysTaskNum()) {
        return 0xFF;
    }
    return checkEvent(id);
}
#endif

/* A dump goes out as one frame; tables larger than a frame carries are cut to whole
   entries. */
void sysDumpState(void)
{
    uint32_t n = sysTaskNum();

    if (n > 254) {
        n = 254;
    }
    sysInfo(0, (uint8_t*)taskState, n);
}

void sysDumpEvent(void)
{
    uint32_t n = sysTaskNum();

    if (n > 254 / 4) {
        n = 254 / 4;
    }
    sysInfo(1, (uint8_t*)taskEvent, n * 4);
}

void sysDumpTimeOut(void)
{
    uint32_t n = sysTaskNum();

    if (n > 254 / 4) {
        n = 254 / 4;
    }
    sysInfo(3, (uint8_t*)taskTick, n * 4);
}
