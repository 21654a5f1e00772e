/* Feeds the HAL millisecond tick to the kernel; call it from the main loop. */
void corvane_stm_tick(void)
{
    static uint32_t previousTick = 0;
    static uint32_t currentTick = 0;
    uint32_t diff;

    if (previousTick == 0) {
        previousTick = HAL_GetTick();
        return;
    }
    currentTick = HAL_GetTick();
    diff = currentTick - previousTick;
    if (diff > 0) {
        sysSetTick(diff);
    }
    previousTick = currentTick;
}
