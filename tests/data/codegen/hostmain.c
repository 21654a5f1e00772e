/* A host stand-in for the board: trace bytes go to standard output, the main loop runs the
   kernel and advances the clock by 1 ms per round for 100 rounds, then drains the ready
   list. */
#include <stdio.h>

#include "task.h"

static void capture(uint8_t* data, uint32_t len)
{
    fwrite(data, 1, len, stdout);
}

int main(void)
{
    int ms;

    sysRegisterInfoPath(capture);
    sysInit();
    for (ms = 0; ms < 100; ms++) {
        sysRun();
        sysSetTick(1);
    }
    while (sysRun()) {
    }
    return 0;
}
