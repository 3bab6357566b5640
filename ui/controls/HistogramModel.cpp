/*
 * Turns the owner's count arrays into a bar picture and lets the mouse bend an offset curve over
 * it. SetHistogram smooths the arrays in place, takes their maxima and calls Render, which draws
 * Display, copies it to Final and has ApplyRangeShading mark the selected range on that copy.
 * SetSize has to come first, because Render does nothing while Display is invalid. Drawing and
 * mouse editing both convert between counts and pixels with scales made from Display's height and
 * the maxima. The mouse methods change only the curve and the drag state, so the caller renders
 * after they report a change.
 */
#include "ui/controls/HistogramModel.h"

#include "ui/controls/KitPixelsModel.h"
#include "hdr/CThreePointLut.h"
#include "hdr/tonemap/ToneMapFilters.h"

#include <algorithm>
#include <cstring>

namespace {

// Two passes of pairwise averaging; the last non-empty bin is averaged once more with its
// lower neighbour (with bin 1 when it is bin 0). Needs n >= 2.
void SmoothChannel(DWORD* a, int n, int& last)
{
    // Working upwards in place is sound because a[i + 1] still holds its old value when a[i] is
    // computed. With n = 4, {0, 4, 8, 0} becomes {2, 6, 4, 0} here and last ends at 2; the two
    // lines below then make it {2, 6, 5, 2}.
    for (int i = 0; i <= n - 2; ++i) {
        a[i] = (a[i] + a[i + 1]) >> 1;
        if (a[i] > 0)
            last = i;
    }
    a[n - 1] = (a[n - 2] + a[n - 1]) >> 1;
    // The loop stops at n - 2, so last + 1 is a valid index too when last is 0.
    a[last] = last == 0 ? (a[last + 1] + a[last]) >> 1 : (a[last - 1] + a[last]) >> 1;
}

int MaxOf(const DWORD* a, int n)
{
    // An empty range gives 0; the scale methods guard against dividing by that.
    int m = 0;
    for (int i = 0; i < n; ++i)
        m = std::max(m, static_cast<int>(a[i]));
    return m;
}

// The shift divides by 256 rather than 255, so strength 160 takes 105 to 198 and full strength
// ends at 254.
BYTE TowardsWhite(int p, int a) { return static_cast<BYTE>((a * 255 + (255 - a) * p) >> 8); }

// Blends the pixel towards one channel (byte index 2 red, 1 green, 0 blue).
void TowardsChannel(BYTE* p, int channel, int a)
{
    // The other two bytes fade by the same strength: at 255 the pixel becomes 254 in its channel
    // and 0 elsewhere.
    for (int b = 0; b < 3; ++b)
        p[b] = static_cast<BYTE>(b == channel ? (p[b] * (255 - a) + a * 255) >> 8 : (p[b] * (255 - a)) >> 8);
}

void SetChannelAlone(BYTE* p, int channel, BYTE value)
{
    p[0] = p[1] = p[2] = 0;
    p[channel] = value;
}

constexpr int kByteOf[3] = {2, 1, 0};  // red, green, blue bars -> byte index

}  // namespace

void HistogramModel::SetHistogram(DWORD* red, DWORD* green, DWORD* blue, DWORD* fourth, int count)
{
    // The pointers are kept, not the data, so the arrays must stay alive while the model renders
    // or edits. Passing the same arrays again smooths them once more.
    Red = red;
    Green = green;
    Blue = blue;
    Fourth = fourth;
    const int n = std::clamp(count, 0, 255);
    for (int c = 0; c < 4; ++c)
        Maximum[c] = Minimum[c] = 0;
    DWORD* channels[3] = {red, green, blue};
    if (n >= 2) {
        int last[3] = {0, 0, 0};
        // A null channel is skipped, and last carries over from the first pass to the second.
        for (int pass = 0; pass < 2; ++pass)
            for (int c = 0; c < 3; ++c)
                if (channels[c])
                    SmoothChannel(channels[c], n, last[c]);
    }
    DWORD* all[4] = {red, green, blue, fourth};
    for (int c = 0; c < 4; ++c)
        if (all[c])
            Maximum[c] = MaxOf(all[c], n);
    Count = n;
    Render();
}

void HistogramModel::SetSize(int width, int height)
{
    // Only the bitmaps are set up here; the picture appears with the next Render.
    Display.Create(width, height);
    Final.Create(width, height);
}

double HistogramModel::ChannelScale(int channel) const
{
    // Pixels per count. The floor of 1 avoids a division by zero for an empty channel.
    return double(Display.Height) / std::max(1, Maximum[channel] - Minimum[channel]);
}

double HistogramModel::CommonChannelScale() const
{
    // The widest range of the three colours sets the scale, so their bars stay comparable; the
    // fourth array has no say.
    int range = 1;
    for (int c = 0; c < 3; ++c)
        range = std::max(range, Maximum[c] - Minimum[c]);
    return double(Display.Height) / range;
}

void HistogramModel::Render()
{
    const int W = Display.Width, H = Display.Height;
    if (!Display.IsValid())
        return;
    BYTE* bits = Display.Bits;
    // Also zeroes the fourth byte of each pixel, which the background code below does not write.
    std::memset(bits, 0, size_t(W) * H * 4);
    if (CommonScale && HueMode) {
        for (int x = 0; x < W; ++x) {
            float r, g, b;
            // The first argument spreads 0 to just under 360 over the width: column W / 4 gets 90.
            HslToRgb(float(x) * 360 / W, 250, 360, r, g, b);
            for (int j = 0; j < H; ++j) {
                BYTE* p = KitPixel(bits, W, x, j);
                p[0] = BYTE(b);
                p[1] = BYTE(g);
                p[2] = BYTE(r);
            }
        }
    } else {
        const BYTE light[3] = {113, 113, 113}, dark[3] = {105, 105, 105};
        FillKitCheckerboard(bits, W, H, light, dark);
    }

    const DWORD* arrays[3] = {Red, Green, Blue};
    const int offsets[3] = {RedOffset, GreenOffset, BlueOffset};
    // Without all three arrays only the background and the grid are drawn.
    const bool bars = Red && Green && Blue;
    const double common = CommonChannelScale();
    for (int x = 0; bars && x < W; ++x) {
        // The same column-to-bin mapping as BinAt, so a click edits the bin drawn under it. With
        // Count = 100, the columns beyond bin 100 repeat that bin.
        const int f = std::clamp(static_cast<int>(x * 255.0 / W), 0, Count);
        int h[3];
        for (int c = 0; c < 3; ++c) {
            const int bin = f + offsets[c];
            const double scale = CommonScale ? common : ChannelScale(c);
            // A bin shifted outside 0..Count has no bar. The clamp matters because the tallest bin
            // reaches exactly H: with H = 100 and a maximum of 400, a count of 400 gives 100 and
            // is held to row 99.
            h[c] = bin < 0 || bin > Count ? 0 : std::clamp(static_cast<int>(arrays[c][bin] * scale), 0, H - 1);
        }
        const int avg = (h[0] + h[1] + h[2]) / 3;
        for (int j = 0; j < H; ++j) {
            BYTE* p = KitPixel(bits, W, x, j);
            if (DisplayMode == 0) {
                // The channels are blended one after another into the same pixel, so overlapping
                // bars mix. Row h[c] is the bar's top edge and gets its own weaker or darker
                // colour.
                for (int c = 0; c < 3; ++c) {
                    const int b = kByteOf[c];
                    if (!CommonScale) {
                        if (j <= h[c])
                            p[b] = TowardsWhite(p[b], j < h[c] ? 160 : 60);
                    } else if (j < h[c]) {
                        for (int o = 0; o < 3; ++o)
                            p[o] = o == b ? TowardsWhite(p[o], 100) : BYTE((p[o] * 155) >> 8);
                    } else if (j == h[c]) {
                        SetChannelAlone(p, b, 64);
                    }
                }
            } else if (DisplayMode >= 1 && DisplayMode <= 3) {
                // Modes 1 to 3 stress red, green or blue; the other two follow in rotation as
                // faint tints. Mode 2 goes green, blue, red.
                const int first = DisplayMode - 1;
                for (int k = 0; k < 3; ++k) {
                    const int c = (first + k) % 3;
                    const int b = kByteOf[c];
                    if (k == 0 && CommonScale) {
                        if (j < h[c]) {
                            // Over background grey 113 this gives 212 in the channel's own byte
                            // and 33 in the other two.
                            for (int o = 0; o < 3; ++o)
                                p[o] = BYTE(o == b ? std::min(255, ((p[o] + 612) * 75) >> 8) : (p[o] * 75) >> 8);
                        } else if (j == h[c]) {
                            SetChannelAlone(p, b, DisplayMode == 1 ? 128 : 64);
                        }
                    } else if (j < h[c]) {
                        TowardsChannel(p, b, k == 0 ? 255 : 10);
                    } else if (j == h[c]) {
                        TowardsChannel(p, b, k == 0 ? 100 : 5);
                    }
                }
            } else if (DisplayMode == 4) {
                // Mode 4 lays faint channel tints first, then a grey body as high as the average
                // bar.
                for (int c = 0; c < 3; ++c) {
                    if (j < h[c])
                        TowardsChannel(p, kByteOf[c], Editing ? 10 : 20);
                    else if (j == h[c])
                        TowardsChannel(p, kByteOf[c], 10);
                }
                // While editing, the body's height includes the curve's offset, converted from
                // counts to pixels.
                int v = avg;
                if (Editing && OffsetCurve)
                    v += static_cast<int>(OffsetCurve[f] * (CommonScale ? common : ChannelScale(0)));
                for (int o = 0; o < 3; ++o) {
                    if (j < v)
                        p[o] = BYTE(CommonScale ? ((p[o] + 64) * 85) >> 8 : (p[o] * 135 + 30600) >> 8);
                    else if (j == v)
                        p[o] = CommonScale ? 0 : 82;
                }
                // The unedited average is darkened on top, so it stays visible against the edited
                // height.
                if (Editing && OffsetCurve) {
                    for (int o = 0; o < 3; ++o) {
                        if (j < avg)
                            p[o] = BYTE(p[o] * 230 / 255);
                        else if (j == avg)
                            p[o] = 130;
                    }
                }
            }
        }
    }
    if (Grid) {
        // The centre line is darkened to a half, the quarter lines to two thirds.
        const int cols[3] = {W / 2, W / 4, W / 4 + W / 2};
        for (int k = 0; k < 3; ++k) {
            if (cols[k] >= W)
                continue;
            for (int j = 0; j < H; ++j) {
                BYTE* p = KitPixel(bits, W, cols[k], j);
                for (int o = 0; o < 3; ++o)
                    p[o] = BYTE(k == 0 ? p[o] / 2 : p[o] * 2 / 3);
            }
        }
    }
    // The copy below moves W * H * 4 bytes, so both bitmaps must have the same size.
    if (!Final.IsValid() || Final.Width != W || Final.Height != H)
        Final.Create(W, H);
    // Shading is applied to the copy; Display stays unshaded.
    std::memcpy(Final.Bits, bits, size_t(W) * H * 4);
    ApplyRangeShading();
}

void HistogramModel::ApplyRangeShading()
{
    const int W = Final.Width, H = Final.Height;
    BYTE* bits = Final.Bits;
    if (CommonScale && HueMode) {
        if (RangeLow == 0 && RangeHigh == 0)
            return;
        // In hue mode the range fields serve as a position in 360ths and a strength in 255ths: 180
        // and 255 give 0.5 and 1.0.
        const double d = RangeHigh / 255.0, c = RangeLow / 360.0;
        CThreePointLut lut;
        if (d > 0)
            lut.SetCurve(c, 1, d);
        for (int x = 0; x < W; ++x) {
            // A lookup of 255 fills nine tenths of the height.
            const int g = static_cast<int>(lut.Lookup(x, 0, W) / 255 * H * 0.9);
            for (int j = 0; d > 0 && j < std::min(g, H); ++j) {
                BYTE* p = KitPixel(bits, W, x, j);
                for (int o = 0; o < 3; ++o) {
                    int v = std::min(255, p[o] * 2);
                    // The top rows of the curve fade out, losing from 3 up to 27 levels towards
                    // the edge.
                    if (j > g - 10)
                        v = std::max(0, v - static_cast<int>((j - g + 10) * 0.1 * 30));
                    p[o] = BYTE(v);
                }
            }
        }
        const int mx = static_cast<int>(Marker / 360.0 * W);
        for (int j = 0; mx >= 0 && mx < W && j < H; ++j) {
            BYTE* p = KitPixel(bits, W, mx, j);
            for (int o = 0; o < 3; ++o)
                p[o] = BYTE(p[o] * 0.6);
        }
        return;
    }
    // The full range needs no shading; this exit leaves out the marker line as well.
    if (RangeLow == 0 && RangeHigh == 255)
        return;
    // Range limits become columns: at W = 500, 51 and 204 give 100 and 400.
    const int a = static_cast<int>(RangeLow / 255.0 * W);
    const int b = static_cast<int>(RangeHigh / 255.0 * W);
    for (int x = 0; x < W; ++x) {
        // The common-scale style darkens both sides of the range; the other darkens the left and
        // lightens the right.
        const bool darker = x < a || (CommonScale && x > b);
        const bool lighter = !CommonScale && x > b;
        if (!darker && !lighter)
            continue;
        for (int j = 0; j < H; ++j) {
            BYTE* p = KitPixel(bits, W, x, j);
            for (int o = 0; o < 3; ++o)
                p[o] = BYTE(lighter ? (p[o] * 165 + 22950) >> 8 : (p[o] * 165) >> 8);
        }
    }
    if (CommonScale) {
        // Marker is a position inside the range: with columns 100 to 400, 51 lands on 160. A zero
        // marker or an empty range puts the line at column 0.
        const int mx = a < b && Marker != 0 ? static_cast<int>(Marker / 255.0 * (b - a)) + a : 0;
        for (int j = 0; mx >= 0 && mx < W && j < H; ++j)
            KitPixel(bits, W, mx, j)[2] = 255;
    }
}

int HistogramModel::BinAt(int x) const
{
    const int W = std::max(1, Display.Width);
    // The clamp keeps the index valid when a drag leaves the window on either side.
    return std::clamp(x * 255 / W, 0, Count);
}

int HistogramModel::BaseAt(int bin, double s) const
{
    // Average height of the three bars in pixels. The arrays are read unchecked, so callers test
    // them for null first.
    return static_cast<int>((Blue[bin] * s + Green[bin] * s + Red[bin] * s) / 3);
}

int HistogramModel::ValueAt(int x, int y) const
{
    const double s = CommonChannelScale();
    const int bin = BinAt(x);
    // Mouse y counts down from the top, so Height - y is the height pointed at. The result is its
    // distance in counts from the average: with height 100, s = 0.25, y = 40 and counts 200, 100
    // and 60, it is 240 - 120 = 120.
    return static_cast<int>((Display.Height - y) / s) - static_cast<int>(BaseAt(bin, s) / s);
}

BOOL HistogramModel::ButtonDown(int x, int y)
{
    if (!Editing)
        return FALSE;
    // The drag starts even when FALSE is returned below, so later moves can still edit.
    Dragging = TRUE;
    LastMouse = {x, y};
    // Nothing to edit without an attached curve or the arrays it is measured against.
    if (DisplayMode != 4 || !OffsetCurve || !Red || !Green || !Blue)
        return FALSE;
    const int bin = BinAt(x);
    const int v = ValueAt(x, y);
    if (OffsetCurve[bin] == v)
        return FALSE;
    OffsetCurve[bin] = v;
    return TRUE;
}

BOOL HistogramModel::MouseMove(int x, int y)
{
    if (!Editing || !Dragging)
        return FALSE;
    BOOL changed = FALSE;
    if (OffsetCurve && Red && Green && Blue) {
        const int bin = BinAt(x), lastBin = BinAt(LastMouse.x);
        if (x == LastMouse.x) {
            if (DisplayMode == 4) {
                const int v = ValueAt(x, y);
                changed = OffsetCurve[bin] != v;
                OffsetCurve[bin] = v;
            }
        } else if (bin == lastBin) {
            const int v = ValueAt(LastMouse.x, LastMouse.y);
            changed = OffsetCurve[bin] != v;
            OffsetCurve[bin] = v;
        } else if (DisplayMode == 4) {
            const double s = CommonChannelScale();
            const double from = (Display.Height - LastMouse.y) / s, to = (Display.Height - y) / s;
            const int step = bin > lastBin ? 1 : -1;
            const int span = std::abs(bin - lastBin);
            // Fills the bins the mouse skipped along a straight line, stopping short of the new
            // bin. From bin 10 to 14 with levels 100 to 200, bins 10 to 13 get 100, 125, 150 and
            // 175, each less its own average. span is not 0 here because the bins differ.
            for (int k = 0, b = lastBin; b != bin; b += step, ++k) {
                const double level = from + (to - from) * k / span;
                OffsetCurve[b] = static_cast<int>(level) - static_cast<int>(BaseAt(b, s) / s);
            }
            changed = TRUE;
        }
    }
    LastMouse = {x, y};
    return changed;
}
