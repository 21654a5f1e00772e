/*
 * Defines BOARD_LEDS as 2 for the sources that include this header.
 */
#pragma once

#define BOARD_LEDS 2
