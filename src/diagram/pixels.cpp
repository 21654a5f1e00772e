/*
 * Clamps doubles into int and widget-size ranges before converting them.
 */
#include "diagram/pixels.h"

#include <QWidget>

#include <climits>
#include <cmath>

int truncToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Checked before the cast, which is undefined for values outside the int range.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

int roundToInt(double value)
{
    return truncToInt(std::round(value));
}

int toPixelSize(double value)
{
    // Zero or negative sizes give 0, so a widget never gets a negative size.
    if (std::isnan(value) || value <= 0.0)
        return 0;
    if (value >= double(QWIDGETSIZE_MAX))
        return QWIDGETSIZE_MAX;
    return int(value);
}
