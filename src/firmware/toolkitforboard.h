#pragma once

#include <QString>

class Toolkit;

// The shared kit of a board: the STM32 kit for names that begin with "stm32",
// the AVR kit for names that begin with "arduino" (letter case counts), else
// none. The kit is not the caller's to delete.
Toolkit* toolkitForBoard(const QString& board);
