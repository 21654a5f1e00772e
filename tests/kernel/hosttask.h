/* The kernel interface for the host tests: the task.h template inside an include guard,
   as the generator writes it, plus the test harness that lives beside the kernel. */
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

#include "task.h"

/* Kernel functions and tables that task.h does not declare. */
void testSetReady(uint8_t id);
void testSetPrior(uint8_t id);
uint8_t testCheckEvent(uint8_t id);
void sysDumpState(void);
void sysDumpEvent(void);
void sysDumpTimeOut(void);
extern uint8_t taskLink[];
extern uint32_t taskTick[];
extern uint32_t taskEvent[];
extern uint8_t taskState[];

/* Harness: it shares the translation unit with the kernel, so it can reach its statics. */
void hostReset(void);
uint8_t hostReadyList(uint8_t* out, uint8_t max);
uint8_t hostFastCount(void);
void hostSetLockHooks(int on);
int hostLockDepth(void);
int hostLockCalls(void);
void hostLog(const char* what);
const char* hostLogText(void);
int hostTimerCalls(uint8_t id);
void hostTimerCalled(uint8_t id);

/* Task-local state of the hand-written tasks. */
void hostm2Reset(void);

#ifdef __cplusplus
}
#endif
