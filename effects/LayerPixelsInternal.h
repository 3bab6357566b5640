// Pixel loops and small formulas shared by the built-in effect layers.
#pragma once

#include "effects/ColorLayers.h"
#include "image/CQuickBitmap.h"
#include "image/QuickBitmapLevels.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>

namespace layer_pixels {

// Levels are stored truncated to the hundredth; a level that arithmetic left a hair below its
// hundredth (0.29 is 0.28999...) would lose it, so writes add this first.
constexpr double kLevelEpsilon = 1e-7;

inline void SetLevelsAt(CQuickBitmap& bitmap, size_t index, double r, double g, double b)
{
    bitmap.SetPixelAt(index, r + kLevelEpsilon, g + kLevelEpsilon, b + kLevelEpsilon);
}

inline void SetLevels(CQuickBitmap& bitmap, int x, int y, double r, double g, double b)
{
    bitmap.SetPixel(x, y, r + kLevelEpsilon, g + kLevelEpsilon, b + kLevelEpsilon);
}

template <bool kHundredths, class F>
void ForEachPixelRows(CQuickBitmap& bitmap, F& f)
{
    BYTE* bits = bitmap.Bits;
    BYTE* fraction = bitmap.Fraction;
    const int width = bitmap.Width;
    ParallelRows(bitmap.Height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y) {
            BYTE* p = bits + size_t(y) * width * 4;
            BYTE* h = kHundredths ? fraction + size_t(y) * width * 3 : nullptr;
            for (int x = 0; x < width; ++x, p += 4) {
                double r, g, b;
                if constexpr (kHundredths) {
                    b = quick_levels::Level(p[0], h[0]);
                    g = quick_levels::Level(p[1], h[1]);
                    r = quick_levels::Level(p[2], h[2]);
                } else {
                    b = p[0];
                    g = p[1];
                    r = p[2];
                }
                f(r, g, b);
                r += kLevelEpsilon;
                g += kLevelEpsilon;
                b += kLevelEpsilon;
                if constexpr (kHundredths) {
                    quick_levels::Split(b, p[0], h[0]);
                    quick_levels::Split(g, p[1], h[1]);
                    quick_levels::Split(r, p[2], h[2]);
                    h += 3;
                } else {
                    p[0] = quick_levels::ClampByte(std::trunc(b));
                    p[1] = quick_levels::ClampByte(std::trunc(g));
                    p[2] = quick_levels::ClampByte(std::trunc(r));
                }
            }
        }
    }, width);
}

// f(r, g, b) changes one pixel's levels in place, as GetPixel / SetPixel would (levels with
// hundredths in, clamped to 0..255 and split into byte and hundredths out). The result may
// depend on that pixel alone, so rows are split over the cores.
template <class F>
void ForEachPixel(CQuickBitmap& bitmap, F&& f)
{
    if (!bitmap.IsValid())
        return;
    if (bitmap.Fraction)
        ForEachPixelRows<true>(bitmap, f);
    else
        ForEachPixelRows<false>(bitmap, f);
}

// A 256-entry table read at x in 0..1 with linear interpolation; x >= 1 gives entry 255.
template <class T>
double LookupInterpolated(const T* table, double x)
{
    if (x < 0)
        x = 0;
    if (x >= 1)
        return table[255];
    const double t = 255 * x;
    int i = int(t);
    if (i > 254)
        i = 254;
    return table[i] + (double(table[i + 1]) - double(table[i])) * (t - i);
}

// The curve layers read their byte table at c / 255. In double precision, so that the identity
// table gives every level back with its hundredths (single precision loses some).
inline double LookupCurve(const BYTE* table, double c) { return LookupInterpolated(table, c / 255.0); }

// Integer distances of a point of the RGB weight triangle (value, extra on 0..1) to its
// corners (0, 255), (127, 0) and (255, 255).
void TriangleDistances(double value, double extra, int distances[3]);

// Corner weights 1 - distance / 255, at least 0.
void TriangleWeights(double value, double extra, double weights[3]);

}  // namespace layer_pixels
