/* Trace sender: frames of 0x55 0xAA 0x7E, LEN, TYPE, data, SUM, XOR, 0x0D. */
#include <stdarg.h>
#include <stdio.h>
#include <string.h>

void __sysInfo(uint8_t* data, uint32_t len);

void sysInfo(uint8_t type, uint8_t* data, uint32_t len)
{
    uint8_t frame[264];
    uint8_t sum;
    uint8_t x;
    uint32_t i;

    if (data == 0) {
        len = 0;
    }
    /* LEN is one byte holding len + 1, and the receiver reads a LEN of 0 as 256 payload
       bytes, so 254 data bytes are the most one frame can carry: the rest is cut. */
    if (len > 254) {
        len = 254;
    }
    frame[0] = 0x55;
    frame[1] = 0xAA;
    frame[2] = 0x7E;
    frame[3] = (uint8_t)(len + 1);
    frame[4] = type;
    sum = (uint8_t)(len + 1 + type);
    x = sum;
    for (i = 0; i < len; i++) {
        frame[5 + i] = data[i];
        sum = (uint8_t)(sum + data[i]);
        x = (uint8_t)(x ^ data[i]);
    }
    frame[5 + len] = sum;
    frame[6 + len] = x;
    frame[7 + len] = 0x0D;
    __sysInfo(frame, len + 8);
}

void sysTrace(uint8_t id, const char* name, const char* format, ...)
{
    uint8_t buf[64];
    uint32_t n = 0;
    uint32_t room;
    int t = 0;
    va_list args;

    if (name != 0) {
        n = (uint32_t)strlen(name);
    }
    /* The id, the length byte, the name and the text's terminating zero share 64 bytes:
       a longer name is cut, and the text gets what the name leaves. */
    if (n > sizeof(buf) - 3) {
        n = sizeof(buf) - 3;
    }
    buf[0] = id;
    buf[1] = (uint8_t)n;
    if (n > 0) {
        memcpy(buf + 2, name, n);
    }
    room = sizeof(buf) - 2 - n;
    if (format != 0) {
        va_start(args, format);
        t = vsnprintf((char*)buf + 2 + n, room, format, args);
        va_end(args);
    }
    if (t < 0) {
        t = 0;
    }
    if ((uint32_t)t > room - 1) {
        t = (int)(room - 1);
    }
    sysInfo(6, buf, 2 + n + (uint32_t)t);
}
