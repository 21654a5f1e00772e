/* BOARD_TICK is 1, the amount board.c's timer service adds per call. */
#define BOARD_TICK 1u
