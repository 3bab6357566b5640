// Colour mixing shared by the drawing functions.
#include "ui/controls/SharedDrawing.h"

#include <algorithm>

namespace {

// Tag colours (red, green, blue), indexed by tag mod 14.
constexpr BYTE kTagPalette[14][3] = {
    {138, 168, 228}, {255, 219, 117}, {189, 205, 159}, {240, 158, 159}, {186, 166, 225},
    {154, 191, 180}, {247, 182, 131}, {216, 171, 192}, {187, 247, 131}, {228, 193, 138},
    {146, 228, 138}, {228, 138, 195}, {131, 241, 247}, {247, 152, 131},
};

}  // namespace

COLORREF TagPaletteColor(int tag)
{
    const BYTE* c = kTagPalette[std::max(tag, 0) % 14];
    return RGB(c[0], c[1], c[2]);
}

COLORREF BlendTagColor(int tag, COLORREF base)
{
    const BYTE* c = kTagPalette[std::max(tag, 0) % 14];
    return RGB((c[0] + GetRValue(base)) / 2, (c[1] + GetGValue(base)) / 2, (c[2] + GetBValue(base)) / 2);
}
