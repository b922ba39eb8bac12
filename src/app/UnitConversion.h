#pragma once

// The shell dialogs' conversions between pixels and inches or centimetres.

#include <algorithm>
#include <cmath>

inline constexpr double kInchPerCentimeter = 0.39370078740157477;

// trunc(x + 0.5), held inside int's range so that no typed number overflows.
inline int RoundHalfUp(double x)
{
    return int(std::trunc(std::clamp(x + 0.5, -1.0e9, 1.0e9)));
}

// Length units of the shell dialogs' fields, in their lists' order.
enum LengthUnit : int { LENGTH_PIXEL = 0, LENGTH_INCH = 1, LENGTH_CENTIMETER = 2 };

// A length typed in unit, in pixels at resolution pixels per inch.
inline int UnitToPixels(double value, int unit, int resolution)
{
    switch (unit) {
    case LENGTH_INCH:
        return RoundHalfUp(value * resolution);
    case LENGTH_CENTIMETER:
        return RoundHalfUp(value * resolution * kInchPerCentimeter);
    default:
        return RoundHalfUp(value);
    }
}
