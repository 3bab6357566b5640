// Colour mixing, the hue table, slider-bar geometry and the pixel loops of the parameter
// control, on plain memory.
#include "ui/controls/MultiControlDraw.h"

#include "hdr/tonemap/ToneMapFilters.h"
#include "image/CISImageEx.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

// Shifts the point by the view's origin before the bounds test, so callers may pass points outside
// the buffer; those give null. Set, Get and the pixel loops below rely on this for their clipping.
BYTE* PixelView::At(int x, int y) const
{
    x += originX;
    y += originY;
    if (!bits || x < 0 || y < 0 || x >= width || y >= height)
        return nullptr;
    // The row product is widened first, so a large offset does not overflow int.
    return bits + (ptrdiff_t)y * stride + (ptrdiff_t)x * 4;
}

void PixelView::Set(int x, int y, COLORREF c) const
{
    if (BYTE* p = At(x, y)) {
        // Pixels are stored blue, green, red; the fourth byte is left as it was.
        p[0] = GetBValue(c);
        p[1] = GetGValue(c);
        p[2] = GetRValue(c);
    }
}

COLORREF PixelView::Get(int x, int y) const
{
    const BYTE* p = At(x, y);
    // A point outside the view reads as 0, which cannot be told from black.
    return p ? RGB(p[2], p[1], p[0]) : 0;
}

namespace MultiControlDraw {

// The weight t belongs to a: 1 gives a, 0 gives b. With channels 200 and 100 and t = 0.25 the
// result is 75 + 50 = 125. Keep t within 0 to 1, since only the upper end is limited here.
COLORREF MixColors(COLORREF a, COLORREF b, double t)
{
    auto mix = [t](int ca, int cb) { return std::min(255, (int)(cb * (1 - t) + ca * t)); };
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)),
               mix(GetBValue(a), GetBValue(b)));
}

// Returns true only when the table was filled by this call. False also means that a table of this
// size already exists, so it is no sign of failure.
bool HueTable::Build(int entries)
{
    if (entries < 10)
        return false;
    if (!m_rgb.empty() && m_entries != entries) {
        m_rgb.clear();
        m_entries = 0;
    }
    if (!m_rgb.empty())
        return false;
    m_rgb.resize((size_t)entries * 3);
    for (int i = 0; i < entries; ++i) {
        float r, g, b;
        HslToRgb((float)(i * 360 / entries), 220, 300, r, g, b);
        // Squeezes the channels and lifts them, which mutes the colours: a red of 100 becomes
        // 112.8, stored as 112.
        m_rgb[i * 3] = (BYTE)(int)(r * 0.6 + 52.8);
        m_rgb[i * 3 + 1] = (BYTE)(int)(g * 0.6 + 54.8);
        m_rgb[i * 3 + 2] = (BYTE)(int)(b * 0.6 + 60.0);
    }
    m_entries = entries;
    ++m_builds;
    return true;
}

COLORREF HueTable::Entry(int i) const
{
    if (i < 0 || i >= m_entries)
        return 0;
    return RGB(m_rgb[i * 3], m_rgb[i * 3 + 1], m_rgb[i * 3 + 2]);
}

SliderBarGeometry SliderBar(int x, int y, int width, double value, double minimum, double maximum,
                            bool enabled, int style)
{
    SliderBarGeometry g;
    int height = 15;
    if (style == 1) {
        height = 11;
        y -= 1;
    }
    g.bar = RECT{x, y, x + width, y + height};
    g.middle = x + width / 2;
    // An empty range counts as 1, so the division below is defined.
    const double range = maximum - minimum == 0 ? 1.0 : maximum - minimum;
    // With x = 0, width 102, range 0 to 100 and value 50 the thumb lands on 100 / 100 * 50 + 1 =
    // 51. The next line keeps it a pixel inside both ends.
    int p = (int)((width - 2) / range * (value - minimum)) + 1 + x;
    p = std::max(x + 1, std::min(p, x + width - 2));
    g.thumb = p;
    // Only a range symmetric about zero, such as -100 to 100, has its span drawn from the middle.
    if (style != 2 && maximum == -minimum) {
        g.centreBar = true;
        const int c = g.middle;
        // A thumb at c + 1 would make both ends of the span equal and leave it empty, so it is
        // moved one pixel on.
        if (p == c + 1)
            p = c + 2;
        g.spanLeft = std::min(p, c + 1);
        g.spanRight = std::max(p, c + 1);
        g.spanColor = !enabled ? RGB(98, 105, 121)
                      : p > c  ? RGB(100, 116, 82)
                      : p < c  ? RGB(116, 97, 97)
                               : RGB(82, 89, 105);
    }
    return g;
}

// Projects ridges spaced 10 degrees apart on a turning cylinder: the cosine gives the position
// across the bar, the sine the brightness. At 5 degrees the grey is 11, at 90 degrees 128.
std::vector<Ridge> SliderRidges(int x, int width, int dragOffset)
{
    std::vector<Ridge> ridges;
    // The pattern repeats every 10 degrees, so the remainder is enough. It can be negative, which
    // is why the grey is held at 0 or more.
    const int d = dragOffset % 10;
    for (int k = 5; k <= 165; k += 10) {
        const double a = (k + d) * 3.1415926535 / 180;
        const double o = std::cos(a) * width / 2 + width / 2;
        const int xk = (int)(x + o);
        const int right = (int)(x + 1 + o);
        const int grey = std::max(0, (int)(std::sin(a) * 128));
        if (xk > x && xk < x + width)
            ridges.push_back(Ridge{xk, right, grey});
    }
    return ridges;
}

void FillHueBar(const PixelView& view, const RECT& bar, const HueTable& table, double value, bool shifted)
{
    const int w = bar.right - bar.left;
    const int h = bar.bottom - bar.top;
    // The table must hold one entry per pixel column, so it has to be built for this width first;
    // otherwise nothing is drawn.
    if (w <= 0 || table.Entries() != w)
        return;
    // For w = 200 and value 90 the shift is -50, so column 0 of the upper half shows entry 150.
    // The lower half stays unshifted for comparison.
    const int shift = shifted ? (int)(-value / 180 * (w / 2)) : 0;
    for (int r = 0; r < h; ++r) {
        const int y = bar.top + r;
        for (int c = 0; c < w; ++c) {
            COLORREF colour;
            if (shifted && r == h / 2)
                colour = RGB(80, 85, 100);
            else if (shifted && r < h / 2)
                colour = table.Entry(((c + shift) % w + w) % w);
            else
                colour = table.Entry(c);
            view.Set(bar.left + c, y, colour);
        }
    }
}

// Blends the red byte towards 255, more strongly with more ticks: a red of 100 becomes 104 at 0
// ticks and 152 at 10. It works in place, so it needs freshly drawn pixels each time.
void WheelHighlight(const PixelView& view, const RECT& rect, int ticks)
{
    const int t = 247 - 8 * ticks;
    for (int y = rect.top - 2; y < rect.bottom + 2; ++y)
        for (int x = rect.left - 2; x < rect.right + 2; ++x)
            if (BYTE* p = view.At(x, y))
                p[2] = (BYTE)((p[2] * t + (255 - t) * 255) / 256);
}

void LinkTint(const PixelView& view, const RECT& rect)
{
    for (int y = rect.top - 2; y < rect.bottom + 2; ++y)
        for (int x = rect.left - 2; x < rect.right + 2; ++x)
            if (BYTE* p = view.At(x, y))
                p[0] = (BYTE)((p[0] * 180 + 19125) / 256);
}

void CheckMark(const PixelView& view, int left, int top, COLORREF c)
{
    // Seven columns of three pixels each, falling to column 4 and then rising to the right.
    static const signed char kMark[21][2] = {{2, 3}, {2, 4}, {2, 5}, {3, 4}, {3, 5}, {3, 6}, {4, 5},
                                             {4, 6}, {4, 7}, {5, 4}, {5, 5}, {5, 6}, {6, 3}, {6, 4},
                                             {6, 5}, {7, 2}, {7, 3}, {7, 4}, {8, 1}, {8, 2}, {8, 3}};
    for (const auto& d : kMark)
        view.Set(left + 1 + d[0], top + 1 + d[1], c);
}

bool DimImage(const CISImageEx& src, CISImageEx& dst)
{
    // Emptied before src is looked at, so the two must be different images.
    dst.Free();
    if (src.IsEmpty() || src.Width == 0 || src.Height == 0)
        return false;
    CISImageEx converted;
    const CISImageEx* rgb = &src;
    if (src.BitsPerPixel != 24) {
        if (src.To24Bit(converted) != kImageOk || converted.BitsPerPixel != 24)
            return false;
        rgb = &converted;
    }
    if (dst.Create(rgb->Width, rgb->Height, 24) != kImageOk || dst.IsEmpty())
        return false;
    for (UINT y = 0; y < rgb->Height; ++y) {
        // Rows are found through each image's own row size, which need not be three times the
        // width.
        const BYTE* in = rgb->GetPixels() + (size_t)y * rgb->GetRowBytes();
        BYTE* out = dst.GetPixels() + (size_t)y * dst.GetRowBytes();
        for (UINT x = 0; x < rgb->Width; ++x, in += 3, out += 3) {
            const int grey = (in[0] + in[1] + in[2]) / 3;
            // Grey 100 gives 116, 118 and 125. Black gives 66, 68 and 75, and anything brighter
            // than a channel's limit is flattened to that limit.
            out[0] = (BYTE)std::min((grey + 132) / 2, 132);
            out[1] = (BYTE)std::min((grey + 137) / 2, 137);
            out[2] = (BYTE)std::min((grey + 150) / 2, 150);
        }
    }
    return true;
}

}  // namespace MultiControlDraw
