/* These are the kernel's tables. taskST lists each task's descriptor by id, and the per-task
   arrays start zeroed. */
#define TASK_NUM 2
extern const struct __cv_data __cv_data_0;
extern const struct __cv_data __cv_data_1;
const struct __cv_data * taskST[] = {
    &__cv_data_0,
    &__cv_data_1,
};
uint8_t taskLink[TASK_NUM] = {0};
uint32_t taskTick[TASK_NUM] = {0};
uint32_t taskEvent[TASK_NUM] = {0};
uint8_t taskState[TASK_NUM] = {0};
uint8_t sysTaskNum(void){
    return(TASK_NUM);
}
