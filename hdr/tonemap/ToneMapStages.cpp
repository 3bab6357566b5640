// RGBE decoding, the selective hue mask and the bilateral light pass.
#include "hdr/tonemap/ToneMapStages.h"

#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/CHDRIFIle.h"
#include "image/CGaussianRecBlur.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"
#include "platform/is6/is6Filters.h"

#include <algorithm>

namespace {

constexpr float kRadianceWhiteEfficacy = 179.0f;
constexpr UINT kBilateralFlags = 263;

bool SameSize(const FloatPlane& p, int width, int height)
{
    return p.cells && p.width == width && p.height == height;
}

template <typename PixelHue>
std::vector<BYTE> BuildMask(int width, int height, int mode, float strength, PixelHue hueAt)
{
    std::vector<BYTE> mask;
    if (mode <= 0 || !(strength > 0) || width <= 0 || height <= 0)
        return mask;
    const BYTE* table = mode == 2 ? SkinHueTable : SkyHueTable;
    mask.assign((size_t)width * height, 255);
    ParallelRows(height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < width; ++x) {
                const size_t i = (size_t)y * width + x;
                const int idx = table[std::clamp((int)(hueAt(i) / 360 * 255), 0, 255)];
                if (idx < 255)
                    mask[i] = (BYTE)std::min<int>(mask[i], 255 - (int)((255 - idx) * strength));
            }
    }, width);
    CGaussianRecBlur blur;
    blur.RecursiveBlurGray8(mask.data(), width, height,
                            (mode == 2 ? 4.0 : 2.0) * std::max(1, width / 630));
    return mask;
}

}  // namespace

bool DecodeRGBEPlanes(const CHDRIFIle& image, FloatPlane& red, FloatPlane& green,
                      FloatPlane& blue, FloatPlane& luminance)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    if (!image.HasData() || !SameSize(red, w, h) || !SameSize(green, w, h) ||
        !SameSize(blue, w, h) || !SameSize(luminance, w, h))
        return false;
    const BYTE* rgbe = image.GetData();
    const double* exponents = image.GetExponentTable();
    ParallelRows(h, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i) {
            const BYTE* p = rgbe + i * 4;
            float r = 0, g = 0, b = 0;
            if (p[3] != 0) {
                const float f = (float)exponents[p[3]] * kRadianceWhiteEfficacy;
                r = p[0] * f;
                g = p[1] * f;
                b = p[2] * f;
            }
            red.cells[i] = r;
            green.cells[i] = g;
            blue.cells[i] = b;
            luminance.cells[i] = std::max(0.0f, 0.212656f * r + 0.715158f * g + 0.072186f * b);
        }
    }, w);
    return true;
}

std::vector<BYTE> SelectiveFilterMask(const FloatPlane& red, const FloatPlane& green,
                                      const FloatPlane& blue, int mode, float strength)
{
    const int w = red.width, h = red.height;
    if (!SameSize(red, w, h) || !SameSize(green, w, h) || !SameSize(blue, w, h))
        return {};
    return BuildMask(w, h, mode, strength, [&](size_t i) {
        float hue, l, s;
        RgbToHsl(red.cells[i] * 255, green.cells[i] * 255, blue.cells[i] * 255, hue, l, s);
        return hue;
    });
}

std::vector<BYTE> SelectiveFilterMask(const BYTE* rgb, int width, int height, int mode,
                                      float strength)
{
    if (!rgb)
        return {};
    return BuildMask(width, height, mode, strength, [&](size_t i) {
        float hue, l, s;
        RgbToHsl(rgb[i * 3] * 255.0f, rgb[i * 3 + 1] * 255.0f, rgb[i * 3 + 2] * 255.0f, hue, l, s);
        return hue;
    });
}

namespace {

// Which fraction buffer FromRGB would leave: none, or a cleared one when the bitmap keeps them.
bool FractionAsFromRGBLeaves(const CQuickBitmap& bitmap)
{
    return (bitmap.GetFraction() != nullptr) == (bitmap.FractionEnabled != FALSE);
}

// The bitmap's state after FromRGB of new 8-bit pixels, its pixels aside: hundredths cleared
// (the buffer made or dropped as the bitmap keeps them), the round mask off.
void PrepareEightBit(CQuickBitmap& bitmap)
{
    if (!FractionAsFromRGBLeaves(bitmap)) {
        // The fraction buffer has to come or go: only a rebuild does that.
        const int w = bitmap.GetWidth(), h = bitmap.GetHeight();
        std::vector<BYTE> rgb((size_t)w * h * 3);
        bitmap.ToRGB(rgb.data(), w, h);
        bitmap.FromRGB(rgb.data(), w, h);
        return;
    }
    bitmap.RoundMasked = FALSE;
    bitmap.ClearFraction();
}

// The overlay blend of one mode at full opacity for every base byte b and overlay byte o,
// table[b * 256 + o], taken from the imaging library itself (the blend works per byte).
std::vector<BYTE> OverlayTable(int mode)
{
    constexpr UINT kSide = 256, kRow = kSide * 3;
    std::vector<BYTE> base((size_t)kRow * kSide), over((size_t)kRow * kSide);
    for (UINT b = 0; b < kSide; ++b)
        for (UINT o = 0; o < kSide; ++o)
            for (UINT c = 0; c < 3; ++c) {
                base[(size_t)b * kRow + o * 3 + c] = (BYTE)b;
                over[(size_t)b * kRow + o * 3 + c] = (BYTE)o;
            }
    _is6_OverlayImage(base.data(), kSide, kSide, 3, kRow, over.data(), kSide, kSide, kRow, 0, 0,
                      1.0, 0, mode, 0);
    std::vector<BYTE> table((size_t)kSide * kSide);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = base[i * 3];
    return table;
}

}  // namespace

void DropHundredths(CQuickBitmap& bitmap)
{
    if (!bitmap.IsValid())
        return;
    const bool rebuilt = !FractionAsFromRGBLeaves(bitmap);
    PrepareEightBit(bitmap);
    if (rebuilt)
        return;
    const int w = bitmap.GetWidth();
    BYTE* bits = bitmap.GetBits();
    ParallelRows(bitmap.GetHeight(), [&](int y0, int y1) {
        BYTE* d = bits + (size_t)y0 * w * 4;
        for (size_t i = (size_t)(y1 - y0) * w; i > 0; --i, d += 4)
            d[3] = 255;
    }, w);
}

// K = S; T = bilateral(inverted S); N = S soft-light T; K = K overlay N. K is S itself (laying
// S over itself leaves it as it is), so the result is K = S overlay (S soft-light T), byte by
// byte: one pass over the bitmap (which holds S) and T through the two blend tables.
void BilateralLightPass(CQuickBitmap& bitmap, int radius, int haloMode, float strength)
{
    if (!bitmap.IsValid())
        return;
    const UINT w = (UINT)bitmap.GetWidth(), h = (UINT)bitmap.GetHeight();
    CISImageEx N, T;
    if (N.Create(w, h, 24) != 0 || T.Create(w, h, 24) != 0)
        return;
    const UINT row = N.GetRowBytes();
    BYTE* const bits = bitmap.GetBits();
    BYTE* const n = N.GetPixels();
    BYTE* const t = T.GetPixels();
    // S as RGB rows top-down, inverted.
    ParallelRows((int)h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            const BYTE* b = bits + (size_t)(h - 1 - (UINT)y) * w * 4;
            BYTE* d = n + (size_t)y * row;
            for (UINT x = 0; x < w; ++x, b += 4, d += 3) {
                d[0] = (BYTE)(255 - b[2]);
                d[1] = (BYTE)(255 - b[1]);
                d[2] = (BYTE)(255 - b[0]);
            }
        }
    }, (int)w);
    if (!_is6_BilateralFilterImage(n, w, h, 3, row, t, row, radius, haloMode, strength,
                                   kBilateralFlags)) {
        // Refused: T stays the unfiltered S.
        for (size_t i = 0; i < (size_t)row * h; ++i)
            t[i] = (BYTE)(255 - n[i]);
    }
    const std::vector<BYTE> softLight = OverlayTable(kOverlaySoftLight);
    const std::vector<BYTE> overlay = OverlayTable(kOverlayOverlay);
    const BYTE* soft = softLight.data();
    const BYTE* over = overlay.data();
    PrepareEightBit(bitmap);
    BYTE* const out = bitmap.GetBits();
    ParallelRows((int)h, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            BYTE* d = out + (size_t)(h - 1 - (UINT)y) * w * 4;
            const BYTE* o = t + (size_t)y * row;
            for (UINT x = 0; x < w; ++x, d += 4, o += 3) {
                for (int c = 0; c < 3; ++c) {
                    const size_t base = (size_t)d[2 - c] * 256;
                    d[2 - c] = over[base + soft[base + o[c]]];
                }
                d[3] = 255;
            }
        }
    }, (int)w);
}
