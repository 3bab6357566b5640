// Helpers shared by the tone-mapping method bodies of this folder.
#pragma once

#include "hdr/tonemap/ToneMapFilters.h"
#include "hdr/tonemap/ToneMapStages.h"
#include "hdr/FloatPlane.h"
#include "image/CQuickBitmap.h"
#include "platform/base/ParallelRows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace tonemap {

// Offers a large scratch buffer, not yet touched, to bigger memory pages where the system has
// them; nothing elsewhere.
void AdviseLargeBuffer(void* buffer, size_t bytes);

// A float plane that releases its cells when it leaves scope.
struct ScopedPlane : FloatPlane {
    ScopedPlane(int w, int h)
    {
        Allocate(w, h);
        AdviseLargeBuffer(cells, Size() * sizeof(float));
    }
    ~ScopedPlane() { Release(); }
    ScopedPlane(const ScopedPlane&) = delete;
    ScopedPlane& operator=(const ScopedPlane&) = delete;
    size_t Size() const { return (size_t)width * (size_t)height; }
};

// The destination a body may write: valid and of the source's size.
inline bool DestinationFits(const CQuickBitmap& dest, int width, int height)
{
    return width > 0 && height > 0 && dest.IsValid() && dest.GetWidth() == width &&
           dest.GetHeight() == height;
}

// Luminance weights of the 0-255 working luminance the bodies equalise or filter.
constexpr double kLumaRed = 0.299;
constexpr double kLumaGreen = 0.587;
constexpr double kLumaBlue = 0.114;

// Rows per band when a body splits its per-pixel loop.
constexpr int kMinBandPixels = 16384;

// 0-255 luminance of 0-1 colour (scale 255) or of 0-255 bytes (scale 1).
inline float Luma255(double r, double g, double b, double scale)
{
    return (float)((kLumaRed * scale) * r + (kLumaGreen * scale) * g + (kLumaBlue * scale) * b);
}

// luma = 0-255 luminance of the 0-1 colour planes.
inline void LumaOfPlanes(const FloatPlane& red, const FloatPlane& green, const FloatPlane& blue,
                         FloatPlane& luma)
{
    const int w = luma.width;
    ParallelRows(luma.height, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
            luma.cells[i] = Luma255(red.cells[i], green.cells[i], blue.cells[i], 255.0);
    }, w, kMinBandPixels);
}

// luma = 0-255 luminance of packed 8-bit RGB of the plane's size.
inline void LumaOfBytes(const BYTE* rgb, FloatPlane& luma)
{
    const int w = luma.width;
    ParallelRows(luma.height, [&](int y0, int y1) {
        for (size_t i = (size_t)y0 * w; i < (size_t)y1 * w; ++i)
            luma.cells[i] = Luma255(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2], 1.0);
    }, w, kMinBandPixels);
}

// Colour planes of an HDR image, photoreceptor-compressed against their luminance Y, and luma
// their 0-255 luminance afterwards; progress(10), (20) and (30) between the steps.
template <typename Progress>
void CompressedPlanes(const CHDRIFIle& source, FloatPlane& red, FloatPlane& green,
                      FloatPlane& blue, FloatPlane& Y, FloatPlane& luma, float intensity,
                      float adaptation, Progress progress)
{
    progress(10);
    DecodeRGBEPlanes(source, red, green, blue, Y);
    progress(20);
    PhotoreceptorCompress(red, green, blue, Y, intensity, adaptation);
    progress(30);
    LumaOfPlanes(red, green, blue, luma);
}

// dest = the 0-1 colour planes times gainOf(i) of each cell, through vibrance and gamma.
template <typename GainOf>
void WriteGainedColour(CQuickBitmap& dest, const FloatPlane& red, const FloatPlane& green,
                       const FloatPlane& blue, int vibranceMode, float vibrance, float gamma,
                       GainOf gainOf)
{
    const int w = red.width;
    ParallelRows(red.height, [&](int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < w; ++x) {
                const size_t i = (size_t)y * w + x;
                const float gain = gainOf(i);
                float r = red.cells[i] * gain, g = green.cells[i] * gain, b = blue.cells[i] * gain;
                ApplyVibrance(vibranceMode, vibrance, r, g, b);
                dest.SetPixelFloat(x, y, GammaStep(r, gamma) * 255, GammaStep(g, gamma) * 255,
                                   GammaStep(b, gamma) * 255);
            }
    }, w, kMinBandPixels);
}

// Moves 0-255 colour toward its grey by 1 - saturation (saturation below 1).
inline void BlendTowardGrey(float& r, float& g, float& b, float saturation)
{
    const float a = (r + g + b) / 3 * (1 - saturation);
    r = r * saturation + a;
    g = g * saturation + a;
    b = b * saturation + a;
}

// Exponent m of the photoreceptor response for the scene's contrast key k.
inline float PhotoreceptorExponent(float k) { return 0.3f + 0.7f * std::pow(k, 1.4f); }

// Photoreceptor response of cell i of the colour planes against its luminance A (a black cell
// stays as it is): c' = c / (c + (I e)^m), I = (1 - adaptation) c + adaptation A. hi and lo
// follow the largest and smallest colours seen.
inline void PhotoreceptorCell(float* const (&planes)[3], size_t i, float A, float adaptation,
                              float e, float m, float& hi, float& lo)
{
    if (A == 0)
        return;
    for (float* plane : planes) {
        float c = plane[i];
        if (c != 0) {
            const float I = std::max(0.0f, (1 - adaptation) * c + adaptation * A);
            c = c / (c + std::pow(I * e, m));
            plane[i] = c;
        }
        hi = std::max(hi, c);
        lo = std::min(lo, c);
    }
}

// Stretches cells [i0, i1) of the colour planes from [lo, lo + range] to [0, 1].
inline void StretchCells(float* const (&planes)[3], size_t i0, size_t i1, float lo, float range)
{
    for (float* plane : planes)
        for (size_t i = i0; i < i1; ++i)
            plane[i] = (plane[i] - lo) / range;
}

}  // namespace tonemap
