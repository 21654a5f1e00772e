/*
 * Chooses the kit by the board name's prefix; a name that begins with neither, such as "esp32dev",
 * gets null.
 */
#include "firmware/toolkitforboard.h"

#include "firmware/toolkitavr.h"
#include "firmware/toolkitstm32.h"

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
