/* The kernel for the AVR objects the Arduino tools command adds to an installation's
   libc copies: the task interface and the tables a sketch's task.cpp defines. */
#include "task.h"

extern const struct __cv_data* taskST[];
extern uint8_t taskLink[];
extern uint32_t taskTick[];
extern uint32_t taskEvent[];
extern uint8_t taskState[];

#include "task-release.c"
