/* The sketch main of a Corvane project: the tasks and their kernel are in src/. Trace
   bytes go out on the serial port; the kernel's clock follows millis(). */
#include "src/task.h"

static uint32_t lastTick;

static void sendInfo(uint8_t* data, uint32_t len)
{
    Serial.write(data, len);
}

void setup()
{
    Serial.begin(115200);
    sysRegisterInfoPath(sendInfo);
    sysInit();
    lastTick = millis();
}

void loop()
{
    const uint32_t now = millis();
    sysSetTick(now - lastTick);
    lastTick = now;
    sysRun();
}
