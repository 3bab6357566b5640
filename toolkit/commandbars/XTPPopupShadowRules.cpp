// Popup shadow geometry and alpha ramp.
#include "toolkit/commandbars/XTPPopupShadowRules.h"

int XTPPopupShadowThickness(BOOL alpha)
{
    return alpha ? 4 : 2;
}

CRect XTPPopupShadowStrip(BOOL horizontal, const CRect& bar, int t)
{
    // With the bar at (10,10)-(110,60) and t = 4, the bottom strip is (14,60)-(114,64) and the
    // right one (110,14)-(114,60). The corner square belongs to the bottom strip, so the two do
    // not overlap.
    if (horizontal)
        return CRect(bar.left + t, bar.bottom, bar.right + t, bar.bottom + t);
    return CRect(bar.right, bar.top + t, bar.right + t, bar.bottom);
}

CRect XTPPopupShadowJoin(BOOL horizontal, const CRect& strip, const CRect& other)
{
    CRect joined = strip;
    if (!horizontal) {
        // The strips meet when they share one pixel row and this strip's right edge lies strictly
        // inside the other. With other at 60 to 64 and a top of 63, the top moves up by 8 to 55.
        if (strip.top == other.bottom - 1 && strip.right > other.left && strip.right < other.right)
            joined.top -= 2 * other.Height();
    } else {
        // The same test turned sideways, with one pixel more: for other at 110 to 114, a left of
        // 113 becomes 104.
        if (strip.left == other.right - 1 && strip.top > other.top && strip.bottom < other.bottom)
            joined.left -= 2 * other.Width() + 1;
    }
    return joined;
}

namespace {

// Alpha and the colour factor in twentieths.
struct ShadowLevel {
    int alpha;
    int factor20;
};

ShadowLevel LevelOf(BOOL horizontal, BOOL theme, int x, int yTop, int cx, int cy)
{
    const int s = theme ? 3 : 6, g = theme ? 1 : 2;
    if (!horizontal) {
        // The column next to the bar is the darkest: depth runs from 4 at x = 0 to 1 at x = 3.
        const int depth = 4 - x;
        // The first four rows fade in. With the theme at x = 0, alpha climbs 12, 24, 36, 48 and
        // then stays at 60.
        if (yTop < 4)
            return {s * depth * (yTop + 1), depth * (yTop + 1)};
        return {15 * g * depth, 5 * depth};
    }
    const int r = cy - 1 - yTop;  // 0 outermost
    if (x < 4)
        return {s * (x + 1) * (r + 1), (x + 1) * (r + 1)};
    // Distance from the right end, 1 for the last pixel, so the fade mirrors the one at the left.
    const int i = cx - x;
    if (i <= 4)
        return {s * i * (r + 1), i * (r + 1)};
    return {15 * g * (r + 1), 5 * (r + 1)};
}

}  // namespace

DWORD XTPPopupShadowPixel(BOOL horizontal, BOOL theme, int x, int yTop, int cx, int cy,
                          COLORREF colour)
{
    const ShadowLevel level = LevelOf(horizontal, theme, x, yTop, cx, cy);
    // A factor of 20 keeps the full colour.
    const DWORD red = GetRValue(colour) * level.factor20 / 20;
    const DWORD green = GetGValue(colour) * level.factor20 / 20;
    const DWORD blue = GetBValue(colour) * level.factor20 / 20;
    // COLORREF has red in its low byte, while the pixel wants red above green and blue, so the
    // channels are put back in swapped order.
    return static_cast<DWORD>(level.alpha) << 24 | red << 16 | green << 8 | blue;
}
