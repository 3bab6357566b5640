// RGBE decoding, the selective hue mask and the bilateral light pass.
#include "ToneMapStages.h"

#include "ToneMapFilters.h"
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

// K = S; T = bilateral(inverted S); N = S soft-light T; K = K overlay N.
void BilateralLightPass(CQuickBitmap& bitmap, int radius, int haloMode, float strength)
{
    if (!bitmap.IsValid())
        return;
    const UINT w = (UINT)bitmap.GetWidth(), h = (UINT)bitmap.GetHeight();
    CISImageEx S, K, N, T;
    if (S.CopyFromDIB32(bitmap.GetBits(), w, h) != 0 || K.Copy(S) != 0 || N.Copy(S) != 0 ||
        T.Copy(S) != 0)
        return;
    const UINT row = S.GetRowBytes();
    _is6_OverlayImage(K.GetPixels(), w, h, 3, row, S.GetPixels(), w, h, row, 0, 0, 1.0, 0,
                      kOverlayNormal, 0);
    N.Invert();
    _is6_BilateralFilterImage(N.GetPixels(), w, h, 3, row, T.GetPixels(), row, radius, haloMode,
                              strength, kBilateralFlags);
    if (N.Copy(S) != 0)
        return;
    _is6_OverlayImage(N.GetPixels(), w, h, 3, row, T.GetPixels(), w, h, row, 0, 0, 1.0, 0,
                      kOverlaySoftLight, 0);
    _is6_OverlayImage(K.GetPixels(), w, h, 3, row, N.GetPixels(), w, h, row, 0, 0, 1.0, 0,
                      kOverlayOverlay, 0);
    bitmap.FromRGB(K.GetPixels(), (int)w, (int)h);
}
