// Filters shared by the tone-mapping method bodies: colour conversions on a 0-360 scale,
// vibrance, photoreceptor compression and tiled histogram equalisation.
#pragma once

#include "hdr/FloatPlane.h"

#include "WinTypes.h"

#include <cmath>

// Vibrance operators, chosen by CToneMappingProc::VibranceMode.
enum VibranceModeCode : int { kVibranceSofter = 0, kVibranceMedium = 1, kVibranceHyper = 2 };

// Hue protection of the selective filter, indexed by hue x 255 / 360; 255 protects nothing.
extern const BYTE SkyHueTable[256];
extern const BYTE SkinHueTable[256];

// r, g, b on a 0-255 scale (the hue alone does not depend on the scale); hue in degrees,
// lightness and saturation on the 0-360 scale. Greys get hue 240.
void RgbToHsl(float r, float g, float b, float& hue, float& lightness, float& saturation);
void HslToRgb(float hue, float lightness, float saturation, float& r, float& g, float& b);
// Saturation 0-1; r, g, b come out on the value's scale.
void HsvToRgb(float hue, float saturation, float value, float& r, float& g, float& b);

// r, g, b in and out on 0-1.
void VibranceSoft(double amount, float& r, float& g, float& b);
void VibranceMedium(float amount, float& r, float& g, float& b);
void VibranceHyper(float amount, float& r, float& g, float& b);
// Nothing when amount is not above 0; mode 0 soft, 2 hyper, anything else medium.
void ApplyVibrance(int mode, float amount, float& r, float& g, float& b);


// Compresses the colour planes in place against the luminance plane (only read), then
// stretches all three together to 0-1. Cells of luminance 0 are left before the stretch.
// A degenerate range (all values equal, or no lit cell) is left unstretched.
void PhotoreceptorCompress(FloatPlane& red, FloatPlane& green, FloatPlane& blue,
                           const FloatPlane& luminance, float intensity, float adaptation);

// Normalises the source in place to 0-255 (a flat source is left as it is), then writes its
// contrast-limited, tile-wise equalised values (0-255) into the destination of the same size.
// Tiles along one side of that many pixels for a tile divisor (at least 1); the last tile may
// reach past the plane.
int EqualizeTileCount(int extent, float tileDivisor);
void TiledHistogramEqualize(FloatPlane& source, FloatPlane& destination, float tileDivisor,
                            float strength, float smoothness);

// The gamma step of every body: c (0-1) becomes c^(1 / gamma) unless gamma is exactly 1.
inline float GammaStep(float c, float gamma)
{
    if (gamma == 1.0f)
        return c;
    // A channel pushed below 0 (full saturation, vibrance) is black, as it is at gamma 1: the
    // power of a negative number is no number.
    return c > 0.0f ? std::pow(c, 1.0f / gamma) : 0.0f;
}

// PhotoreceptorCompress with the luminance statistics handed in (natural logarithms of the
// largest and smallest luminance, the log-average luminance itself): the planes are compressed
// at another intensity without measuring them again. Stretches to 0-1 like the above.
void PhotoreceptorExposure(FloatPlane& red, FloatPlane& green, FloatPlane& blue,
                           const FloatPlane& luminance, float intensity, float adaptation,
                           float logMax, float logMin, float average);

// Vivid Film's light overlay of a channel c by its mask value m, both 0-255.
double VividOverlay(double c, double m);
