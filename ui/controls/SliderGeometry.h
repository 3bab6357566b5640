// Where a dark slider's thumb lands and which value a point means; shared by paint and mouse.
#pragma once

#include <algorithm>
#include <cmath>

// Left edge of the 20-pixel thumb in a client width w.
inline int SliderThumbX(int pos, int minimum, int maximum, int w)
{
    const int span = maximum - minimum;
    if (span == 0)
        return 0;
    const int p = std::clamp(pos, std::min(minimum, maximum), std::max(minimum, maximum));
    return static_cast<int>(static_cast<float>(p - minimum) * static_cast<float>(w - 19) / static_cast<float>(span));
}

// The value a click at x asks for, limited to [minimum, maximum + 1] (the slider clamps again).
inline int SliderValueAt(int x, int minimum, int maximum, int w)
{
    const float perValue = static_cast<float>(w - 19) / static_cast<float>(maximum + 1 - minimum);
    const int v = static_cast<int>(std::trunc(static_cast<float>(x - 10) / perValue + static_cast<float>(minimum))) + 1;
    return std::clamp(v, minimum, maximum + 1);
}

// Steps outside [lo, hi) continue from the other end of the range.
inline int SliderWrap(int v, int lo, int hi)
{
    if (hi <= lo)
        return v;
    while (v < lo)
        v += hi - lo;
    while (v >= hi)
        v -= hi - lo;
    return v;
}
