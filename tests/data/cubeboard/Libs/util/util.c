/* A second library, to show that each library's sources reach the build. */
#include <stdint.h>

uint32_t utilTwice(uint32_t value);

uint32_t utilTwice(uint32_t value)
{
    return value * 2u;
}
