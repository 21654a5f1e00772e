#pragma once

// Conversions from model units to ints. The model keeps doubles that files
// bound to +-1e9, and zoom or page scale can push a product past what an int
// holds; converting such a value to int is undefined, so every conversion
// goes through these.

// Truncates toward zero, clamped to the int range; NaN gives 0.
int truncToInt(double value);

// Rounds to the nearest int, halves away from zero, clamped to the int range;
// NaN gives 0.
int roundToInt(double value);

// A widget size in pixels from a model size: truncated and clamped to
// 0 .. Qt's largest widget size.
int toPixelSize(double value);
