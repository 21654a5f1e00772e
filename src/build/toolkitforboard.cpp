/*
 * Picks the shared toolkit instance for a board by case-sensitive name prefix, or null for other
 * boards.
 */
#include "build/toolkitforboard.h"

#include "build/toolkitavr.h"
#include "build/toolkitstm32.h"

Toolkit* toolkitForBoard(const QString& board)
{
    if (board.startsWith(QLatin1String("stm32"))) {
        return &ToolkitStm32::instance();
    }
    if (board.startsWith(QLatin1String("arduino"))) {
        return &ToolkitAvr::instance();
    }
    return nullptr;
}
