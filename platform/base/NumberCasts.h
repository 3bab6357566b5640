// Double to integer conversions defined for every input: a cast of a value beyond the target's
// range, or of NaN, is undefined, and values from files or long formulas can be either.
#pragma once

#include <climits>
#include <cmath>

// Truncates toward zero as a cast does; beyond int's range gives its ends, NaN gives 0.
inline int SaturateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= double(INT_MIN))
        return INT_MIN;
    if (v >= double(INT_MAX))
        return INT_MAX;
    return int(v);
}

// Truncated, then held to lo..hi; NaN gives lo.
inline int ClampedInt(double v, int lo, int hi)
{
    if (std::isnan(v))
        return lo;
    const int i = SaturateToInt(v);
    return i < lo ? lo : i > hi ? hi : i;
}

// Truncated to 0..255; NaN gives 0.
inline unsigned char ClampedByte(double v)
{
    return static_cast<unsigned char>(ClampedInt(v, 0, 255));
}
