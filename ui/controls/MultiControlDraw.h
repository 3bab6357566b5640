// The parameter control's drawing arithmetic without a device context: colour mixing, the hue
// table, the slider bar's geometry and the pixel loops that work on a 32-bit surface's memory.
#pragma once

#include "WinTypes.h"

#include <vector>

class CISImageEx;

// A 32-bit top-down surface (blue, green, red, unused) the loops write into.
struct PixelView {
    BYTE* bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0;  // bytes from one row to the next (negative for bottom-up memory)
    // Surface coordinates of the drawing's (0, 0).
    int originX = 0;
    int originY = 0;

    bool Valid() const { return bits != nullptr && width > 0 && height > 0; }
    BYTE* At(int x, int y) const;  // null outside the surface
    void Set(int x, int y, COLORREF c) const;
    COLORREF Get(int x, int y) const;
};

namespace MultiControlDraw {

// b x (1 - t) + a x t per channel, truncated and capped at 255.
COLORREF MixColors(COLORREF a, COLORREF b, double t);

// Hue entries of a bar: 60 percent hue over 40 percent of the background.
class HueTable {
public:
    // Nothing below 10 entries; a table of the same size is kept; returns whether one was built.
    bool Build(int entries);
    int Entries() const { return m_entries; }
    bool Empty() const { return m_rgb.empty(); }
    COLORREF Entry(int i) const;
    int Builds() const { return m_builds; }

private:
    std::vector<BYTE> m_rgb;
    int m_entries = 0;
    int m_builds = 0;
};

// Geometry of one slider bar.
struct SliderBarGeometry {
    RECT bar{};       // filled with the background, before the frame's growth
    int middle = 0;   // mx
    int thumb = 0;    // thumb column p
    bool centreBar = false;
    int spanLeft = 0, spanRight = 0;  // centre bar span (columns)
    COLORREF spanColor = 0;
};
SliderBarGeometry SliderBar(int x, int y, int width, double value, double minimum, double maximum,
                            bool enabled, int style);

// The ridges that roll as the bar is dragged: column, right edge and grey of each strip drawn.
struct Ridge {
    int left, right;
    int grey;
};
std::vector<Ridge> SliderRidges(int x, int width, int dragOffset);

// Pixel loops. Each clips to the surface.
// Hue-shift (shift != 0 upper half) and hue spectrum rows of a bar.
void FillHueBar(const PixelView& view, const RECT& bar, const HueTable& table, double value, bool shifted);
// The red channel of the rectangle pulled towards 255 by the wheel ticks.
void WheelHighlight(const PixelView& view, const RECT& rect, int ticks);
// The blue channel of the rectangle towards the link colour.
void LinkTint(const PixelView& view, const RECT& rect);
// The check mark of a box whose top-left is (left, top).
void CheckMark(const PixelView& view, int left, int top, COLORREF c);
// A new 24-bit image of src (any depth) greyed towards the background.
bool DimImage(const CISImageEx& src, CISImageEx& dst);

}  // namespace MultiControlDraw
