/*
 * Declares ledToggle, which flips a stored state bit in led.c.
 */
#ifndef LED_H
#define LED_H
void ledToggle(void);
#endif
