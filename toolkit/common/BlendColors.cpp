// Colour blending of the drawing helpers.
#include "toolkit/common/BlendColors.h"

#include <algorithm>

namespace {

// Mixes two colours channel by channel, with t as the share of the first; at t = 0.5, channels 200
// and 101 give 150, the fraction being dropped.
int BlendChannel(int a, int b, float t)
{
    float v = static_cast<float>(a) * t + static_cast<float>(b) * (1.0f - t);
    return std::min(static_cast<int>(v), 255);
}

}  // namespace

COLORREF BlendColors(COLORREF a, COLORREF b, float t)
{
    return RGB(BlendChannel(GetRValue(a), GetRValue(b), t),
               BlendChannel(GetGValue(a), GetGValue(b), t),
               BlendChannel(GetBValue(a), GetBValue(b), t));
}
